// MachineItem: one icon of a slot reel (ScrollMachine). It carries what the caller attached
// to it and shows its sprite on the image of its object. Template type name "MachineItem".
// Depends on the engine's image.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <any>
#include <string>

namespace Mox {

class MachineItem : public engine::Component {
 public:
  std::any data;            // attached by the caller (a reward row, an id)
  engine::Vec2 startPos{};  // local position when the current scroll began

  // Stores `value` and shows `sprite` on the item's image.
  void Layout(std::any value, const std::string& sprite);
  const std::string& Sprite() const { return sprite_; }

 private:
  std::string sprite_;
};

}  // namespace Mox
