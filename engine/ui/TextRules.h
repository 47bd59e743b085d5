// The rules by which labels fit their texts, kept in one place so that a change of text size
// or of the smallest readable size is made here: a label too small for its text is drawn
// smaller, down to half its size but never below the smallest readable size (unless the
// label's own size is smaller). Where lines break (words kept
// whole, numbers never broken, no lone short word on a last line) is TextLayout's part.
#pragma once

#include <algorithm>

namespace engine::TextRules {

// The smallest size, in canvas units, that a text shrinks to in order to fit its rect: at
// least 18 px on the game's 720-wide canvas and on the SDK's 750-wide one (18.75 units there).
inline constexpr float kSmallestReadableSize = 19;

// The size a label of `fontSize` may shrink to; `minFontSize` (0: half of the size) is the
// label's own lower bound, raised to the smallest readable size.
constexpr float SmallestSize(float fontSize, float minFontSize) {
  const float own = minFontSize > 0 ? minFontSize : fontSize * 0.5f;
  return std::min(fontSize, std::max(own, kSmallestReadableSize));
}

}  // namespace engine::TextRules
