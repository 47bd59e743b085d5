// Label: a text graphic. Draws its text in its font and size within its rect, aligned and
// optionally wrapped; with rich text on, colour tags become runs of their own colours. With
// fit on (the default) text that would not fit its rect is drawn smaller, down to
// minFontSize (0: half of fontSize) but not below the smallest readable size (TextRules.h);
// numbers and amounts are never broken across lines.
#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

class Label : public Graphic {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  std::string font;  // font asset path; empty: the default font with fallbacks
  float fontSize = 32;
  Alignment alignment = Alignment::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  bool fit = true;
  float minFontSize = 0;  // 0: half of fontSize; raised to TextRules::kSmallestReadableSize

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // The runs it draws with now (colour tags resolved against its colour).
  std::vector<TextRun> Runs() const;

  void Populate(const GraphicPlacement& placement, DrawList& out) override;
  void ReadProperties(PropertyReader& props) override;

 private:
  std::string text_;
};

}  // namespace engine
