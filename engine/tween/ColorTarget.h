// What colour and fade tweens drive: anything with a colour (the UI's images and labels
// implement it). Animator clips use it too, for their alpha keys.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  // The current colour, alpha included.
  virtual Color GetColor() const = 0;
  // Replaces the colour; fades change only its alpha.
  virtual void SetColor(Color color) = 0;
};

}  // namespace engine
