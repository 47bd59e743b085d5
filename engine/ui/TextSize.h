// The player's text size: one factor every label's text is drawn larger by, where it fits.
// A label grows up to its font size times the factor as far as its text still fits its rect;
// a text that would overflow keeps the size the label's own fitting gives it (a label that
// does not shrink to fit is not shrunk either: it grows only when the larger text fits; one
// whose rect has no width keeps its size).
// 1 is the normal size. Applied in one place, when a label builds its draw command
// (Label::Populate); the renderer's fitting does the measuring.
#pragma once

namespace engine {

struct DrawText;

class TextSize {
 public:
  TextSize() = delete;

  // Factors below 1 read as 1; above kMaxScale as kMaxScale.
  static void SetScale(float scale);
  static float Scale();
  static constexpr float kMaxScale = 2.0f;

  // Sets a label's draw command up for the factor: the larger size as the most, the size it
  // had as before as the least it may be fitted down to.
  static void Apply(DrawText& text);
};

}  // namespace engine
