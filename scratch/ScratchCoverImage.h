// The cover of a scratch card: an image drawn through the scratch mask, so what has been
// scratched away shows the card beneath. Depends on the engine image and alpha mask.
#pragma once

#include "engine/render/AlphaMask.h"
#include "engine/ui/Image.h"

#include <memory>

namespace Mox::SDK {

class ScratchCoverImage : public engine::Image {
 public:
  void SetMask(std::shared_ptr<const engine::AlphaMask> mask) { mask_ = std::move(mask); }
  const std::shared_ptr<const engine::AlphaMask>& Mask() const { return mask_; }
  void Populate(const engine::GraphicPlacement& placement, engine::DrawList& out) override;

 private:
  std::shared_ptr<const engine::AlphaMask> mask_;
};

}  // namespace Mox::SDK
