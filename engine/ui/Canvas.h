// Canvas: the root of a tree of UI graphics. A canvas that is not inside another canvas is
// laid over the whole screen each frame (sized by its CanvasScaler when it has one); a
// nested canvas draws with its parent canvas unless it overrides sorting, in which case it
// draws as its own layer at its own sort order. Layers draw in order of sorting layer, then
// sort order, then hierarchy order; higher ones are on top and are hit-tested first.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

class Canvas : public Component {
 public:
  // ---- sorting ----------------------------------------------------------------------------
  int sortingOrder = 0;
  bool overrideSorting = false;
  std::string sortingLayerName = "Default";

  // True when this canvas is drawn as its own layer (a root canvas or one overriding sorting).
  bool IsSortingRoot() const;
  // The nearest enabled canvas above this object (excluding this one), or nullptr.
  Canvas* ParentCanvas() const;
  // The outermost canvas above or at this object.
  Canvas* RootCanvas();

  // The order of the named sorting layers (index = draw order); unknown names sort as
  // "Default". The list always contains "Default".
  static void SetSortingLayers(std::vector<std::string> names);
  static int SortingLayerIndex(const std::string& name);

  void ReadProperties(PropertyReader& props) override;
};

}  // namespace engine
