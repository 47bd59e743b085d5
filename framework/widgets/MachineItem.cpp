// MachineItem: data and sprite of one reel icon.
#include "framework/widgets/MachineItem.h"

#include "engine/ui/Image.h"

namespace Mox {

void MachineItem::Layout(std::any value, const std::string& sprite) {
  data = std::move(value);
  sprite_ = sprite;
  if (auto* image = GetComponent<engine::Image>()) image->SetSprite(sprite);
}

}  // namespace Mox
