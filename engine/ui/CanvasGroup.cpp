// Canvas groups and the graphic raycaster's template properties.
#include "engine/ui/CanvasGroup.h"

#include "engine/templates/PropertyReader.h"

namespace engine {

bool CanvasGroup::GroupsAllowInteraction(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent()) {
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

void CanvasGroup::ReadProperties(PropertyReader& props) {
  if (props.Read("alpha", alpha)) SetAlpha(alpha);
  props.Read("interactable", interactable);
  props.Read("blocksRaycasts", blocksRaycasts);
  props.Read("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
