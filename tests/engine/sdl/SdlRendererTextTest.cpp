// Offscreen screenshots of text: real glyphs in all five shipped languages (never rows of
// missing-glyph boxes), the fallback chain, alignment, wrapping, colour runs, outlines,
// rotation, label fonts and the text texture cache.
#include "engine/core/Log.h"
#include "engine/sdl/SdlFonts.h"

#include "SdlTestSupport.h"

#include <algorithm>

using namespace engine;
using namespace sdltest;

namespace {

// Adds nothing to RendererFixture beyond a suite name of its own. Tests that judge place or shape
// build a DrawList, let Shoot turn it into a Picture, and reduce regions of it to Ink, whose
// bounds and mask they compare. In rects and pictures alike y grows upwards, so the top of a label
// is at its largest y.
class SdlRendererTextTest : public RendererFixture {};

// Which pixels of a region carry ink (brighter than the black background).
struct Ink {
  // The bounds start inverted, so the first inked pixel sets all four through min and max. A
  // region without ink keeps these values, which make no sense as a box, so check Any() before
  // using them. Once set, both ends are inclusive and in picture coordinates.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int count = 0;
  // One flag per pixel, row by row from the region's own corner rather than the picture's, so two
  // regions of equal size at different places can be compared index by index.
  std::vector<bool> mask;
  bool Any() const { return count > 0; }
};

// Scans the region once, filling mask, count and bounds together. The rect should have
// whole-number sides and lie on the picture, since its values are truncated to pixel positions.
Ink InkIn(const Picture& p, Rect r) {
  Ink ink;
  ink.mask.assign(static_cast<size_t>(r.width * r.height), false);
  for (int y = 0; y < static_cast<int>(r.height); ++y) {
    for (int x = 0; x < static_cast<int>(r.width); ++x) {
      const Rgba c = p.At(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y);
      // The channels are summed, so a grey of 80 each just counts as ink and so does pure red at
      // 255, while a dark red backdrop of 0.2 (about 51) does not.
      if (c.r + c.g + c.b < 240) continue;
      // The index is computed in float because width is one; with whole-number sizes it stays
      // exact: in a region 340 wide, x 5 of row 2 is entry 685.
      ink.mask[static_cast<size_t>(y * r.width + x)] = true;
      ++ink.count;
      ink.x0 = std::min(ink.x0, x + static_cast<int>(r.x));
      ink.x1 = std::max(ink.x1, x + static_cast<int>(r.x));
      ink.y0 = std::min(ink.y0, y + static_cast<int>(r.y));
      ink.y1 = std::max(ink.y1, y + static_cast<int>(r.y));
    }
  }
  return ink;
}

// Share of the inked pixels (of either) that only one of the two has.
double Difference(const Ink& a, const Ink& b) {
  // Both masks must come from regions of the same size, since b is read at a's indices. With 50
  // pixels shared, 100 only in a and 50 only in b, the result is 150 / 200 = 0.75; equal shapes
  // give 0, and so do two empty ones, which is why callers check for ink first.
  int either = 0, one = 0;
  for (size_t i = 0; i < a.mask.size(); ++i) {
    if (a.mask[i] || b.mask[i]) ++either;
    if (a.mask[i] != b.mask[i]) ++one;
  }
  return either ? static_cast<double>(one) / either : 0;
}

// Takes a string rather than a char because the repeated character may be several bytes long, as
// U+FFFF is in UTF-8.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

TEST_F(SdlRendererTextTest, DefaultChainCoversLatinThaiAndChinese) {
  const auto files = SdlFonts::FindDefaultFiles();
  // An assertion rather than an expectation, because files[0] is read next. The test depends on
  // the fonts installed on the machine that runs it.
  ASSERT_EQ(files.size(), 3u) << "DejaVu Sans, a Thai face and a Chinese face are installed";
  EXPECT_EQ(files[0].filename(), "DejaVuSans.ttf");
  SdlFonts fonts;
  // FontFor answers with a position in the chain, so the expected 0, 1 and 2 also pin the order of
  // the faces: Latin, Thai, Chinese.
  EXPECT_EQ(fonts.FontFor(0, U'A'), 0);
  EXPECT_EQ(fonts.FontFor(0, U'ç'), 0);
  EXPECT_EQ(fonts.FontFor(0, U'\u0E2A'), 1) << "Thai";
  EXPECT_EQ(fonts.FontFor(0, U'金'), 2) << "Chinese";
  EXPECT_EQ(fonts.FontFor(0, 0xFFFF), 0) << "no face has it: the first face draws its box";
}

TEST_F(SdlRendererTextTest, EveryLanguageDrawsRealGlyphsNotBoxes) {
  // Each text beside a row of as many missing-glyph boxes (U+FFFF is in no font).
  struct Sample {
    const char* name;
    std::string text;
    int characters;  // without marks
  };
  const Sample samples[] = {
      {"English", "Collect", 7},
      {"Portuguese", "Ação já", 7},
      {"Indonesian", "Selamat", 7},
      {"Thai", "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A", 8},  // สวัสดีครับ
      {"Chinese", "恭喜获得奖励", 6},
  };
  // Each sample takes 115 units of height: its text at y and its box row 55 below, both 50 high,
  // so no region reaches into another. The first pair sits at 560 and 505, the last at 100 and 45.
  DrawList list = List();
  float y = 560;
  for (const Sample& s : samples) {
    DrawText text = TextAt({10, y, 340, 50}, s.text, Color::White(), 32);
    // Both rows start at the left edge of their rects, so glyph and box line up in the masks.
    // Centred rows of unequal width would differ by their offset alone and hide a row of boxes.
    text.alignH = TextAlignH::Left;
    list.commands.push_back(text);
    DrawText boxes = TextAt({10, y - 55, 340, 50}, Repeat("\uFFFF", s.characters), Color::White(), 32);
    boxes.alignH = TextAlignH::Left;
    list.commands.push_back(boxes);
    y -= 115;
  }
  const Picture p = Shoot(list, "languages_vs_boxes");
  // Walks the same positions as the drawing loop, so start and step must stay equal in both.
  y = 560;
  for (const Sample& s : samples) {
    const Ink text = InkIn(p, {10, y, 340, 50});
    const Ink boxes = InkIn(p, {10, y - 55, 340, 50});
    ASSERT_TRUE(boxes.Any()) << s.name << ": the box row must show, or the comparison proves nothing";
    ASSERT_TRUE(text.Any()) << s.name;
    // Text that came out as boxes would nearly match the row below it and score close to 0; real
    // letters must differ in more than half of the inked pixels.
    EXPECT_GT(Difference(text, boxes), 0.5) << s.name << " looks like a row of missing-glyph boxes";
    y -= 115;
  }
}

TEST_F(SdlRendererTextTest, AlignmentPlacesTheTextInItsRect) {
  const Rect r{40, 100, 280, 120};
  struct Case {
    TextAlignH h;
    TextAlignV v;
  };
  // Three pairs are enough to visit each horizontal and each vertical setting once; the two axes
  // are checked separately below.
  const Case cases[] = {{TextAlignH::Left, TextAlignV::Top},
                        {TextAlignH::Center, TextAlignV::Middle},
                        {TextAlignH::Right, TextAlignV::Bottom}};
  int shot = 0;
  for (const Case& c : cases) {
    DrawList list = List();
    list.commands.push_back(ImageAt(r, {0.2f, 0, 0, 1}));  // the rect, dark enough to count as background
    DrawText t = TextAt(r, "Bingo", Color::White(), 30);
    t.alignH = c.h;
    t.alignV = c.v;
    list.commands.push_back(t);
    const Picture p = Shoot(list, "align_" + std::to_string(shot++));
    // The whole picture is searched, not just the rect, so that ink landing outside it fails the
    // bounds checks.
    const Ink ink = InkIn(p, {0, 0, kWidth, kHeight});
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.x0, r.x);
    EXPECT_LE(ink.x1, r.x + r.width);
    // The margins leave room for the glyphs' own side bearings. For this rect, left ink must start
    // at 40 to 47, right ink must end at 313 to 320, and centred ink must have its middle within 4
    // of 180.
    if (c.h == TextAlignH::Left) {
      EXPECT_LT(ink.x0, r.x + 8);
    }
    if (c.h == TextAlignH::Right) {
      EXPECT_GT(ink.x1, r.x + r.width - 8);
    }
    if (c.h == TextAlignH::Center) {
      EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, r.x + r.width / 2, 4);
    }
    // Top means the high end of y: the highest ink must be above 208 in a rect spanning 100 to
    // 220, and for Bottom the lowest must be below 112. The middle case gets a wider margin, as
    // letters with descenders are not centred on their line.
    if (c.v == TextAlignV::Top) {
      EXPECT_GT(ink.y1, r.y + r.height - 12);
    }
    if (c.v == TextAlignV::Bottom) {
      EXPECT_LT(ink.y0, r.y + 12);
    }
    if (c.v == TextAlignV::Middle) {
      EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, r.y + r.height / 2, 6);
    }
  }
}

TEST_F(SdlRendererTextTest, WrappingKeepsLinesWithinTheWidth) {
  const std::string words = "Spend tickets to play a level on one two or four cards";
  DrawList list = List();
  DrawText wrapped = TextAt({60, 300, 200, 300}, words, Color::White(), 24);
  wrapped.wrap = true;
  list.commands.push_back(wrapped);
  DrawText single = TextAt({60, 100, 200, 40}, words, Color::White(), 24);  // no wrap: overflows
  list.commands.push_back(single);
  const Picture p = Shoot(list, "wrapping");
  // Both regions span the full width and reach beyond their rects, so overflow is seen, yet they
  // do not meet: one covers y 250 to 640, the other 60 to 180.
  const Ink w = InkIn(p, {0, 250, kWidth, 390});
  const Ink s = InkIn(p, {0, 60, kWidth, 120});
  ASSERT_TRUE(w.Any());
  ASSERT_TRUE(s.Any());
  // The rect runs from 60 to 260; two pixels of slack are allowed on either side.
  EXPECT_GE(w.x0, 58);
  EXPECT_LE(w.x1, 262);
  EXPECT_GT(w.y1 - w.y0, 24 * 3) << "at least four lines";
  EXPECT_LT(s.y1 - s.y0, 30) << "one line";
  EXPECT_LT(s.x0, 40) << "an unwrapped line overflows its rect on both sides";
  EXPECT_GT(s.x1, 280);
}

TEST_F(SdlRendererTextTest, FitShrinksTextIntoItsRectDownToTheMinimum) {
  // A button's amount, a title in two languages and a sentence, each in a rect too small for
  // it at the authored size; the same texts without fit stick out.
  struct Case {
    const char* text;
    Rect rect;
    bool wrap;
    float size, minSize;
    // Zero means the number of lines is not checked for that case.
    int lines;  // expected once fitted
  };
  const Case cases[] = {
      {"+140050.23Rp", {60, 500, 170, 60}, true, 30, 10, 1},
      {"+96000.00Rp", {60, 420, 170, 60}, false, 32, 10, 1},
      {"Roda da Sorte Premiada", {20, 330, 240, 60}, true, 44, 12, 0},
      {"วงล้อนำโชคพิเศษสุดๆ", {20, 250, 200, 60}, true, 44, 12, 1},
      {"Unable to connect to the server. Please check your network connection.", {20, 60, 300, 120}, true, 34, 12, 0},
  };
  DrawList list = List();
  for (const Case& c : cases) {
    DrawText t = TextAt(c.rect, c.text, Color::White(), c.size);
    t.wrap = c.wrap;
    // Measured first without fit, to prove that the case really needs shrinking; otherwise the
    // checks on the fitted size would say nothing.
    const SdlRenderer::TextFit loose = renderer_->FitText(t);
    EXPECT_TRUE(loose.overflows || loose.brokeWord) << c.text << ": the case must not fit at full size";
    t.fit = true;
    t.minSize = c.minSize;
    const SdlRenderer::TextFit fit = renderer_->FitText(t);
    EXPECT_FALSE(fit.overflows) << c.text;
    EXPECT_FALSE(fit.brokeWord) << c.text;
    EXPECT_LT(fit.pixelSize, c.size) << c.text;
    EXPECT_GE(fit.pixelSize, c.minSize) << c.text;
    if (c.lines > 0) {
      EXPECT_EQ(fit.lines, c.lines) << c.text;
    }
    EXPECT_LE(fit.width, c.rect.width + 0.5f) << c.text;
    // The label goes into the list with fit switched on, so the screenshot below tests the drawing
    // against what FitText reported.
    list.commands.push_back(t);
  }
  // The drawn ink stays inside each rect.
  const Picture p = Shoot(list, "fit");
  for (const Case& c : cases) {
    // Limited to the rect's own height to keep the other cases out, but as wide as the picture, so
    // text sticking out sideways is caught.
    const Ink ink = InkIn(p, {0, c.rect.y, kWidth, c.rect.height});
    ASSERT_TRUE(ink.Any()) << c.text;
    EXPECT_GE(ink.x0, c.rect.x - 2) << c.text;
    EXPECT_LE(ink.x1, c.rect.x + c.rect.width + 2) << c.text;
  }

  // Text that already fits keeps its size; a number too long at the minimum stays whole.
  DrawText small = TextAt({20, 20, 300, 60}, "Claim", Color::White(), 30);
  small.fit = true;
  small.minSize = 10;
  EXPECT_EQ(renderer_->FitText(small).pixelSize, 30);
  // Sixteen characters at 20 pixels cannot fit in a width of 40, so shrinking stops at the
  // minimum. Although wrap is on, the number must stay on one line and be reported as overflowing.
  DrawText huge = TextAt({20, 20, 40, 30}, "+123456789012.00", Color::White(), 30);
  huge.wrap = true;
  huge.fit = true;
  huge.minSize = 20;
  const SdlRenderer::TextFit h = renderer_->FitText(huge);
  EXPECT_EQ(h.pixelSize, 20) << "never below the minimum";
  EXPECT_EQ(h.lines, 1) << "the number is not broken";
  EXPECT_TRUE(h.overflows);
}

TEST_F(SdlRendererTextTest, RunsKeepTheirColours) {
  DrawList list = List();
  DrawText t = TextAt({20, 300, 320, 60}, "", Color::White(), 40);
  t.runs = {{"RRRR", {1, 0, 0, 1}}, {"BBBB", {0, 0.4f, 1, 1}}};
  list.commands.push_back(t);
  const Picture p = Shoot(list, "colour_runs");
  int reds = 0, blues = 0, leftBlues = 0;
  for (int y = 300; y < 360; ++y) {
    for (int x = 20; x < 340; ++x) {
      const Rgba c = p.At(x, y);
      // A pixel counts only when one channel is strong and the other weak, so white glyphs, from
      // runs that lost their colours, would count for neither.
      if (c.r > 150 && c.b < 60) ++reds;
      if (c.b > 150 && c.r < 60) {
        ++blues;
        // 170 lies just left of the rect's middle at 180, where the second run should begin. A few
        // stray pixels are tolerated: with 400 blue ones, fewer than 40 may be on the left.
        if (x < 170) ++leftBlues;
      }
    }
  }
  EXPECT_GT(reds, 100);
  EXPECT_GT(blues, 100);
  EXPECT_LT(leftBlues, blues / 10) << "the blue run follows the red one";
}

TEST_F(SdlRendererTextTest, OutlineAndRotation) {
  // Mid-grey, so that the black outline and the white letters both stand out from the background.
  DrawList list = List({0.5f, 0.5f, 0.5f, 1});
  DrawText outlined = TextAt({20, 500, 320, 80}, "WIN", Color::White(), 60);
  outlined.outlineWidth = 3;
  outlined.outlineColor = Color::Black();
  list.commands.push_back(outlined);
  // Turned 90 degrees counter-clockwise: the text reads bottom to top.
  DrawText turned = TextAt({0, 0, 1, 1}, "ROTATED", Color::White(), 30);
  // Corners go bottom-left, top-left, top-right, bottom-right as the text sees itself. Its
  // baseline thus runs from (200, 60) up to (200, 360) and its top faces left, giving a label 300
  // long and 40 high; the rect passed to TextAt is overwritten entirely.
  turned.corners[0] = {200, 60};
  turned.corners[1] = {160, 60};
  turned.corners[2] = {160, 360};
  turned.corners[3] = {200, 360};
  list.commands.push_back(turned);
  const Picture p = Shoot(list, "outline_and_rotation");
  int black = 0, white = 0;
  for (int y = 500; y < 580; ++y)
    for (int x = 20; x < 340; ++x) {
      const Rgba c = p.At(x, y);
      if (c.r < 40 && c.g < 40 && c.b < 40) ++black;
      if (c.r > 230 && c.g > 230) ++white;
    }
  EXPECT_GT(black, 200) << "an outline around the letters";
  EXPECT_GT(white, 200) << "the letters themselves on top";
  int x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;
  // Searches 20 pixels beyond the turned quad on each side, and stays clear of the outlined label,
  // which starts at y 500.
  for (int y = 40; y < 380; ++y)
    for (int x = 140; x < 220; ++x)
      if (p.At(x, y).r > 230) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  EXPECT_GT(y1 - y0, 2 * (x1 - x0)) << "the turned label is taller than wide";
}

// An outlined label is drawn from one texture with its outline baked in, showing what the
// text in the outline colour drawn four times, a few pixels off diagonally, under the text
// itself shows.
TEST_F(SdlRendererTextTest, AnOutlinedLabelIsOneTextureShowingItsFourOutlineCopies) {
  struct Case {
    const char* name;
    float width;
    Color text, outline;
  };
  const Case cases[] = {
      {"opaque", 3, Color::White(), Color::Black()},
      {"thin", 1, {1, 0.9f, 0.2f, 1}, {0.6f, 0, 0.3f, 1}},
      {"see-through", 2, {1, 1, 1, 0.7f}, {0, 0, 0.8f, 0.5f}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new renderer for each case, so that the cached text count covers this label alone. The
    // reference picture is drawn by the fixture's renderer instead.
    auto r = SdlRenderer::Create({SdlRendererOptions::Mode::Offscreen, {kWidth, kHeight}});
    ASSERT_NE(r, nullptr);
    DrawList list = List({0.5f, 0.5f, 0.5f, 1});
    DrawText outlined = TextAt({20, 300, 320, 80}, "Bingo 42", c.text, 48);
    outlined.outlineWidth = c.width;
    outlined.outlineColor = c.outline;
    list.commands.push_back(outlined);
    r->Draw(list);
    EXPECT_EQ(r->CachedTextCount(), 1u) << "one texture for the label and its outline";
    const std::string shot = (ShotDir() / ("outlined_" + std::to_string(++n) + ".png")).string();
    ASSERT_TRUE(r->SaveScreenshot(shot));

    DrawList copies = List({0.5f, 0.5f, 0.5f, 1});
    for (const Vec2 d : {Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{-1, -1}}) {
      // The copies sit at the outline width along both axes: for width 3 the first is at (23,
      // 303). The text's alpha also fades the outline, so the see-through case draws its copies at
      // 0.5 * 0.7 = 0.35.
      DrawText copy = TextAt({20 + d.x * c.width, 300 + d.y * c.width, 320, 80}, "Bingo 42",
                             {c.outline.r, c.outline.g, c.outline.b, c.outline.a * c.text.a}, 48);
      copies.commands.push_back(copy);
    }
    // Added last so that the letters cover the copies, as they cover a baked outline.
    copies.commands.push_back(TextAt({20, 300, 320, 80}, "Bingo 42", c.text, 48));
    const Picture want = Shoot(copies, "outlined_" + std::to_string(n) + "_copies");
    Picture got;
    ASSERT_TRUE(got.Load(shot));
    int differ = 0, outline = 0;
    for (int y = 280; y < 400; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Blending in one step or in five rounds differently, by a few levels at most.
        if (!Near(got.At(x, y), want.At(x, y), 12)) ++differ;
        const Rgba g = got.At(x, y);
        // Counts pixels clearly off the grey background, since two blank pictures would also
        // match.
        if (std::abs(g.r - 128) + std::abs(g.g - 128) + std::abs(g.b - 128) > 30) ++outline;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(outline, 500) << "something was drawn";
  }
}

TEST_F(SdlRendererTextTest, LabelFontComesFirstAndMissingFontsFallBack) {
  fs::create_directories(Resources() / "Fonts");
  // Copied before anything is drawn with it; the label then names it by its path under Resources,
  // without the extension.
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", Resources() / "Fonts" / "Mono.ttf");
  LogCapture log;
  DrawList list = List();
  DrawText proportional = TextAt({20, 400, 320, 50}, "iiiiiiii", Color::White(), 30);
  // The three labels differ only in font and height on the screen, 100 apart, so differences in
  // ink width come from the font alone.
  DrawText mono = proportional;
  for (Vec2& c : mono.corners) c.y -= 100;
  mono.font = "Fonts/Mono";
  DrawText missing = proportional;
  for (Vec2& c : missing.corners) c.y -= 200;
  missing.font = "Fonts/Nothing";
  list.commands.push_back(proportional);
  list.commands.push_back(mono);
  list.commands.push_back(missing);
  const Picture p = Shoot(list, "label_fonts");
  const Ink a = InkIn(p, {0, 400, kWidth, 50}), b = InkIn(p, {0, 300, kWidth, 50}), c = InkIn(p, {0, 200, kWidth, 50});
  ASSERT_TRUE(a.Any() && b.Any() && c.Any());
  // Half as wide again is required: if the default face spans 80 pixels, the monospaced one must
  // exceed 120.
  EXPECT_GT(b.x1 - b.x0, (a.x1 - a.x0) * 3 / 2) << "the monospaced face spaces i widely";
  EXPECT_EQ(c.x1 - c.x0, a.x1 - a.x0) << "a missing font draws with the default chain";
  EXPECT_EQ(log.Count("no font asset at 'Fonts/Nothing'"), 1);
}

TEST_F(SdlRendererTextTest, TextTexturesAreCachedByContentAndFreedWhenUnused) {
  DrawList list = List();
  list.commands.push_back(TextAt({20, 300, 320, 60}, "Balls left: 30"));
  list.commands.push_back(TextAt({20, 200, 320, 60}, "Balls left: 30"));
  renderer_->Draw(list);
  renderer_->Draw(list);
  EXPECT_EQ(renderer_->CachedTextCount(), 1u) << "one texture for identical labels";
  // Only the second label changes, so the white texture is still in use and the red one is added
  // to it.
  std::get<DrawText>(list.commands[1]).runs[0].color = {1, 0, 0, 1};
  renderer_->Draw(list);
  EXPECT_EQ(renderer_->CachedTextCount(), 2u) << "a new colour is new content";
  // Frames without the labels (each one different, so each is drawn).
  DrawList other = List();
  other.commands.push_back(ImageAt({0, 0, 10, 10}, {1, 0, 0, 1}));
  // The frame count must exceed the number of frames the cache keeps unused text, so raise it if
  // that limit grows.
  for (int i = 0; i < 200; ++i) {
    // The corner alternates between 10 and 11, so no frame equals the one before it; a repeated
    // frame would be skipped rather than drawn.
    std::get<DrawImage>(other.commands[0]).corners[2].x = static_cast<float>(10 + i % 2);
    renderer_->Draw(other);
  }
  EXPECT_EQ(renderer_->CachedTextCount(), 0u);
}
