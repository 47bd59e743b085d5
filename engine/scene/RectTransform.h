// The rect transform of a scene object: anchors and pivot in the parent's rect, an anchored
// position and a size delta (as offsets from the anchor rect), plus rotation and scale.
// The world transform of an object is its parent's world transform times its local one.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // pivot's offset from the anchors' reference point
  Vec2 sizeDelta{100, 100};     // size minus the anchor rect's size
  float rotation = 0;           // degrees, counter-clockwise, around the pivot
  Vec2 scale{1, 1};

  // This object's rect in its parent's space, before its own scale and rotation (which
  // apply around the pivot), for a parent whose own rect is parentRect.
  Rect LocalRect(const Rect& parentRect) const {
    const Vec2 aMin{parentRect.x + parentRect.width * anchorMin.x, parentRect.y + parentRect.height * anchorMin.y};
    const Vec2 aMax{parentRect.x + parentRect.width * anchorMax.x, parentRect.y + parentRect.height * anchorMax.y};
    const Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    const Vec2 pivotRef{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    const Vec2 pivotPos = pivotRef + anchoredPosition;
    return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
  }

  // Stretch to fill the parent.
  void SetStretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
  }
};

}  // namespace engine
