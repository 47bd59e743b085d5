// Brush stamps into the CPU mask with a running scratched sum.
#include "scratch/ScratchMask.h"

#include <algorithm>
#include <cmath>

namespace Mox::SDK {

// Keeps a scratch mask smaller than the cover and adds soft brush stamps to it. The constructor
// sizes the mask and prepares the brush once at mask resolution, so stamping only clips and adds
// bytes. Each write to the mask also updates the running sum behind Fraction() and the version
// number; the three must change together.
ScratchMask::ScratchMask(engine::Vec2 imageSize, int quality, engine::Vec2 brushScale)
    : imageSize_(imageSize), quality_(std::max(1, quality)) {
  // A cover 300 units wide at quality 4 gives 75 mask pixels, and a tiny cover still gets one.
  const int w = std::max(1, static_cast<int>(imageSize.x) / quality_);
  const int h = std::max(1, static_cast<int>(imageSize.y) / quality_);
  mask_ = std::make_shared<engine::AlphaMask>(w, h);
  BuildBrush(brushScale);
}

void ScratchMask::BuildBrush(engine::Vec2 brushScale) {
  brushCover_ = {brushScale.x * kBrushTexturePixels, brushScale.y * kBrushTexturePixels};
  const float sx = imageSize_.x > 0 ? static_cast<float>(mask_->width) / imageSize_.x : 1.f;
  const float sy = imageSize_.y > 0 ? static_cast<float>(mask_->height) / imageSize_.y : 1.f;
  // With scale 1 the brush covers 32 units; at 75 pixels for 300 units that is 8 mask pixels.
  brushW_ = std::max(1, static_cast<int>(std::ceil(brushCover_.x * sx)));
  brushH_ = std::max(1, static_cast<int>(std::ceil(brushCover_.y * sy)));
  brush_.assign(static_cast<size_t>(brushW_) * static_cast<size_t>(brushH_), 0);
  // A soft disc: full inside 70% of the radius, fading to nothing at the rim.
  for (int y = 0; y < brushH_; ++y)
    for (int x = 0; x < brushW_; ++x) {
      const float dx = (x + 0.5f) / brushW_ * 2 - 1, dy = (y + 0.5f) / brushH_ * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float v = r <= 0.7f ? 1.f : std::max(0.f, (1.f - r) / 0.3f);
      brush_[static_cast<size_t>(y) * static_cast<size_t>(brushW_) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::lround(v * 255));
    }
}

void ScratchMask::Stamp(engine::Vec2 p) {
  ++stamps_;
  engine::AlphaMask& m = *mask_;
  // The stamp's lower-left corner in mask pixels.
  const float left = (p.x - brushCover_.x * 0.5f) / imageSize_.x * static_cast<float>(m.width);
  const float bottom = (p.y - brushCover_.y * 0.5f) / imageSize_.y * static_cast<float>(m.height);
  const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(bottom));
  // The brush is clipped to the mask: with x0 at -3, drawing starts at brush column 3, which lands
  // on mask column 0. A stamp fully outside leaves the loops empty.
  const int bx0 = std::max(0, -x0), by0 = std::max(0, -y0);
  const int bx1 = std::min(brushW_, m.width - x0), by1 = std::min(brushH_, m.height - y0);
  bool changed = false;
  for (int by = by0; by < by1; ++by) {
    uint8_t* row = m.values.data() + static_cast<size_t>(y0 + by) * static_cast<size_t>(m.width) + x0;
    const uint8_t* b = brush_.data() + static_cast<size_t>(by) * static_cast<size_t>(brushW_);
    for (int bx = bx0; bx < bx1; ++bx) {
      const int old = row[bx];
      if (old == 255 || b[bx] == 0) continue;
      const int now = std::min(255, old + b[bx]);
      row[bx] = static_cast<uint8_t>(now);
      // Only the real gain is added: 200 plus 100 saturates at 255 and adds 55.
      sum_ += now - old;
      changed = true;
    }
  }
  if (changed) ++m.version;
}

void ScratchMask::Line(engine::Vec2 a, engine::Vec2 b) {
  // A length of 23 at quality 5 gives 4 stamps, 5.75 units apart. The end point b is left out, so
  // a following segment that starts there does not stamp it twice.
  const int n = static_cast<int>((b - a).Length()) / quality_;
  if (n < 1) return;
  const engine::Vec2 step = (b - a) / static_cast<float>(n);
  for (int k = 0; k < n; ++k) Stamp(a + step * static_cast<float>(k));
}

void ScratchMask::Fill() {
  std::fill(mask_->values.begin(), mask_->values.end(), uint8_t{255});
  // The sum is set directly to match the filled bytes, since no stamp has counted them.
  sum_ = static_cast<int64_t>(mask_->values.size()) * 255;
  ++mask_->version;
}

void ScratchMask::Clear() {
  std::fill(mask_->values.begin(), mask_->values.end(), uint8_t{0});
  sum_ = 0;
  ++mask_->version;
}

float ScratchMask::Fraction() const {
  if (mask_->values.empty()) return 0;
  return static_cast<float>(static_cast<double>(sum_) / (static_cast<double>(mask_->values.size()) * 255.0));
}

}  // namespace Mox::SDK
