// Frames drawn only where they changed (software targets keep their pixels): after any change
// the output must hold exactly what drawing the new frame in full shows (the same frames
// drawn by a renderer whose target is marked lost before each, so that it draws them whole), whether the change
// moves, recolours, adds or removes a command, reaches past its rect (an overflowing label,
// an outline, a turned quad) or lies under an opaque full-screen image.
#include "SdlTestSupport.h"

#include <functional>
#include <random>

using namespace engine;
using namespace sdltest;

namespace {

constexpr Color kPanel{0.2f, 0.3f, 0.8f, 0.6f}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

class SdlRendererPartialFrameTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    WritePng(Resources() / "UI" / "ball.png", 40, 40, {230, 160, 30, 255});
    WritePng(Resources() / "UI" / "glass.png", 64, 64, {255, 255, 255, 120}, 8, {40, 220, 90, 255});
  }

  // Something of every kind: a background, blended panels over each other, sprites (plain,
  // tinted, nine-slice), labels (plain, outlined, overflowing its rect), a clipped image and a
  // turned one.
  DrawList Base() const {
    DrawList list = List({0.1f, 0.1f, 0.15f, 1});
    list.commands.push_back(ImageAt({0, 0, kWidth, 300}, {0.3f, 0.1f, 0.4f, 1}));
    list.commands.push_back(ImageAt({20, 40, 200, 200}, kPanel));
    list.commands.push_back(ImageAt({120, 100, 200, 180}, {0.9f, 0.9f, 0.2f, 0.5f}));
    list.commands.push_back(ImageAt({40, 330, 40, 40}, kWhite, "UI/ball"));
    list.commands.push_back(ImageAt({100, 330, 60, 60}, {1, 0.5f, 0.5f, 0.8f}, "UI/ball"));
    DrawImage slice = ImageAt({180, 320, 150, 90}, kWhite, "UI/glass");
    slice.sliced = true;
    for (float& b : slice.border) b = 8;
    list.commands.push_back(slice);
    list.commands.push_back(TextAt({30, 420, 300, 50}, "Score 120", kWhite, 36));
    DrawText outlined = TextAt({30, 480, 300, 60}, "BINGO", {1, 0.9f, 0.2f, 1}, 48);
    outlined.outlineWidth = 3;
    outlined.outlineColor = {0.5f, 0, 0.3f, 1};
    list.commands.push_back(outlined);
    list.commands.push_back(TextAt({150, 560, 60, 40}, "a label far wider than its rect", kWhite, 28));
    DrawImage clipped = ImageAt({200, 150, 140, 140}, kRed);
    clipped.hasClip = true;
    clipped.clip = {220, 170, 60, 60};
    list.commands.push_back(clipped);
    DrawImage turned = ImageAt({0, 0, 1, 1}, kWhite, "UI/ball");
    turned.corners[0] = {60, 250};
    turned.corners[1] = {40, 280};
    turned.corners[2] = {70, 300};
    turned.corners[3] = {90, 270};
    list.commands.push_back(turned);
    return list;
  }

  std::unique_ptr<SdlRenderer> Fresh() const {
    return SdlRenderer::Create({SdlRendererOptions::Mode::Offscreen, {kWidth, kHeight}});
  }

  Picture Save(SdlRenderer& r, const std::string& name) const {
    const std::string path = (ShotDir() / (name + ".png")).string();
    EXPECT_TRUE(r.SaveScreenshot(path));
    Picture p;
    EXPECT_TRUE(p.Load(path)) << path;
    return p;
  }

  // Pixels that differ by more than `tolerance` in any channel, with the first one named.
  static ::testing::AssertionResult Same(const Picture& got, const Picture& want, int tolerance = 0) {
    int differ = 0;
    std::string first;
    for (int y = 0; y < want.Height(); ++y)
      for (int x = 0; x < want.Width(); ++x) {
        const Rgba a = got.At(x, y), b = want.At(x, y);
        if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance) {
          if (differ++ == 0)
            first = "(" + std::to_string(x) + "," + std::to_string(y) + ") got " + std::to_string(a.r) + "," +
                    std::to_string(a.g) + "," + std::to_string(a.b) + " want " + std::to_string(b.r) + "," +
                    std::to_string(b.g) + "," + std::to_string(b.b);
        }
      }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, first at " << first;
  }
};

struct Change {
  const char* name;
  std::function<void(DrawList&)> apply;
};

}  // namespace

TEST_F(SdlRendererPartialFrameTest, AChangedFrameShowsWhatDrawingItInFullShows) {
  const Change changes[] = {
      {"a sprite moves over blended panels",
       [](DrawList& l) {
         for (Vec2& c : std::get<DrawImage>(l.commands[3]).corners) c = c + Vec2{30, -200};
       }},
      {"a blended panel fades", [](DrawList& l) { std::get<DrawImage>(l.commands[2]).color.a = 0.2f; }},
      {"a label shows another number",
       [](DrawList& l) { std::get<DrawText>(l.commands[6]).runs[0].text = "Score 1250"; }},
      {"an outlined label changes", [](DrawList& l) { std::get<DrawText>(l.commands[7]).runs[0].text = "WIN"; }},
      {"an outline grows", [](DrawList& l) { std::get<DrawText>(l.commands[7]).outlineWidth = 6; }},
      {"a label wider than its rect shortens",
       [](DrawList& l) { std::get<DrawText>(l.commands[8]).runs[0].text = "short"; }},
      {"a clip moves", [](DrawList& l) { std::get<DrawImage>(l.commands[9]).clip.x = 260; }},
      {"a turned sprite turns further",
       [](DrawList& l) {
         auto& c = std::get<DrawImage>(l.commands[10]).corners;
         c[0] = {50, 240};
         c[1] = {50, 280};
         c[2] = {90, 280};
         c[3] = {90, 240};
       }},
      {"a nine-slice grows",
       [](DrawList& l) {
         std::get<DrawImage>(l.commands[5]).corners[2].x += 20;
         std::get<DrawImage>(l.commands[5]).corners[3].x += 20;
       }},
      {"a command is removed between others", [](DrawList& l) { l.commands.erase(l.commands.begin() + 4); }},
      {"a command is added between others",
       [](DrawList& l) {
         l.commands.insert(l.commands.begin() + 2, ImageAt({60, 60, 50, 50}, {0, 1, 1, 0.7f}));
       }},
      {"two changes far apart",
       [](DrawList& l) {
         std::get<DrawImage>(l.commands[3]).color = {0.5f, 1, 0.5f, 1};
         std::get<DrawText>(l.commands[8]).runs[0].color = kRed;
       }},
  };
  int n = 0;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    auto partial = Fresh();
    ASSERT_NE(partial, nullptr);
    DrawList list = Base();
    partial->Draw(list);
    change.apply(list);
    partial->Draw(list);
    EXPECT_EQ(partial->FramesPartial(), 1) << "drawn only where it changed";
    EXPECT_LT(partial->LastDrawnPixels(), int64_t{kWidth} * kHeight / 2);
    auto full = Fresh();
    full->Draw(Base());
    full->Invalidate();
    full->Draw(list);
    EXPECT_EQ(full->FramesPartial(), 0);
    const std::string name = "partial_" + std::to_string(++n);
    EXPECT_TRUE(Same(Save(*partial, name), Save(*full, name + "_full")));
  }
}

TEST_F(SdlRendererPartialFrameTest, ManyFramesOfSmallChangesLeaveNothingBehind) {
  // A ball wandering over everything, a counter and a fading panel, for longer than the caches
  // keep what they do not use; then the output is compared with the last frame drawn afresh.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> step(-25, 25);
  DrawList list = Base();
  list.commands.push_back(ImageAt({150, 300, 40, 40}, kWhite, "UI/ball"));
  Vec2 ball{150, 300};
  auto full = Fresh();
  for (int frame = 0; frame < 3 * SdlRenderer::kFullFrameEvery + 7; ++frame) {
    ball = {std::clamp(ball.x + step(random), 0.f, kWidth - 40.f),
            std::clamp(ball.y + step(random), 0.f, kHeight - 40.f)};
    list.commands.back() = ImageAt({ball.x, ball.y, 40, 40}, kWhite, "UI/ball");
    std::get<DrawText>(list.commands[6]).runs[0].text = "Score " + std::to_string(frame * 7);
    std::get<DrawImage>(list.commands[2]).color.a = 0.3f + 0.02f * static_cast<float>(frame % 20);
    renderer_->Draw(list);
    full->Invalidate();
    full->Draw(list);
  }
  EXPECT_GT(renderer_->FramesPartial(), 2 * SdlRenderer::kFullFrameEvery);
  EXPECT_EQ(full->FramesPartial(), 0);
  EXPECT_TRUE(Same(Save(*renderer_, "partial_wander"), Save(*full, "partial_wander_full")));
}

TEST_F(SdlRendererPartialFrameTest, ASpriteThatStopsGrowingEndsUpShownBaked) {
  // While the tinted ball grows it is drawn from a stand-in scaled by SDL; the frames after it
  // stops are all alike, and still it ends up drawn from its exact copy, as a renderer drawing
  // that frame afresh shows it.
  DrawList list = Base();
  auto& ball = std::get<DrawImage>(list.commands[4]);
  for (int frame = 0; frame < 6; ++frame) {
    ball.corners[1].y += 3;
    ball.corners[2].y += 3;
    ball.corners[2].x += 3;
    ball.corners[3].x += 3;
    renderer_->Draw(list);
  }
  for (int frame = 0; frame < 15; ++frame) renderer_->Draw(list);
  auto fresh = Fresh();
  fresh->Draw(list);
  EXPECT_TRUE(Same(Save(*renderer_, "partial_settled"), Save(*fresh, "partial_settled_fresh")));
  const int64_t drawn = renderer_->FramesRendered();
  renderer_->Draw(list);
  EXPECT_EQ(renderer_->FramesRendered(), drawn) << "then nothing more to draw";
}

TEST_F(SdlRendererPartialFrameTest, WhatChangesOutOfSightOrOverMostOfTheOutput) {
  DrawList list = Base();
  // Under an opaque image covering the output, a change shows nowhere: nothing is drawn.
  DrawList covered = list;
  covered.commands.push_back(ImageAt({0, 0, kWidth, kHeight}, {0.2f, 0.6f, 0.2f, 1}));
  covered.commands.push_back(TextAt({30, 300, 300, 50}, "on top", kWhite, 36));
  renderer_->Draw(covered);
  EXPECT_EQ(renderer_->CachedTextCount(), 1u) << "only the label on top is laid out";
  std::get<DrawImage>(covered.commands[3]).corners[2].x += 50;
  renderer_->Draw(covered);
  EXPECT_EQ(renderer_->FramesRendered(), 1);
  EXPECT_EQ(renderer_->FramesSkipped(), 1);

  // A change that covers most of the output draws the frame in full.
  auto r = Fresh();
  r->Draw(list);
  std::get<DrawImage>(list.commands[0]).corners[1].y = kHeight;
  std::get<DrawImage>(list.commands[0]).corners[2].y = kHeight;
  r->Draw(list);
  EXPECT_EQ(r->FramesRendered(), 2);
  EXPECT_EQ(r->FramesPartial(), 0);
  EXPECT_EQ(r->LastDrawnPixels(), int64_t{kWidth} * kHeight);

  // So does one after the target was damaged or with another clear colour.
  r->Invalidate();
  std::get<DrawImage>(list.commands[3]).color.a = 0.5f;
  r->Draw(list);
  EXPECT_EQ(r->FramesPartial(), 0);
  list.clearColor.g = 0.5f;
  r->Draw(list);
  EXPECT_EQ(r->FramesPartial(), 0);
  auto full = Fresh();
  full->Draw(list);
  EXPECT_TRUE(Same(Save(*r, "partial_full"), Save(*full, "partial_full_ref")));
}
