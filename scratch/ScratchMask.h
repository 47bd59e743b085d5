// The scratch card's mask on the CPU: one byte per mask pixel, 0 where the cover still shows
// and 255 where it has been scratched away, at the cover's size divided by a quality factor.
// Brush stamps add a soft round brush to it (saturating); a line of stamps covers a stroke
// segment with one stamp every `quality` cover units, so fast strokes leave no gaps. The
// scratched fraction (the mask's mean) is kept as a running sum while stamping, so reading it
// costs nothing. The mask is shared with the renderer (engine::AlphaMask) and its version
// grows with every change. Depends on engine math and the alpha mask type.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/AlphaMask.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Mox::SDK {

class ScratchMask {
 public:
  // Diameter in pixels of the brush texture (a soft disc); the brush scale multiplies it.
  static constexpr int kBrushTexturePixels = 32;

  // A mask for a cover of `imageSize` cover units; the brush covers brushScale x the brush
  // texture's pixels in cover units.
  ScratchMask(engine::Vec2 imageSize, int quality, engine::Vec2 brushScale);

  // ---- drawing (positions in cover units from the cover's lower-left corner) -----------------
  void Stamp(engine::Vec2 p);
  // n = floor(|b - a|) / quality stamps at a + (b - a) k / n, k = 0 .. n - 1; none when n < 1.
  void Line(engine::Vec2 a, engine::Vec2 b);
  // Everything scratched, or nothing.
  void Fill();
  void Clear();

  // ---- reading ---------------------------------------------------------------------------------
  // The mean of the mask, 0 to 1.
  float Fraction() const;
  int Width() const { return mask_->width; }
  int Height() const { return mask_->height; }
  int Quality() const { return quality_; }
  engine::Vec2 ImageSize() const { return imageSize_; }
  int64_t StampCount() const { return stamps_; }
  // The mask as the renderer reads it.
  std::shared_ptr<const engine::AlphaMask> Texture() const { return mask_; }
  const engine::AlphaMask& Values() const { return *mask_; }

 private:
  void BuildBrush(engine::Vec2 brushScale);

  std::shared_ptr<engine::AlphaMask> mask_;
  engine::Vec2 imageSize_;
  int quality_ = 1;
  // The brush at mask resolution.
  int brushW_ = 0, brushH_ = 0;
  engine::Vec2 brushCover_;  // brush size in cover units
  std::vector<uint8_t> brush_;
  int64_t sum_ = 0;
  int64_t stamps_ = 0;
};

}  // namespace Mox::SDK
