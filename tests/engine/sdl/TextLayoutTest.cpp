// Line breaking and font choice, measured by a fake with fixed advances: Latin 10 pixels,
// Thai bases 10 and marks 0, Chinese 20.
#include "engine/sdl/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class FakeMeasure final : public TextMeasure {
 public:
  int FontFor(char32_t c) override {
    if (c >= 0x0E00 && c <= 0x0E7F) return 1;
    if (c >= 0x4E00 && c <= 0x9FFF) return 2;
    return 0;
  }
  float Width(int, std::string_view utf8) override {
    float w = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
      if (IsCombiningMark(c)) continue;
      w += (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF) ? 20 : 10;
    }
    return w;
  }
};

std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const LayoutLine& line : layout.lines) {
    std::string s;
    for (const LayoutPiece& p : line.pieces) s += p.text;
    out.push_back(s);
  }
  return out;
}

TextLayout Lay(const std::string& text, float width) {
  FakeMeasure m;
  return LayoutText({{text, Color::White()}}, width, m);
}

using L = std::vector<std::string>;

}  // namespace

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  struct Case {
    const char* text;
    float width;
    L lines;
  };
  const Case cases[] = {
      {"one two three", 0, {"one two three"}},      // no wrapping
      {"one two three", 75, {"one two", "three"}},  // "one two" is 70
      {"one two three", 70, {"one two", "three"}},  // exactly fits
      {"one two three", 69, {"one", "two", "three"}},
      {"one   two", 45, {"one", "two"}},  // spaces at the break vanish
      {"first\nsecond", 0, {"first", "second"}},
      {"a\n\nb", 100, {"a", "", "b"}},                 // empty lines keep their place
      {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},  // a word too long breaks anywhere
      {"hi abcdefghij", 50, {"hi", "abcde", "fghij"}},
      {"Olá, você ganhou!", 100, {"Olá, você", "ganhou!"}},  // accents count as one letter
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(Lay(c.text, c.width)), c.lines) << c.text << " @" << c.width;
}

TEST(TextLayout, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  // Each character is 20 wide.
  EXPECT_EQ(Lines(Lay("恭喜你获得奖励奖励", 60)), (L{"恭喜你", "获得奖", "励奖励"}));
  EXPECT_EQ(Lines(Lay("恭喜你。获得奖", 60)), (L{"恭喜", "你。获", "得奖"}))
      << "'。' stays with the character before it";
  EXPECT_EQ(Lines(Lay("win 奖励奖", 60)), (L{"win 奖", "励奖"}));
}

TEST(TextLayout, ThaiMarksStayWithTheirBaseAndFont) {
  // "สวัสดี": ส ว ั ส ด ี — the marks ั and ี sit on the letter before them.
  const std::string hello = "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35";
  const TextLayout one = Lay(hello, 0);
  ASSERT_EQ(one.lines.size(), 1u);
  ASSERT_EQ(one.lines[0].pieces.size(), 1u) << "one font, one piece";
  EXPECT_EQ(one.lines[0].pieces[0].font, 1);
  EXPECT_FLOAT_EQ(one.lines[0].width, 40);
  // Forced to break between letters, no line starts with a mark.
  const TextLayout narrow = Lay(hello, 20);
  EXPECT_EQ(Lines(narrow), (L{"\u0E2A\u0E27\u0E31", "\u0E2A\u0E14\u0E35"}));
}

TEST(TextLayout, ThaiBreaksBetweenWordsNotInsideThem) {
  // Thai has no spaces between words; each base letter is 10 wide, marks 0.
  struct Case {
    const char* text;
    float width;
    L lines;
  };
  const Case cases[] = {
      // "ของขวัญ" + "ออนไลน์" (online gift): never "...ไล" / "น์".
      {"ของขวัญออนไลน์", 100, {"ของขวัญ", "ออนไลน์"}},
      {"ของขวัญออนไลน์", 119, {"ของขวัญ", "ออนไลน์"}},
      {"ของขวัญออนไลน์", 120, {"ของขวัญออนไลน์"}},
      {"ของขวัญออนไลน์", 0, {"ของขวัญออนไลน์"}},
      // "ดูวิดีโอ" + "เพื่อ" + "รับรางวัล" (watch a video to get the reward)
      {"ดูวิดีโอเพื่อรับรางวัล", 60, {"ดูวิดีโอ", "เพื่อรับ", "รางวัล"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(Lay(c.text, c.width)), c.lines) << c.text << " @" << c.width;
}

TEST(TextLayout, AParagraphNeverEndsOnALoneShortWord) {
  // The last line's one short word (a third of the width or less) takes the word before it
  // along; a longer last word, or a pair that would not fit, stays as the greedy lines put it.
  struct Case {
    const char* text;
    float width;
    L lines;
  };
  const Case cases[] = {
      {"aaaa bbbb cc", 90, {"aaaa", "bbbb cc"}},           // "cc" (20) alone under 30
      {"aaaa bbbb ccc", 90, {"aaaa", "bbbb ccc"}},         // 30 is a third: still moved
      {"aaaa bbbb cccc", 90, {"aaaa bbbb", "cccc"}},       // 40 is more than a third
      {"a bbbbbbbb cc", 100, {"a bbbbbbbb", "cc"}},        // "bbbbbbbb cc" would not fit
      {"aaaaaaaa cc", 90, {"aaaaaaaa", "cc"}},             // nothing to take from a one-word line
      {"aa bb\ncc dd ee", 60, {"aa bb", "cc", "dd ee"}},   // each paragraph on its own
      {"恭喜你获得奖励", 60, {"恭喜你", "获得", "奖励"}},  // never one character alone
      {"win 奖励", 60, {"win", "奖励"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(Lay(c.text, c.width)), c.lines) << c.text << " @" << c.width;

  // The Thai footnote of the accelerate view at every width that wraps it: the last line is
  // never the two-letter word "ไป" (to go) alone.
  const std::string footnote =
      "\u0E40\u0E21\u0E37\u0E48\u0E2D\u0E23\u0E35\u0E40\u0E0B\u0E47\u0E15 "
      "\u0E40\u0E07\u0E34\u0E19\u0E08\u0E30\u0E01\u0E25\u0E31\u0E1A\u0E40\u0E02\u0E49\u0E32"
      "\u0E22\u0E2D\u0E14\u0E40\u0E07\u0E34\u0E19\u0E02\u0E2D\u0E07\u0E04\u0E38\u0E13 "
      "\u0E41\u0E25\u0E30\u0E25\u0E33\u0E14\u0E31\u0E1A\u0E04\u0E34\u0E27\u0E02\u0E2D\u0E07"
      "\u0E04\u0E38\u0E13\u0E08\u0E30\u0E2B\u0E32\u0E22\u0E44\u0E1B";
  for (float width = 60; width <= 400; width += 10) {
    const L lines = Lines(Lay(footnote, width));
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines.back(), "\u0E44\u0E1B") << "@" << width;
  }
}

TEST(TextLayout, NumbersAndAmountsAreNeverBrokenInside) {
  struct Case {
    const char* text;
    float width;
    L lines;
    bool overflows;
  };
  const Case cases[] = {
      {"+140050.23Rp", 50, {"+140050.23Rp"}, true},  // sticks out rather than "+1400" / "50.23Rp"
      {"Total +140050.23Rp", 80, {"Total", "+140050.23Rp"}, true},
      {"48000.00Rp", 100, {"48000.00Rp"}, false},        // exactly fits
      {"x1000 $10.00", 60, {"x1000", "$10.00"}, false},  // two amounts: a break between them only
      {"R$ 1.234,56", 80, {"R$", "1.234,56"}, false},
      {"奖励 100000 金币", 60, {"奖励", "100000", "金币"}, false},
      {"68640.00Rp/16000000.00Rp", 140, {"68640.00Rp/", "16000000.00Rp"}, false},  // a ratio after its slash
      {"3/5", 30, {"3/5"}, false},
  };
  for (const Case& c : cases) {
    const TextLayout layout = Lay(c.text, c.width);
    EXPECT_EQ(Lines(layout), c.lines) << c.text << " @" << c.width;
    EXPECT_EQ(layout.overflows, c.overflows) << c.text << " @" << c.width;
    EXPECT_FALSE(layout.brokeWord) << c.text;
  }
  EXPECT_TRUE(Lay("abcdefghij", 35).brokeWord) << "a long word without digits still breaks";
}

TEST(TextLayout, PiecesFollowFontsAndRuns) {
  FakeMeasure m;
  const std::vector<TextRun> runs = {{"Score: ", {1, 1, 0, 1}}, {"100 金币", {0, 1, 0, 1}}};
  const TextLayout layout = LayoutText(runs, 0, m);
  ASSERT_EQ(layout.lines.size(), 1u);
  const auto& pieces = layout.lines[0].pieces;
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "Score: ");
  EXPECT_EQ(pieces[0].run, 0);
  EXPECT_EQ(pieces[1].text, "100 ");
  EXPECT_EQ(pieces[1].run, 1);
  EXPECT_FLOAT_EQ(pieces[1].x, 70);
  EXPECT_EQ(pieces[2].text, "金币");
  EXPECT_EQ(pieces[2].font, 2);
  EXPECT_FLOAT_EQ(pieces[2].x, 110);
  EXPECT_FLOAT_EQ(layout.width, 150);
  EXPECT_EQ(layout.fontsUsed, (std::vector<int>{0, 2}));
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xFF"
                       "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(DecodeUtf8("\xC3"), (std::u32string{0xFFFD})) << "cut short";
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD})) << "overlong";
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD})) << "surrogate";
  EXPECT_EQ(DecodeUtf8("\xE0\xB8\xAA"), (std::u32string{0x0E2A}));
  const TextLayout layout = Lay("x\xFFy", 0);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(Lines(layout)[0], "x\xEF\xBF\xBDy") << "pieces hold valid UTF-8 only";
}

TEST(TextLayout, NothingToDrawGivesNoLines) {
  EXPECT_TRUE(Lay("", 100).lines.empty());
  EXPECT_TRUE(Lay("\n\n", 100).lines.empty());
  FakeMeasure m;
  EXPECT_TRUE(LayoutText({}, 100, m).lines.empty());
}
