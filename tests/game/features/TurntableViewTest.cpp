// The prize wheel: one segment per table row with its prize, a spin by itself that never
// stops on the table's last segment and stops with the winning segment under the pointer,
// the win lit and handed unchanged to the reward view, which the wheel makes way for.
#include "engine/core/Random.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/widgets/SpinWheelComponent.h"
#include "game/bingo/config/ConfigManager.h"
#include "game/features/TurntableItem.h"
#include "game/features/TurntableReward.h"
#include "game/features/TurntableView.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/features/FeatureFixture.h"

#include <cmath>
#include <set>

namespace {

// The reward view as the wheel sees it: it takes the won record.
class PrizeProbe : public Mox::BaseUI, public TurntableRewardReceiver {
 public:
  // Keeps every record it is given, so a prize handed over twice would show as two entries.
  void SetParams(const TruntableConfig::TruntableItemStruct& won) override { received.push_back(won); }
  std::vector<TruntableConfig::TruntableItemStruct> received;
};

class TurntableViewTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    // The type must be registered before the template below is built, since the template names it.
    engine::ComponentRegistry::Global().Register<PrizeProbe>("PrizeProbe");
    // Puts the probe in the reward view's place under the same name, so the wheel opens it as it
    // would the real one.
    WriteResource("UI/BigWinView.json", R"({"template": "Mox/ViewRoot", "components": [{"type": "PrizeProbe"}]})");
    StartGame();
  }
  // Opens the wheel and runs frames until it has stopped.
  TurntableView* SpinToTheEnd() {
    auto* view = Open<TurntableView>("TurntableView");
    EXPECT_NE(view, nullptr);
    // A fatal assertion can't be used in a function that returns a value, so callers check for
    // null.
    if (!view) return nullptr;
    // At most 900 steps of 1/30 s, or 30 s, so a wheel that never stops fails instead of hanging.
    for (int i = 0; i < 30 * 30 && view->spinWheel()->IsWheelSpinning(); ++i) Step(1.0 / 30);
    EXPECT_FALSE(view->spinWheel()->IsWheelSpinning());
    return view;
  }
  // The segment's angle on screen (its own turn plus the wheel's), in (-180, 180].
  static float ScreenAngle(const engine::SceneObject* segment) {
    float a = 0;
    // Rotations add up along the parents, so the wheel's turn is included whichever ancestor
    // carries it.
    for (const engine::SceneObject* o = segment; o; o = o->Parent()) a += o->Transform().rotation;
    // The remainder keeps its sign and lies within a turn either way, so one correction is enough:
    // 560 becomes 200 and then -160, and -180 becomes 180.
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
  ASSERT_EQ(view->items().size(), rows.size());
  ASSERT_EQ(view->spinWheel()->items().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    TurntableItem* item = view->items()[i].Get();
    // Reward type 2 is written as cash by the unit formatter; the others show the plain number, so
    // a reward of 50 reads x50.
    const std::string want = rows[i].RewardType == 2
                                 ? Mox::SDK::MoxUnitFormat::ToAuditCash(rows[i].Reward, true, "", "x")
                                 : fmt::format("x{}", rows[i].Reward);
    EXPECT_EQ(item->lblCount()->GetText(), want) << i;
    EXPECT_EQ(item->icon()->sprite, "Atlas/CommonUI#" + rows[i].Icon);
    EXPECT_FLOAT_EQ(item->icon()->Owner()->Transform().scale.x, TurntableItem::kIconScale);
    // No segment is lit while the wheel still turns.
    EXPECT_FALSE(item->select()->ActiveSelf());
  }
  EXPECT_EQ(Plays(TurntableView::kSpinSound), 1);
  EXPECT_TRUE(view->spinWheel()->IsWheelSpinning()) << "it spins by itself";
}

TEST_F(TurntableViewTest, InAuditModeSegmentsShowTheirAuditIcons) {
  // Set before opening, because the segments choose their icons as the view is built.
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
  // Guards the casts to an unsigned index below.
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

  // The two waits of 1.5 s fall on either side of the 2 s delay: nothing at 1.5 s, the reward view
  // by 3 s.
  RunFrames(1.5);
  EXPECT_EQ(Mox::UIManager::Instance().GetView("BigWinView"), nullptr) << "the reward view waits 2 s";
  RunFrames(1.5);
  auto* probe = dynamic_cast<PrizeProbe*>(Mox::UIManager::Instance().GetView("BigWinView"));
  ASSERT_NE(probe, nullptr);
  ASSERT_EQ(probe->received.size(), 1u);
  // The segments follow the table's order, so the winning index also finds the row.
  const auto& row = ConfigManager::Instance().truntable().configs[static_cast<size_t>(won)];
  EXPECT_EQ(probe->received[0].Key, row.Key);
  EXPECT_EQ(probe->received[0].Reward, row.Reward);
  EXPECT_EQ(probe->received[0].RewardType, row.RewardType);
  RunFrames(1);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("TurntableView")) << "the wheel closes once the reward view opened";
}

TEST_F(TurntableViewTest, AnEightSegmentWheelNeverStopsOnItsEighth) {
  // The seeds and the index 7 below rest on a table of eight rows.
  ASSERT_EQ(ConfigManager::Instance().truntable().configs.size(), 8u);
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // Seeded before opening, since the winner is drawn as the wheel starts; fixed seeds make the
    // 40 draws the same on every run.
    engine::Random::Shared().Seed(seed);
    auto* view = Open<TurntableView>("TurntableView");
    ASSERT_NE(view, nullptr);
    // The winner is known while the wheel still turns, so there is no need to wait for it to stop.
    seen.insert(view->rewardIndex());
    Mox::UIManager::Instance().DoClose("TurntableView");
    Step();
  }
  EXPECT_EQ(seen.count(7), 0u);
  // The set is sorted, so its first entry is the smallest index and rules out a negative one.
  EXPECT_GE(*seen.begin(), 0);
  EXPECT_GT(seen.size(), 4u) << "the other segments all come up";
}

}  // namespace
