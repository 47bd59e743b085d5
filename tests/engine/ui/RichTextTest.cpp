// Colour tags in labels become runs; malformed tags stay visible as typed.
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The channels differ from one another and from the tag colours, so a run with the wrong colour or
// swapped channels can't match by chance.
constexpr Color kBase{0.2f, 0.3f, 0.4f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// One row: the text to parse and the exact runs expected. An empty list means no runs at all, not
// one empty run.
struct RichCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

// The sizes are compared first, which keeps b[i] in range. Colours are compared exactly, so an
// expected value must be computed as the parser does it, such as 128 / 255 for hex 80.
bool SameRuns(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text || !(a[i].color == b[i].color)) return false;
  return true;
}

// Spells out runs for the failure message, with colour channels, since two lists can differ in
// colour alone.
std::string Describe(const std::vector<TextRun>& runs) {
  std::string s;
  for (auto& r : runs) s += fmt::format("[{} ({},{},{},{})]", r.text, r.color.r, r.color.g, r.color.b, r.color.a);
  return s;
}

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

}  // namespace

// kBase is passed in as the colour for text outside any colour tag.
TEST_P(RichTextTest, Runs) {
  const RichCase& c = GetParam();
  const auto runs = ParseRichText(c.text, kBase);
  EXPECT_TRUE(SameRuns(runs, c.runs)) << "got " << Describe(runs) << "\nwant " << Describe(c.runs);
}

// Closing a nested tag returns to the enclosing colour, so d is red again. Neighbours of equal
// colour are merged into one run, as in "ab". Bold and size tags vanish without splitting the
// text. A bad tag doesn't spoil a good one before it: in OneClosedOneOpen, a is still red. In
// Crossed the colour tags stay as text while the b tags are dropped.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "Win 100 coins", {{"Win 100 coins", kBase}}}, RichCase{"Empty", "", {}},
        RichCase{"OneTag", "Win <color=#FF0000>100</color> coins", {{"Win ", kBase}, {"100", kRed}, {" coins", kBase}}},
        RichCase{"WholeText", "<color=#FF0000>all</color>", {{"all", kRed}}},
        RichCase{"WithAlpha", "<color=#00FF0080>x</color>", {{"x", Color{0, 1, 0, 128.f / 255.f}}}},
        RichCase{"Lowercase", "<color=#ff0000>x</color>", {{"x", kRed}}},
        RichCase{"Named", "<color=red>x</color>", {{"x", kRed}}},
        RichCase{"Nested",
                 "a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
                 {{"a", kBase}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", kBase}}},
        RichCase{"Adjacent", "<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        RichCase{"StyleTagsDropped", "<b>big</b> <size=40>win</size>", {{"big win", kBase}}},
        RichCase{"LogLine", "<color=#00FF00>login ok</color>", {{"login ok", kGreen}}},
        // Malformed: kept as text.
        RichCase{"BadHex", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        RichCase{"ShortHex", "<color=#F00>x</color>", {{"<color=#F00>x</color>", kBase}}},
        RichCase{"UnknownName", "<color=ruby>x</color>", {{"<color=ruby>x</color>", kBase}}},
        RichCase{"NeverClosed", "<color=#FF0000>x", {{"<color=#FF0000>x", kBase}}},
        RichCase{"StrayClose", "x</color>y", {{"x</color>y", kBase}}},
        RichCase{"NoBracket", "<color=#FF0000 x", {{"<color=#FF0000 x", kBase}}},
        RichCase{"UnknownTag", "<blink>x</blink>", {{"<blink>x</blink>", kBase}}},
        RichCase{"LessThan", "1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", kBase}}},
        RichCase{
            "OneClosedOneOpen", "<color=#FF0000>a</color><color=#00FF00>b", {{"a", kRed}, {"<color=#00FF00>b", kBase}}},
        RichCase{"Crossed", "<color=#FF0000><b>x</color></b>", {{"<color=#FF0000>x</color>", kBase}}},
        RichCase{"Utf8", "<color=#FF0000>ชนะ</color> 赢", {{"ชนะ", kRed}, {" 赢", kBase}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Runs are worked out from the current settings: turning richText off gives one run holding the
// tags as typed, without setting the text again. StripRichText drops the tags and joins what is
// left.
TEST(LabelRichText, RunsFollowTheLabelColourAndTheSwitch) {
  Label label;
  label.color = kBase;
  label.SetText("a<color=#FF0000>b</color>");
  ASSERT_EQ(label.Runs().size(), 2u);
  label.richText = false;
  const auto plain = label.Runs();
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].text, "a<color=#FF0000>b</color>");
  EXPECT_EQ(StripRichText("a<color=#FF0000>b</color><b>c</b>"), "abc");
}
