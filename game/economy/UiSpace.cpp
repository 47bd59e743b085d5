// Conversions between scene space, local space and anchored positions.
#include "game/economy/UiSpace.h"

#include <cmath>

engine::Vec2 UiSpace::PivotPoint(const engine::SceneObject& object) {
  const engine::Rect r = object.LocalRect();
  const engine::Vec2 pivot = object.Transform().pivot;
  return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

engine::Vec2 UiSpace::WorldPivot(const engine::SceneObject& object) {
  // The object's own scale and rotation turn around its pivot, so its parent's transform alone
  // places the pivot; WorldMatrix includes both, which comes to the same point.
  return object.WorldMatrix().Apply(PivotPoint(object));
}

bool UiSpace::SceneToLocal(const engine::SceneObject& root, engine::Vec2 scenePoint, engine::Vec2& out) {
  const engine::Affine2D m = root.WorldMatrix();
  const float det = m.a * m.d - m.b * m.c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  out = m.Inverse().Apply(scenePoint) - PivotPoint(root);
  return std::isfinite(out.x) && std::isfinite(out.y);
}

engine::Vec2 UiSpace::LocalPosition(const engine::SceneObject& object) {
  const engine::SceneObject* parent = object.Parent();
  const engine::Vec2 origin = parent ? PivotPoint(*parent) : engine::Vec2{0, 0};
  return PivotPoint(object) - origin;
}

engine::Vec2 UiSpace::AnchoredFor(const engine::SceneObject& object, engine::Vec2 local) {
  // The pivot moves one for one with the anchored position.
  return object.Transform().anchoredPosition + (local - LocalPosition(object));
}

void UiSpace::SetLocalPosition(engine::SceneObject& object, engine::Vec2 local) {
  object.Transform().anchoredPosition = AnchoredFor(object, local);
}
