// Scene-node helpers: the layer name table, re-parenting and lookups.
#include "framework/utilities/SceneNodeExtension.h"

#include "engine/core/Log.h"
#include "framework/bootstrap/TypeName.h"

#include <map>

namespace Mox {

namespace {
// A function-local static is built on first use, so the table is ready even for a call made during
// another file's static initialisation. The transparent comparison lets a string_view be looked up
// without building a string.
std::map<std::string, int, std::less<>>& Layers() {
  static std::map<std::string, int, std::less<>> layers = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"UIModel", 6},
  };
  return layers;
}

// Expects a non-null node; SetLayer checks that before calling. The recursion goes as deep as the
// tree below the node.
void SetLayerDeep(engine::SceneObject* node, int layer, bool allChild) {
  node->SetLayer(layer);
  if (!allChild) return;
  for (int i = 0; i < node->ChildCount(); ++i) SetLayerDeep(node->Child(i), layer, true);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------------------------
int SceneNodeExtension::NameToLayer(std::string_view layerName) {
  auto it = Layers().find(layerName);
  return it == Layers().end() ? -1 : it->second;
}

void SceneNodeExtension::DefineLayer(std::string layerName, int layer) {
  // The limit matches the 32-bit mask: LayerMask shifts 1 by this number, and a shift by a
  // negative amount or by 32 and more is undefined. It also keeps -1 free to mean "unknown".
  if (layer < 0 || layer > 31) {
    engine::Log::Errorf("DefineLayer: layer {} of \"{}\" is outside 0..31", layer, layerName);
    return;
  }
  // A known name is given the new number. Nodes and camera masks set earlier keep the old one.
  Layers().insert_or_assign(std::move(layerName), layer);
}

void SceneNodeExtension::SetLayer(engine::SceneObject* node, int layer, bool allChild) {
  if (node) SetLayerDeep(node, layer, allChild);
}

void SceneNodeExtension::SetLayer(engine::SceneObject* node, std::string_view layerName, bool allChild) {
  const int layer = NameToLayer(layerName);
  if (layer < 0) {
    engine::Log::Errorf("SetLayer: unknown layer \"{}\"", layerName);
    return;
  }
  SetLayer(node, layer, allChild);
}

// Each name adds one bit: {"UI", "UIModel"} gives 32 | 64 = 96 with the built-in numbers. Repeated
// names change nothing, and an empty list gives 0, with which SetMask makes the camera draw no
// layer.
uint32_t SceneNodeExtension::LayerMask(const std::vector<std::string>& layerNames) {
  uint32_t mask = 0;
  for (const std::string& name : layerNames) {
    const int layer = NameToLayer(name);
    if (layer < 0)
      engine::Log::Errorf("SetMask: unknown layer \"{}\"", name);
    else
      mask |= uint32_t{1} << layer;
  }
  return mask;
}

// ---------------------------------------------------------------------------------------------
// Re-parenting
// ---------------------------------------------------------------------------------------------
void SceneNodeExtension::SetParentEx(engine::SceneObject* node, engine::SceneObject* parent) {
  if (node) node->SetParent(parent);
}

void SceneNodeExtension::SetParentOEx(engine::SceneObject* node, engine::SceneObject* parent) {
  SetParentEx(node, parent, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
}

void SceneNodeExtension::SetParentEx(engine::SceneObject* node, engine::SceneObject* parent, engine::Vec3 position,
                                     engine::Vec3 angles, engine::Vec3 scale) {
  if (!node) return;
  node->SetParent(parent);
  engine::RectTransform& t = node->Transform();
  // The transform is flat, so position.z, scale.z and the x and y angles are dropped. Position
  // {10, 20, 5} with angles {0, 0, 90} becomes (10, 20) turned by 90. The position is an offset
  // from the node's anchors.
  t.anchoredPosition = {position.x, position.y};
  t.rotation = angles.z;
  t.scale = {scale.x, scale.y};
}

// Anchors, pivot, rotation and scale are left as they were, so the node fills the parent only if
// its anchors already span it.
void SceneNodeExtension::SetParentZero(engine::SceneObject* node, engine::SceneObject* parent) {
  if (!node) return;
  node->SetParent(parent);
  engine::RectTransform& t = node->Transform();
  t.anchoredPosition = {0, 0};
  t.sizeDelta = {0, 0};
}

// ---------------------------------------------------------------------------------------------
// Lookup
// ---------------------------------------------------------------------------------------------
engine::SceneObject* SceneNodeExtension::FindComponent(engine::SceneObject* node, std::string_view relative) {
  if (!node) return nullptr;
  return relative.empty() ? node : node->Find(relative);
}

FoundNode SceneNodeExtension::FindComponent(engine::SceneObject* node, std::string_view type,
                                            std::string_view relative) {
  engine::SceneObject* found = FindComponent(node, relative);
  if (!found) return {};
  // Just one of the two fields is set in a successful result, so callers must look at the one that
  // fits the kind they asked for.
  if (type.empty() || type == "SceneObject" || type == "GameObject") return {found, nullptr};
  for (int i = 0; i < found->ComponentCount(); ++i) {
    engine::Component* c = found->ComponentAt(i);
    if (c->IsDestroying()) continue;
    // typeid gives the object's actual class, so the class name test does not match the name of a
    // base class. The first match in component order wins.
    if (c->TypeName() == type || ClassName(typeid(*c)) == type) return {nullptr, c};
  }
  return {};
}

}  // namespace Mox
