// Image: draws a sprite (or a solid colour when it has none) over its rect, tinted by its
// colour. Simple images can keep the sprite's aspect; sliced images keep their borders;
// filled images draw only fillAmount of themselves, horizontally, vertically or radially.
#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  // ---- what it draws ----------------------------------------------------------------------
  std::string sprite;  // sprite reference; empty: a solid colour
  Type type = Type::Simple;
  bool preserveAspect = false;
  float border[4] = {0, 0, 0, 0};  // sliced: left, bottom, right, top (sprite pixels)

  // ---- fill -------------------------------------------------------------------------------
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1
  bool fillClockwise = true;
  float GetFillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);

  // Sizes the rect to the sprite's pixel size (as the installed renderer reports it);
  // false, with a log line, when there is no sprite or no size for it.
  bool SetNativeSize();

  void Populate(const GraphicPlacement& placement, DrawList& out) override;
  void ReadProperties(PropertyReader& props) override;
};

}  // namespace engine
