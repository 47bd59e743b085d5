// The tutorial guide: every winning pattern of a card (five rows, five columns, the two
// diagonals and the five star), shown one after the other on the demo card in an endless
// loop, each marker popping 0.1 s after the one before, and the ball loop.
#include "engine/anim/Animator.h"
#include "engine/anim/Armature.h"
#include "game/bingo/GuideView.h"
#include "game/features/mainview/MainView.h"
#include "tests/game/features/FeatureFixture.h"

#include <set>

namespace {

using Patterns = std::vector<std::vector<int>>;

class GuideViewTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    StartGame();
  }
  // The markers showing now, by index.
  static std::set<int> Showing(const GuideView* view) {
    std::set<int> out;
    for (size_t i = 0; i < view->items.size(); ++i)
      if (view->items[i].Get()->ActiveSelf()) out.insert(static_cast<int>(i));
    return out;
  }
};

TEST_F(GuideViewTest, TheWinningPatternsInTheirOrder) {
  const Patterns want = {{0, 1, 2, 3, 4},      {5, 6, 7, 8, 9},    {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19},
                         {20, 21, 22, 23, 24}, {0, 5, 10, 15, 20}, {1, 6, 11, 16, 21},   {2, 7, 12, 17, 22},
                         {3, 8, 13, 18, 23},   {4, 9, 14, 19, 24}, {0, 6, 12, 18, 24},   {4, 8, 12, 16, 20},
                         {0, 20, 24, 4, 12}};
  EXPECT_EQ(GuideView::Patterns(25), want);
  // Rows and columns keep only the markers that exist.
  const Patterns short_ = GuideView::Patterns(7);
  EXPECT_EQ(short_[0], (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(short_[1], (std::vector<int>{5, 6}));
  EXPECT_TRUE(short_[2].empty());
  EXPECT_EQ(short_[5], (std::vector<int>{0, 5}));
}

TEST_F(GuideViewTest, OpenedFromHowToPlayItLoopsThroughThePatternsOnTheDemoCard) {
  auto* main = Open<MainView>("MainView");
  ASSERT_NE(main, nullptr);
  Tap(main, "Right/BtnGuide");
  RunFrames(0.02);
  auto* view = dynamic_cast<GuideView*>(Mox::UIManager::Instance().GetView("GuideView"));
  ASSERT_NE(view, nullptr);
  // The first frames: pattern 0 starts with its first marker.
  ASSERT_EQ(view->items.size(), 25u);
  ASSERT_EQ(view->groups.size(), 13u);
  const double start = Now();
  EXPECT_EQ(view->index, 0);
  // Each pattern takes 0.7 s: its k-th marker shows from k x 0.1 s on; all five by 0.4 s.
  for (int round = 0; round < 14; ++round) {
    const int pattern = round % 13;
    const double t0 = start + 0.7 * round;
    auto runTo = [&](double t) {
      while (Now() < t - 1e-9) Step(std::min(1.0 / 60, t - Now()));
    };
    runTo(t0 + 0.25);
    EXPECT_EQ(view->index, pattern) << round;
    const auto& markers = view->groups[static_cast<size_t>(pattern)];
    const std::set<int> firstThree(markers.begin(), markers.begin() + 3);
    EXPECT_EQ(Showing(view), firstThree) << "pattern " << pattern << " at 0.25 s";
    runTo(t0 + 0.55);
    EXPECT_EQ(Showing(view), std::set<int>(markers.begin(), markers.end())) << "pattern " << pattern;
  }
  EXPECT_EQ(view->index, 0) << "the loop went back to the first pattern after the five star";

  // The ball drops again and again; the figure cheers after each drop.
  auto* figure = view->armature.Get();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->LastAnimationName(), "idle");
  EXPECT_EQ(view->animator.Get()->CurrentState(), "ball");

  Tap(view, "Panel/BtnClose");
  RunFrames(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("GuideView"));
}

}  // namespace
