// Canvas scale factors.
#include "engine/ui/CanvasScaler.h"

#include "engine/templates/PropertyReader.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  // Keeps zero and negative sizes away from the divisions and logarithms below.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
  const float w = screen.x / referenceResolution.x;
  const float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // For an 800x600 reference on a 1600x900 screen, w is 2 and h is 1.5, so Expand gives 1.5
      // and Shrink gives 2.
      return std::min(w, h);
    case ScreenMatchMode::Shrink:
      return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  // Averaging logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
  // match 0.5 give 1, where a plain average would give 1.25.
  const float logScale = std::log2(w) * (1 - m) + std::log2(h) * m;
  return std::exp2(logScale);
}

void CanvasScaler::ReadProperties(PropertyReader& props) {
  int mode = static_cast<int>(uiScaleMode);
  // The index is cast straight to the enum, so these names must stay in the order of its
  // enumerators.
  if (props.ReadEnum("uiScaleMode", mode, {"ConstantPixelSize", "ScaleWithScreenSize"}))
    uiScaleMode = static_cast<ScaleMode>(mode);
  int match = static_cast<int>(screenMatchMode);
  if (props.ReadEnum("screenMatchMode", match, {"MatchWidthOrHeight", "Expand", "Shrink"}))
    screenMatchMode = static_cast<ScreenMatchMode>(match);
  props.Read("scaleFactor", scaleFactor);
  props.Read("referenceResolution", referenceResolution);
  // The value is already stored when the range is checked; ScaleFor clamps it on use.
  if (props.Read("matchWidthOrHeight", matchWidthOrHeight) && (matchWidthOrHeight < 0 || matchWidthOrHeight > 1))
    props.Error("property 'matchWidthOrHeight' must be between 0 and 1");
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
    props.Error("property 'referenceResolution' must be positive");
}

}  // namespace engine
