// Outline: an effect on the graphic of the same object, drawn as a border of the given
// colour and width (in canvas units) around its image or the glyphs of its text.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  float effectDistance = 1;

  void ReadProperties(PropertyReader& props) override;
};

}  // namespace engine
