// Masks: the children of a Mask or RectMask are clipped to its rect (the axis-aligned
// bounds of its corners; nested masks intersect). Clipped parts are neither drawn nor hit.
// A Mask may hide its own graphic (showMaskGraphic false) while still clipping.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  void ReadProperties(PropertyReader& props) override;
};

class RectMask : public Component {};

}  // namespace engine
