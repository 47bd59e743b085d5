// Canvas groups and the graphic raycaster's template properties.
#include "engine/ui/CanvasGroup.h"

#include "engine/templates/PropertyReader.h"

#include <optional>

namespace engine {

// Decides whether canvas groups let an object take input. Both methods go from the object upwards:
// the first enabled group that refuses interaction, or that ignores its parents, settles the
// answer, and with none the answer is yes. GroupsAllowInteraction climbs the tree on each call,
// while CanvasGroupChain climbs only when the object or the ancestry epoch differs from the last
// one.
bool CanvasGroup::GroupsAllowInteraction(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent()) {
    std::optional<bool> decided;
    o->ForEachComponent<CanvasGroup>([&decided](CanvasGroup* g) {
      if (!g->Enabled()) return true;
      if (!g->interactable)
        decided = false;
      else if (g->ignoreParentGroups)
        decided = true;
      return !decided;
    });
    if (decided) return *decided;
  }
  return true;
}

bool CanvasGroupChain::AllowInteraction(const SceneObject* object) {
  if (!object) return true;
  if (object != object_ || epoch_ != SceneObject::AncestryEpoch()) {
    groups_.clear();
    for (const SceneObject* o = object; o; o = o->Parent()) {
      o->ForEachComponent<CanvasGroup>([this](CanvasGroup* g) {
        // Disabled groups are listed too: Enabled() is tested on each call, so one enabled later
        // counts without a rebuild.
        groups_.push_back(g);
        return true;
      });
    }
    object_ = object;
    epoch_ = SceneObject::AncestryEpoch();
  }
  // The same decision as GroupsAllowInteraction: the nearest enabled group that refuses or
  // ignores the ones above decides.
  for (const CanvasGroup* g : groups_) {
    if (!g->Enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) return true;
  }
  return true;
}

void CanvasGroup::ReadProperties(PropertyReader& props) {
  // Read stores the raw value and SetAlpha then clamps it, so 1.5 becomes 1.
  if (props.Read("alpha", alpha)) SetAlpha(alpha);
  props.Read("interactable", interactable);
  props.Read("blocksRaycasts", blocksRaycasts);
  props.Read("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
