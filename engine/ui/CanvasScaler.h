// CanvasScaler: sizes its (root) canvas so that content authored for a reference resolution
// fills any screen. Constant-pixel mode scales by a fixed factor; scale-with-screen mode
// blends the width and height ratios (match 0 = follow width, 1 = follow height, on a log
// scale), or takes the smaller (expand) or larger (shrink) of them. The UI tree applies it
// each frame before layout, hit-testing and drawing.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;               // constant-pixel mode
  Vec2 referenceResolution{800, 600};  // scale-with-screen mode
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0..1

  // The factor from canvas units to screen pixels for a screen of this size (1 for bad input).
  float ScaleFor(Vec2 screenSize) const;

  void ReadProperties(PropertyReader& props) override;
};

}  // namespace engine
