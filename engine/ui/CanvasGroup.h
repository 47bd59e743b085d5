// CanvasGroup: alpha and input switches for a whole subtree, so that a view can fade or
// stop taking input as one. Alphas multiply down the tree; a group that ignores parent
// groups starts afresh.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;    // selectables below accept input
  bool blocksRaycasts = true;  // graphics below can be hit
  bool ignoreParentGroups = false;

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }

  // Whether the groups at and above this object let selectables take input.
  static bool GroupsAllowInteraction(const SceneObject* object);

  void ReadProperties(PropertyReader& props) override;
};

}  // namespace engine
