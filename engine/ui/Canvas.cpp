// Canvas sorting properties and the sorting layer table.
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"

#include <algorithm>

namespace engine {

namespace {
// One function-local static table serves every canvas: SetSortingLayers replaces it whole, and
// SortingLayerIndex turns a name into its position there. It starts with "Default" and has to keep
// that entry, since unknown names fall back to it.
std::vector<std::string>& SortingLayers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

bool Canvas::IsSortingRoot() const { return overrideSorting || ParentCanvas() == nullptr; }

Canvas* Canvas::ParentCanvas() const {
  if (!Owner()) return nullptr;
  for (SceneObject* o = Owner()->Parent(); o; o = o->Parent())
    if (Canvas* c = o->GetEnabledComponent<Canvas>()) return c;
  return nullptr;
}

Canvas* Canvas::RootCanvas() {
  Canvas* at = this;
  while (Canvas* up = at->ParentCanvas()) at = up;
  return at;
}

void Canvas::SetSortingLayers(std::vector<std::string> names) {
  // A list that already has "Default" keeps its order. Otherwise {"Back", "Top"} becomes Default,
  // Back, Top, with indices 0, 1 and 2.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  SortingLayers() = std::move(names);
}

int Canvas::SortingLayerIndex(const std::string& name) {
  const auto& layers = SortingLayers();
  auto it = std::find(layers.begin(), layers.end(), name);
  // The second search finds an entry because SetSortingLayers never stores a list without it.
  if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
  return static_cast<int>(it - layers.begin());
}

void Canvas::ReadProperties(PropertyReader& props) {
  props.Read("sortingOrder", sortingOrder);
  props.Read("overrideSorting", overrideSorting);
  props.Read("sortingLayerName", sortingLayerName);
}

}  // namespace engine
