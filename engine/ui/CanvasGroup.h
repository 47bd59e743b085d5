// CanvasGroup: alpha and input switches for a whole subtree, so that a view can fade or
// stop taking input as one. Alphas multiply down the tree; a group that ignores parent
// groups starts afresh.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class CanvasGroup : public Component {
 public:
  CanvasGroup() { MarkDecidesForDescendants(); }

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

// GroupsAllowInteraction for one object, remembering the canvas groups at and above it until
// the scene's ancestry moves (SceneObject::AncestryEpoch), so that asking every frame costs a
// look at those few groups' switches instead of a walk up the tree. The switches themselves
// are read on every call, so setting them directly is seen at once.
class CanvasGroupChain {
 public:
  bool AllowInteraction(const SceneObject* object);

 private:
  const SceneObject* object_ = nullptr;
  uint64_t epoch_ = 0;                      // 0: nothing remembered
  std::vector<const CanvasGroup*> groups_;  // live groups, nearest first, in component order
};

}  // namespace engine
