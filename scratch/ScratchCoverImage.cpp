// The cover image's draw command carries the mask.
#include "scratch/ScratchCoverImage.h"

namespace Mox::SDK {

void ScratchCoverImage::Populate(const engine::GraphicPlacement& placement, engine::DrawList& out) {
  const size_t before = out.commands.size();
  engine::Image::Populate(placement, out);
  if (!mask_ || out.commands.size() == before) return;
  if (auto* d = std::get_if<engine::DrawImage>(&out.commands.back())) {
    d->mask = mask_;
    d->maskVersion = mask_->version;
  }
}

}  // namespace Mox::SDK
