// A grey-level mask that an image can be drawn through: where a value is 255 the image is
// not drawn, where it is 0 it is drawn in full, in between it fades (the image's alpha is
// multiplied by 1 - value / 255). The mask is stretched over the image's quad. Its owner
// writes the values and bumps `version` after each change, so renderers know when a copy
// they keep is stale. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;  // row by row from the bottom row up (scene space, y up)
  uint64_t version = 0;

  AlphaMask() = default;
  AlphaMask(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0), 0) {}
  uint8_t At(int x, int y) const {
    return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

}  // namespace engine
