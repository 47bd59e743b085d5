// Helpers on scene nodes: scene layers (by number or by name), camera culling by layer names,
// re-parenting with a chosen local placement, and component lookup by relative path. Depends on
// the engine's scene objects and components.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Mox {

// What FindComponent found by a kind given as text: the node itself, or one of its components.
struct FoundNode {
  engine::SceneObject* object = nullptr;
  engine::Component* component = nullptr;
  explicit operator bool() const { return object || component; }
};

class SceneNodeExtension {
 public:
  SceneNodeExtension() = delete;

  // ---- scene layers -------------------------------------------------------------------------
  // The layer number of a layer name ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
  // "Water" 4, "UI" 5, "UIModel" 6, and any defined later); -1 for an unknown name.
  static int NameToLayer(std::string_view layerName);
  // Names a layer number (0..31) for lookups by name.
  static void DefineLayer(std::string layerName, int layer);
  // Sets the node's layer; with allChild, every descendant's too (depth first).
  static void SetLayer(engine::SceneObject* node, int layer, bool allChild);
  // The same with the layer given by name; an unknown name is logged and changes nothing.
  static void SetLayer(engine::SceneObject* node, std::string_view layerName, bool allChild);

  // ---- camera culling (any camera type with an integer `cullingMask`) -----------------------
  // The bit mask of the named layers; unknown names are logged and left out.
  static uint32_t LayerMask(const std::vector<std::string>& layerNames);
  // The camera renders exactly the named layers.
  template <class Camera>
  static void SetMask(Camera& camera, const std::vector<std::string>& layerNames) {
    camera.cullingMask = static_cast<decltype(camera.cullingMask)>(LayerMask(layerNames));
  }
  // The camera renders every layer (true) or none (false).
  template <class Camera>
  static void AllMask(Camera& camera, bool enable) {
    camera.cullingMask = static_cast<decltype(camera.cullingMask)>(enable ? ~uint32_t{0} : uint32_t{0});
  }

  // ---- re-parenting (parent null: a root object) ----------------------------------------------
  // Keeps the node's local position, rotation and scale values.
  static void SetParentEx(engine::SceneObject* node, engine::SceneObject* parent);
  // Resets it to local position 0, scale 1, no rotation.
  static void SetParentOEx(engine::SceneObject* node, engine::SceneObject* parent);
  // Sets the given local position (x, y), rotation (Euler angles: z turns in the plane) and scale (x, y).
  static void SetParentEx(engine::SceneObject* node, engine::SceneObject* parent, engine::Vec3 position,
                          engine::Vec3 angles, engine::Vec3 scale);
  // For a UI node: both offsets zero, so it fills its anchors in the parent.
  static void SetParentZero(engine::SceneObject* node, engine::SceneObject* parent);

  // ---- lookup ---------------------------------------------------------------------------------
  // The node at the relative path below `node` ("A/B"), or `node` itself for an empty path; none
  // if absent.
  static engine::SceneObject* FindComponent(engine::SceneObject* node, std::string_view relative);
  // Its component of type T (T = engine::SceneObject: the node); none if absent.
  template <class T>
  static T* FindComponent(engine::SceneObject* node, std::string_view relative) {
    engine::SceneObject* found = FindComponent(node, relative);
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return found;
    } else {
      return found ? found->GetComponent<T>() : nullptr;
    }
  }
  // The same with the kind named: "" (or "SceneObject", "GameObject") gives the node, another
  // name its component whose registered type name or class name it is.
  static FoundNode FindComponent(engine::SceneObject* node, std::string_view type, std::string_view relative);
};

}  // namespace Mox
