// Breaks coloured text runs into lines for drawing: picks a font of a fallback chain for
// every character (marks stay with their base), measures through a TextMeasure, and wraps
// greedily within a width. Lines break where the Unicode line-breaking rules allow (ICU's line
// iterator, with its dictionaries for Thai and Chinese); a word longer than the width breaks
// between characters, except a number or an amount, which stays whole. "\n" always breaks.
// No SDL here: the SDL text renderer supplies the measuring and the tests a fake.
#pragma once

#include "engine/core/Utf8.h"  // DecodeUtf8, AppendUtf8
#include "engine/render/DrawList.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What layout needs to know about fonts.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The index in the fallback chain of the font that draws this code point.
  virtual int FontFor(char32_t codePoint) = 0;
  // The advance width in pixels of UTF-8 text drawn in one font.
  virtual float Width(int font, std::string_view utf8) = 0;
};

// A stretch of one line drawn in one font and one run's colour.
struct LayoutPiece {
  int font = 0;
  int run = 0;       // index into the runs given to LayoutText
  std::string text;  // valid UTF-8
  float x = 0;       // from the line's start
  float width = 0;
};

struct LayoutLine {
  std::vector<LayoutPiece> pieces;
  float width = 0;  // without trailing spaces
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  float width = 0;             // widest line
  std::vector<int> fontsUsed;  // chain indices, ascending
  bool brokeWord = false;      // a word too long for the width was broken between characters
  bool overflows = false;      // a number too long for the width sticks out of it
};

// Lays out the runs; maxWidth <= 0 means no wrapping (only "\n" breaks).
TextLayout LayoutText(const std::vector<TextRun>& runs, float maxWidth, TextMeasure& measure);

// True for characters drawn on top of the one before them (combining and Thai marks).
bool IsCombiningMark(char32_t c);

}  // namespace engine
