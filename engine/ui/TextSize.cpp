// The player's text size factor and how a label's draw command takes it.
#include "engine/ui/TextSize.h"

#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float gScale = 1.0f;
}  // namespace

void TextSize::SetScale(float scale) { gScale = std::isfinite(scale) ? std::clamp(scale, 1.0f, kMaxScale) : 1.0f; }

float TextSize::Scale() { return gScale; }

void TextSize::Apply(DrawText& text) {
  if (gScale <= 1.0f) return;
  // A label without a width of its own cannot be measured against it: it keeps its size.
  if ((text.corners[3] - text.corners[0]).Length() <= 0.0f) return;
  if (!text.fit) {
    // It never shrinks: it may grow as far as it fits, and keeps its size when even that fails.
    text.minSize = text.size;
    text.fit = true;
  }
  text.size *= gScale;
}

}  // namespace engine
