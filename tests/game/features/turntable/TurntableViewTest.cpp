// The prize wheel: one segment per table row with its prize, a spin by itself that never
// stops on the table's last segment and stops with the winning segment under the pointer,
// the win lit and handed unchanged to the reward view, which the wheel makes way for.
#include "engine/core/Random.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/widgets/SpinWheelComponent.h"
#include "game/bingo/BigWinView.h"
#include "game/bingo/GameLevelHost.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/turntable/TurntableItem.h"
#include "game/features/turntable/TurntableView.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/features/FeatureFixture.h"

#include <cmath>
#include <set>

namespace {

// Opens the wheel view on the feature fixture, steps frames by hand and compares what the view
// shows with the loaded table. SetUp gives a derived fixture the chance to replace resources
// before the game starts. SpinToTheEnd hands a test a wheel at rest, while the other tests look at
// the view right after opening. The view's segments and the table rows share one index, so
// rewardIndex() also finds the winning row that the reward view must show.
class TurntableViewTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // game would start on a half-built fixture.
    if (HasFatalFailure()) return;
    RegisterLevelViewComponents();
    // Runs before StartGame so that files written by an override are in place when the game
    // starts.
    PrepareResources();
    StartGame();
  }
  virtual void PrepareResources() {}
  // Opens the wheel and runs frames until it has stopped.
  TurntableView* SpinToTheEnd() {
    auto* view = Open<TurntableView>("TurntableView");
    // ASSERT_NE needs a void function, so this records the failure and returns null; callers
    // assert on the result.
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    // At most 900 steps of 1/30 s, 30 simulated seconds, so a wheel that never stops fails the
    // check below instead of hanging the test.
    for (int i = 0; i < 30 * 30 && view->spinWheel()->IsWheelSpinning(); ++i) Step(1.0 / 30);
    EXPECT_FALSE(view->spinWheel()->IsWheelSpinning());
    return view;
  }
  // The segment's angle on screen (its own turn plus the wheel's), in (-180, 180].
  static float ScreenAngle(const engine::SceneObject* segment) {
    float a = 0;
    for (const engine::SceneObject* o = segment; o; o = o->Parent()) a += o->Transform().rotation;
    // fmod keeps the sign and leaves a value between -360 and 360, which the two corrections fold:
    // 350 becomes -10, and -180 becomes 180.
    a = std::fmod(a, 360.f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
  }
};

TEST_F(TurntableViewTest, OneSegmentPerRowWithItsPrize) {
  auto* view = Open<TurntableView>("TurntableView");
  ASSERT_NE(view, nullptr);
  const auto& rows = ConfigManager::Instance().truntable().configs;
  // Both sizes are asserted because the loop indexes the segments by table row.
  ASSERT_EQ(view->items().size(), rows.size());
  ASSERT_EQ(view->spinWheel()->items().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    TurntableItem* item = view->items()[i].Get();
    // Reward type 2 is worded as money by the SDK's formatter; other types show the plain number,
    // so a reward of 5 reads "x5".
    const std::string want = rows[i].RewardType == 2 ? Mox::SDK::MoxUnitFormat::ToAuditCash(
                                                           engine::Money::Whole(rows[i].Reward), true, "", "x")
                                                     : fmt::format("x{}", rows[i].Reward);
    EXPECT_EQ(item->lblCount()->GetText(), want) << i;
    EXPECT_EQ(item->icon()->sprite, "Atlas/CommonUI#" + rows[i].Icon);
    EXPECT_FLOAT_EQ(item->icon()->Owner()->Transform().scale.x, TurntableItem::kIconScale);
    EXPECT_FALSE(item->select()->ActiveSelf());
  }
  EXPECT_EQ(Plays(TurntableView::kSpinSound), 1);
  EXPECT_TRUE(view->spinWheel()->IsWheelSpinning()) << "it spins by itself";
}

TEST_F(TurntableViewTest, InAuditModeSegmentsShowTheirAuditIcons) {
  // Set before the view opens, since the icons are read without running further frames.
  bridge->organic = true;
  auto* view = Open<TurntableView>("TurntableView");
  ASSERT_NE(view, nullptr);
  const auto& rows = ConfigManager::Instance().truntable().configs;
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(view->items()[i].Get()->icon()->sprite, "Atlas/CommonUI#" + rows[i].VerifyIcon);
}

TEST_F(TurntableViewTest, StopsUnderThePointerLightsTheWinAndHandsItOver) {
  TurntableView* view = SpinToTheEnd();
  ASSERT_NE(view, nullptr);
  const int won = view->rewardIndex();
  // A negative index cast to size_t would become a huge one, so the test stops here first.
  ASSERT_GE(won, 0);
  TurntableItem* item = view->items()[static_cast<size_t>(won)].Get();
  // The wheel stops within its last frame's travel of the segment's middle: well inside it.
  EXPECT_LT(std::abs(ScreenAngle(item->Owner())), view->spinWheel()->itemDegree() / 4)
      << "the winning segment sits under the pointer";
  EXPECT_TRUE(item->select()->ActiveSelf());
  for (size_t i = 0; i < view->items().size(); ++i) {
    if (static_cast<int>(i) == won) continue;
    EXPECT_FALSE(view->items()[i].Get()->select()->ActiveSelf());
  }
  EXPECT_EQ(Plays(TurntableView::kStopSound), 1);

  // The checks at 1.5 s and 3 s bracket the 2 s delay.
  RunFrames(1.5);
  EXPECT_EQ(Mox::UIManager::Instance().GetView("BigWinView"), nullptr) << "the reward view waits 2 s";
  RunFrames(1.5);
  // The cast also gives null if the open view is of another type.
  auto* bigWin = dynamic_cast<BigWinView*>(Mox::UIManager::Instance().GetView("BigWinView"));
  ASSERT_NE(bigWin, nullptr);
  const auto& row = ConfigManager::Instance().truntable().configs[static_cast<size_t>(won)];
  EXPECT_EQ(bigWin->data().Key, row.Key);
  EXPECT_EQ(bigWin->data().Reward, row.Reward);
  EXPECT_EQ(bigWin->data().RewardType, row.RewardType);
  EXPECT_EQ(bigWin->data().Icon, row.Icon);
  RunFrames(1);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("TurntableView")) << "the wheel closes once the reward view opened";
}

// A build whose reward view is missing.
class TurntableWithoutRewardViewTest : public TurntableViewTest {
 protected:
  void PrepareResources() override {
    // The wheel keeps a working entry, while the reward view's template path leads nowhere, so
    // only the second opening fails.
    WriteResource("Config/UIConfig.json", R"({"configs": [
      {"viewName": "TurntableView", "templatePath": "UI/Turntable/TurntableView", "enableMask": true, "isPause": true},
      {"viewName": "BigWinView", "templatePath": "UI/NoSuchView"}]})");
  }
};

TEST_F(TurntableWithoutRewardViewTest, TheWheelStillCloses) {
  ASSERT_NE(SpinToTheEnd(), nullptr);
  // Past the 2 s delay, so the reward view has been asked for by now.
  RunFrames(2.5);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("TurntableView")) << "the wheel waits a moment for the reward view";
  RunFrames(6);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("TurntableView"));
  EXPECT_TRUE(log.Contains("did not open"));
}

TEST_F(TurntableViewTest, AnEightSegmentWheelNeverStopsOnItsEighth) {
  // The index checked below is written out as 7, which is the last segment only with eight rows.
  ASSERT_EQ(ConfigManager::Instance().truntable().configs.size(), 8u);
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // Fixed seeds make the forty draws the same on each run.
    engine::Random::Shared().Seed(seed);
    auto* view = Open<TurntableView>("TurntableView");
    ASSERT_NE(view, nullptr);
    // The winning index is already set when the view opens, so the spin need not be played out.
    seen.insert(view->rewardIndex());
    Mox::UIManager::Instance().DoClose("TurntableView");
    Step();
  }
  EXPECT_EQ(seen.count(7), 0u);
  // The set is ordered, so its first element is the smallest index; this rules out a negative one.
  EXPECT_GE(*seen.begin(), 0);
  EXPECT_GT(seen.size(), 4u) << "the other segments all come up";
}

}  // namespace
