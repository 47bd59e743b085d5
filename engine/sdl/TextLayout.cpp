// Line breaking and font choice for text runs.
#include "engine/sdl/TextLayout.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <utility>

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

bool IsDigit(char32_t c) { return u_isdigit(static_cast<UChar32>(c)) != 0; }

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
  bool number = false;      // holds a digit: never broken between characters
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

// Where a line may break, by the Unicode line-breaking rules with ICU's dictionaries for
// scripts written without spaces (Thai, Chinese): breakBefore[i - first] is true when a line
// may start at cluster i. Breaks ICU finds inside a cluster are not taken. Without ICU's
// iterator, lines break after spaces only.
std::vector<bool> BreakOpportunities(const std::vector<Cluster>& cl, int first, int last) {
  const int n = last - first;
  std::vector<bool> breakBefore(static_cast<size_t>(n), false);
  if (n <= 0) return breakBefore;
  icu::UnicodeString text;
  std::vector<int32_t> starts(static_cast<size_t>(n));
  for (int i = first; i < last; ++i) {
    starts[static_cast<size_t>(i - first)] = text.length();
    text.append(icu::UnicodeString::fromUTF8(cl[static_cast<size_t>(i)].text));
  }
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
      Log::Errorf("TextLayout: no line-break iterator ({}); lines break at spaces only", u_errorName(status));
      it.reset();
    }
    return it;
  }();
  if (!iterator) {
    for (int i = first + 1; i < last; ++i)
      breakBefore[static_cast<size_t>(i - first)] =
          IsSpace(cl[static_cast<size_t>(i - 1)].base) && !IsSpace(cl[static_cast<size_t>(i)].base);
    return breakBefore;
  }
  iterator->setText(text);
  for (int32_t p = iterator->next(); p != icu::BreakIterator::DONE; p = iterator->next()) {
    const auto at = std::lower_bound(starts.begin(), starts.end(), p);
    if (at != starts.end() && *at == p) breakBefore[static_cast<size_t>(at - starts.begin())] = true;
  }
  // A ratio of two amounts ("68640.00Rp/16000000.00Rp") may break after its slash, each
  // amount staying whole.
  for (int i = first + 1; i < last; ++i)
    if (cl[static_cast<size_t>(i - 1)].base == '/' && !IsSpace(cl[static_cast<size_t>(i)].base))
      breakBefore[static_cast<size_t>(i - first)] = true;
  return breakBefore;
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

// Greedy lines of whole words, as [first, last) word ranges, for words that each fit the
// width. A last line left with one short word (a third of the width or less) takes the last
// word of the line before when both fit, so that a paragraph never ends on a lone short word
// (Thai "ไป", a single Chinese character).
std::vector<std::pair<int, int>> WrapWords(const std::vector<Word>& words, float maxWidth) {
  std::vector<std::pair<int, int>> lines;
  const int n = static_cast<int>(words.size());
  int start = 0;
  float width = 0;
  for (int i = 0; i < n; ++i) {
    if (i > start && width + words[i].inkWidth > maxWidth) {
      lines.emplace_back(start, i);
      start = i;
      width = 0;
    }
    width += words[i].width;
  }
  if (n > start) lines.emplace_back(start, n);
  if (lines.size() >= 2) {
    auto& last = lines.back();
    auto& before = lines[lines.size() - 2];
    const Word& lone = words[last.first];
    const Word& moved = words[before.second - 1];
    if (last.second - last.first == 1 && before.second - before.first >= 2 && lone.inkWidth <= maxWidth / 3 &&
        moved.width + lone.inkWidth <= maxWidth) {
      --before.second;
      --last.first;
    }
  }
  return lines;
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
      const std::vector<bool> breakBefore = BreakOpportunities(cl, paragraphStart, paragraphEnd);
      std::vector<Word> words;
      int i = paragraphStart;
      while (i < paragraphEnd) {
        Word w;
        w.first = i;
        int j = i + 1;
        while (j < paragraphEnd && !breakBefore[static_cast<size_t>(j - paragraphStart)]) ++j;
        w.last = j;
        for (int k = i; k < j; ++k) w.number = w.number || IsDigit(cl[static_cast<size_t>(k)].base);
        int ink = j;
        while (ink > w.first && IsSpace(cl[ink - 1].base)) --ink;
        w.inkWidth = MeasureRange(cl, w.first, ink, measure);
        w.width = ink == j ? w.inkWidth : MeasureRange(cl, w.first, j, measure);
        words.push_back(w);
        i = j;
      }

      const bool allFit =
          std::all_of(words.begin(), words.end(), [maxWidth](const Word& w) { return w.inkWidth <= maxWidth; });
      if (allFit) {
        const std::vector<std::pair<int, int>> lines = WrapWords(words, maxWidth);
        if (lines.empty()) FinishLine(layout, cl, paragraphStart, paragraphEnd, measure);
        for (const auto& [first, last] : lines)
          FinishLine(layout, cl, words[first].first, words[last - 1].last, measure);
        paragraphStart = paragraphEnd + 1;
        continue;
      }
      int lineStart = paragraphStart, lineEnd = paragraphStart;
      float lineWidth = 0;
      for (const Word& w : words) {
        if (lineEnd > lineStart && lineWidth + w.inkWidth > maxWidth) {
          FinishLine(layout, cl, lineStart, lineEnd, measure);
          lineStart = lineEnd = w.first;
          lineWidth = 0;
        }
        if (lineEnd == lineStart && w.inkWidth > maxWidth && w.number) {
          // A number or an amount too long for the line stays whole and sticks out.
          layout.overflows = true;
        } else if (lineEnd == lineStart && w.inkWidth > maxWidth) {
          // Too long for any line: break between characters.
          layout.brokeWord = true;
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
