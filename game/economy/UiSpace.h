// Positions of UI objects between spaces, for effects that fly from one view's object to
// another's: scene (screen) space, an object's local space (relative to its pivot, in its own
// unscaled units) and the anchored position that places an object's pivot at a local point of
// its parent. The UI draws canvases in screen space, so the UI camera's projection from scene
// to screen is the identity. Depends on the engine's scene objects.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class UiSpace {
 public:
  UiSpace() = delete;

  // The object's pivot in scene space.
  static engine::Vec2 WorldPivot(const engine::SceneObject& object);
  // A scene-space point in root's local space; false when root is scaled to nothing.
  static bool SceneToLocal(const engine::SceneObject& root, engine::Vec2 scenePoint, engine::Vec2& out);
  // The object's pivot relative to its parent's pivot, in the parent's units.
  static engine::Vec2 LocalPosition(const engine::SceneObject& object);
  // Moves the object so that LocalPosition(object) == local.
  static void SetLocalPosition(engine::SceneObject& object, engine::Vec2 local);
  // The anchored position at which LocalPosition(object) would be `local` (for move tweens).
  static engine::Vec2 AnchoredFor(const engine::SceneObject& object, engine::Vec2 local);

 private:
  // The object's pivot in the space its own rect is laid out in (its parent's space).
  static engine::Vec2 PivotPoint(const engine::SceneObject& object);
};
