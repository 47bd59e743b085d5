// The player's text size measured by the renderer's fitting: a text that fits grows to the
// larger size (or as far as it still fits), one that overflows keeps the size it is fitted to
// at the normal size, and a label that never shrinks grows only when the larger text fits.
#include "engine/ui/TextSize.h"

#include "SdlTestSupport.h"

using namespace engine;
using namespace sdltest;

namespace {

class TextSizeTest : public RendererFixture {
 protected:
  void TearDown() override {
    TextSize::SetScale(1);
    RendererFixture::TearDown();
  }
  // The pixel size the renderer draws `t` at with the text size factor `scale`.
  int FittedAt(float scale, DrawText t) {
    TextSize::SetScale(scale);
    TextSize::Apply(t);
    return renderer_->FitText(t).pixelSize;
  }
};

}  // namespace

TEST_F(TextSizeTest, LargeTextGrowsWhereItFitsAndKeepsTheFittedSizeWhereItWouldOverflow) {
  struct Case {
    const char* text;
    Rect rect;
    bool fit;
    float size, minSize;
    int normal, large;  // pixel sizes expected at 1 and at 1.25; -1: the normal size's fit
  };
  const Case cases[] = {
      {"Claim", {20, 20, 300, 60}, true, 32, 16, 32, 40},      // room to grow: the full 1.25
      {"Claim", {20, 20, 300, 60}, false, 32, 0, 32, 40},      // no fitting of its own: grows as it fits
      {"Settings", {20, 100, 150, 60}, true, 32, 16, 32, -1},  // grows part of the way, never past its rect
      {"Roda da Sorte Premiada", {20, 180, 240, 60}, true, 44, 12, -1, -1},  // overflows: fitted as before
      {"Bahasa Indonesia", {20, 260, 200, 50}, false, 30, 0, 30, 30},        // full at normal: stays normal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DrawText t = TextAt(c.rect, c.text, Color::White(), c.size);
    t.fit = c.fit;
    t.minSize = c.minSize;
    const int normal = FittedAt(1, t);
    if (c.normal > 0) {
      EXPECT_EQ(normal, c.normal);
    }
    const int large = FittedAt(1.25f, t);
    if (c.large > 0) {
      EXPECT_EQ(large, c.large);
    }
    if (c.large < 0 && c.normal < 0) {
      EXPECT_EQ(large, normal) << "an overflowing label keeps its fitted size";
    }
    if (c.large < 0 && c.normal > 0) {
      EXPECT_GT(large, normal);
      EXPECT_LT(large, 40);
    }
    DrawText grown = t;
    TextSize::SetScale(1.25f);
    TextSize::Apply(grown);
    const SdlRenderer::TextFit fit = renderer_->FitText(grown);
    if (!renderer_->FitText(t).overflows) {
      EXPECT_FALSE(fit.overflows) << "what fitted still fits";
    }
  }
}

TEST_F(TextSizeTest, FactorsOutsideTheRangeAreHeldToIt) {
  for (const auto& [asked, kept] : std::vector<std::pair<float, float>>{
           {0.5f, 1.f}, {-3.f, 1.f}, {1.25f, 1.25f}, {9.f, TextSize::kMaxScale}, {std::nanf(""), 1.f}}) {
    TextSize::SetScale(asked);
    EXPECT_EQ(TextSize::Scale(), kept) << asked;
  }
}
