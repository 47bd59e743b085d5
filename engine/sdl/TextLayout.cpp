// Line breaking and font choice for text runs.
#include "engine/sdl/TextLayout.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Character classes (UTF-8 decoding: engine/core/Utf8.h)
// ---------------------------------------------------------------------------------------------
bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
         (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || c == 0x200D ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F);
}

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Characters written without spaces between words, where a line may break on either side.
bool IsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not start a line.
bool NoBreakBefore(char32_t c) {
  switch (c) {
    case ',':
    case '.':
    case '!':
    case '?':
    case ';':
    case ':':
    case ')':
    case ']':
    case '}':
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1B:
    case 0xFF1A:
    case 0xFF09:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x300B:
    case 0x3009:
    case 0x201D:
    case 0x2019:
    case 0x2026:
      return true;
    default:
      return false;
  }
}

// One base character with its marks, in one run and one font.
struct Cluster {
  std::string text;
  char32_t base = 0;
  int run = 0;
  int font = 0;
  bool newline = false;
};

struct Word {
  int first = 0, last = 0;  // clusters [first, last)
  float width = 0;          // with trailing spaces
  float inkWidth = 0;       // without them
};

// Width of clusters [first, last) measured in stretches of one font.
float MeasureRange(const std::vector<Cluster>& cl, int first, int last, TextMeasure& m) {
  float w = 0;
  int i = first;
  while (i < last) {
    std::string text;
    const int font = cl[i].font;
    int j = i;
    while (j < last && cl[j].font == font) text += cl[j++].text;
    w += m.Width(font, text);
    i = j;
  }
  return w;
}

void FinishLine(TextLayout& layout, const std::vector<Cluster>& cl, int first, int last, TextMeasure& m) {
  while (last > first && IsSpace(cl[last - 1].base)) --last;  // trailing spaces draw nothing
  LayoutLine line;
  float x = 0;
  int i = first;
  while (i < last) {
    LayoutPiece piece;
    piece.font = cl[i].font;
    piece.run = cl[i].run;
    int j = i;
    while (j < last && cl[j].font == piece.font && cl[j].run == piece.run) piece.text += cl[j++].text;
    piece.x = x;
    piece.width = m.Width(piece.font, piece.text);
    x += piece.width;
    line.pieces.push_back(std::move(piece));
    i = j;
  }
  line.width = x;
  layout.width = std::max(layout.width, x);
  layout.lines.push_back(std::move(line));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------
TextLayout LayoutText(const std::vector<TextRun>& runs, float maxWidth, TextMeasure& measure) {
  // Clusters with their fonts.
  std::vector<Cluster> cl;
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    for (char32_t c : DecodeUtf8(runs[r].text)) {
      if (c == '\r') continue;
      if (c == '\n') {
        Cluster nl;
        nl.base = c;
        nl.run = r;
        nl.newline = true;
        cl.push_back(std::move(nl));
        continue;
      }
      if (c == '\t') c = ' ';
      if (c < 0x20 || c == 0x7F) continue;  // other control characters draw nothing
      if (IsCombiningMark(c) && !cl.empty() && !cl.back().newline && cl.back().run == r) {
        AppendUtf8(cl.back().text, c);
        continue;
      }
      Cluster k;
      k.base = c;
      k.run = r;
      k.font = measure.FontFor(c);
      AppendUtf8(k.text, c);
      cl.push_back(std::move(k));
    }
  }

  TextLayout layout;
  std::vector<bool> used;
  for (const Cluster& k : cl) {
    if (k.newline) continue;
    if (k.font >= static_cast<int>(used.size())) used.resize(k.font + 1, false);
    used[k.font] = true;
  }
  for (int i = 0; i < static_cast<int>(used.size()); ++i)
    if (used[i]) layout.fontsUsed.push_back(i);

  const int n = static_cast<int>(cl.size());
  int paragraphStart = 0;
  while (paragraphStart <= n) {
    int paragraphEnd = paragraphStart;
    while (paragraphEnd < n && !cl[paragraphEnd].newline) ++paragraphEnd;

    if (maxWidth <= 0) {
      FinishLine(layout, cl, paragraphStart, paragraphEnd, measure);
    } else {
      // Words: clusters up to each break opportunity, trailing spaces included.
      std::vector<Word> words;
      int i = paragraphStart;
      while (i < paragraphEnd) {
        Word w;
        w.first = i;
        int j = i;
        while (j < paragraphEnd) {
          const char32_t c = cl[j].base;
          ++j;
          if (IsSpace(c)) {
            while (j < paragraphEnd && IsSpace(cl[j].base)) ++j;
            break;
          }
          if (j < paragraphEnd && !NoBreakBefore(cl[j].base) && !IsSpace(cl[j].base) &&
              (IsIdeographic(c) || IsIdeographic(cl[j].base)))
            break;
        }
        w.last = j;
        int ink = j;
        while (ink > w.first && IsSpace(cl[ink - 1].base)) --ink;
        w.inkWidth = MeasureRange(cl, w.first, ink, measure);
        w.width = ink == j ? w.inkWidth : MeasureRange(cl, w.first, j, measure);
        words.push_back(w);
        i = j;
      }

      int lineStart = paragraphStart, lineEnd = paragraphStart;
      float lineWidth = 0;
      for (const Word& w : words) {
        if (lineEnd > lineStart && lineWidth + w.inkWidth > maxWidth) {
          FinishLine(layout, cl, lineStart, lineEnd, measure);
          lineStart = lineEnd = w.first;
          lineWidth = 0;
        }
        if (lineEnd == lineStart && w.inkWidth > maxWidth) {
          // Too long for any line: break between characters.
          int k = w.first;
          while (k < w.last) {
            float run = measure.Width(cl[k].font, cl[k].text);
            int end = k + 1;
            while (end < w.last) {
              const float next = measure.Width(cl[end].font, cl[end].text);
              if (run + next > maxWidth && !IsSpace(cl[end].base)) break;
              run += next;
              ++end;
            }
            if (end == w.last) break;
            FinishLine(layout, cl, k, end, measure);
            k = end;
          }
          lineStart = k;
          lineEnd = w.last;
          lineWidth = MeasureRange(cl, k, w.last, measure);
          continue;
        }
        lineEnd = w.last;
        lineWidth += w.width;
      }
      FinishLine(layout, cl, lineStart, lineEnd, measure);
    }
    paragraphStart = paragraphEnd + 1;
  }
  // Text that is nothing but empty lines draws nothing.
  if (layout.fontsUsed.empty()) layout.lines.clear();
  return layout;
}

}  // namespace engine
