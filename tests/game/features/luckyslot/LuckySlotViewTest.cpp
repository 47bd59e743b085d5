// The lucky slot: its tables checked at load, the reels built from them, a spin paid by one
// video (none without it) that stops each reel on one of its first four symbols, counts one
// SlotGame step, and hands the results to the reward view, which pays them once as it closes.
#include "engine/anim/Armature.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/widgets/ScrollMachine.h"
#include "game/common/config/LuckySlotConfig.h"
#include "game/features/luckyslot/LuckySlotView.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/features/RewardGamesFixture.h"

#include <set>

using namespace engine::money_literals;

namespace {

using nlohmann::ordered_json;
// The table tests feed hand-built JSON to SlotConfig::Parse, while the view tests run on the
// tables the game itself has loaded. A spin passes through fixed stages: the tap records a video,
// the test answers it, the view picks result, the reels scroll to it, resultItem takes the
// amounts, and SlotRewardView receives them and pays on closing. Results are random, so the checks
// look up the drawn ids in the tables instead of expecting certain symbols. The waits are chosen
// to fall between these stages and depend on their lengths.
constexpr int kSlotGame = 1;

// Builds the table in the shape Parse reads, with ids from 1. The row {1, 2, 3, 1, 2} as first
// reel becomes "1": Key 1, Item1 1, Item2 2, Item3 3, Item4 1, Item5 2. The ordered JSON type
// keeps the reels in the order given.
ordered_json Reels(const std::vector<std::array<int, 5>>& reels) {
  ordered_json out = ordered_json::object();
  for (size_t i = 0; i < reels.size(); ++i) {
    ordered_json row = {{"Key", i + 1}};
    for (int k = 0; k < 5; ++k) row["Item" + std::to_string(k + 1)] = reels[i][static_cast<size_t>(k)];
    out[std::to_string(i + 1)] = row;
  }
  return out;
}
// A valid set with one reward of each type. Cash has a range to draw from, where coin and ticket
// have a fixed Reward. The tests spoil a single value in a copy of it.
ordered_json SlotRewards() {
  return ordered_json::parse(R"({
    "1": {"Key": 1, "Reward": 100, "RewardType": 1, "Icon": "Ic_coin_b", "AuditIcon": "Ic_coin_b"},
    "2": {"Key": 2, "MinReward": 0.5, "MaxReward": 2, "RewardType": 2, "Icon": "Ic_cash_b", "AuditIcon": "Ic_diamond_b"},
    "3": {"Key": 3, "Reward": 2, "RewardType": 3, "Icon": "Ic_ticket_b", "AuditIcon": "Ic_ticket_b"}})");
}

class LuckSlotViewTest : public rewardtest::RewardGamesTest {
 protected:
  void SetUp() override {
    RewardGamesTest::SetUp();
    if (HasFatalFailure()) return;
    StartRewardGames();
  }
  // Opens the machine and waits until its spin button shows.
  LuckSlotView* OpenSlot() {
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    // Callers therefore test for null themselves.
    auto* view = Open<LuckSlotView>("LuckSlotView");
    EXPECT_NE(view, nullptr);
    if (view) RunFrames(0.5);
    return view;
  }
  // Only asks for the video; the reels start once a test answers it. Without the wait a following
  // tap could be swallowed by the button, and the view's own guard would go untested.
  void Spin(LuckSlotView* view) {
    Tap(view, "Panel/BtnSpin");
    RunFrames(0.5);  // past the button's own block
  }
  const SlotConfig& Tables() const { return ConfigManager::Instance().slot(); }
};

// ---- tables ---------------------------------------------------------------------------------

TEST_F(LuckSlotViewTest, BrokenTablesAreRefusedNamingTableAndRow) {
  struct Case {
    const char* what;
    ordered_json reels;
    ordered_json rewards;
    const char* logged;
  };
  ordered_json badCash = SlotRewards();
  // Puts the top of the range below its bottom of 0.5.
  badCash["2"]["MaxReward"] = 0.1;
  ordered_json misnamed = SlotRewards();
  // The row stays under "3" but calls itself 4.
  misnamed["3"]["Key"] = 4;
  ordered_json freeCoin = SlotRewards();
  freeCoin["1"]["Reward"] = 0;
  // Each case holds one fault, so the logged text can be tied to it. The text has to name the
  // wrong value or rule, not merely report a failure.
  const Case cases[] = {
      {"two reels for a three-reel machine", Reels({{1, 2, 3, 1, 2}, {1, 2, 3, 1, 2}}), SlotRewards(), "3 reels"},
      {"a symbol that is no reward", Reels({{1, 2, 3, 1, 2}, {1, 2, 9, 1, 2}, {1, 2, 3, 1, 2}}), SlotRewards(),
       "symbol 9"},
      {"an empty cash range", Reels({{1, 2, 3, 1, 2}, {1, 2, 3, 1, 2}, {1, 2, 3, 1, 2}}), badCash, "cash range"},
      {"a reward under another's id", Reels({{1, 2, 3, 1, 2}, {1, 2, 3, 1, 2}, {1, 2, 3, 1, 2}}), misnamed, "Key 4"},
      {"a coin symbol that pays nothing", Reels({{1, 2, 3, 1, 2}, {1, 2, 3, 1, 2}, {1, 2, 3, 1, 2}}), freeCoin,
       "Reward 0"},
  };
  for (const Case& c : cases) {
    // Cleared so that a message from the case before cannot satisfy this one.
    log.Clear();
    EXPECT_FALSE(SlotConfig::Parse(c.reels, c.rewards).has_value()) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.what;
  }
  // The same helpers with sound values must parse, which shows that the refusals above come from
  // the spoiled fields. An unknown id then gives null, so callers of getReward have to expect it.
  auto good = SlotConfig::Parse(Reels({{1, 2, 3, 1, 2}, {3, 1, 2, 3, 1}, {2, 3, 1, 2, 3}}), SlotRewards());
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->getReward(2)->RewardType, 2);
  EXPECT_EQ(good->getReward(7), nullptr);
}

// ---- the machine ----------------------------------------------------------------------------

TEST_F(LuckSlotViewTest, OpensWithReelsOfTheTablesSymbolsAndShowsSpinOnceOpen) {
  // Opened directly, because OpenSlot waits half a second and would miss the time when the button
  // is hidden.
  auto* view = Open<LuckSlotView>("LuckSlotView");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->btnSpin.Get()->ActiveSelf()) << "hidden while the machine opens";
  RunFrames(0.5);
  EXPECT_TRUE(view->btnSpin.Get()->ActiveSelf());
  EXPECT_EQ(view->armature.Get()->LastAnimationName(), "idle");
  ASSERT_EQ(view->matchs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    Mox::ScrollMachine* reel = view->matchs[i].Get();
    const auto symbols = Tables().configs[i].Items();
    ASSERT_EQ(reel->itemCount, 5);
    for (size_t k = 0; k < 5; ++k)
      EXPECT_EQ(reel->machineItemList[k]->Sprite(), "Atlas/CommonUI#" + Tables().getReward(symbols[k])->Icon);
  }
  EXPECT_EQ(feature->pages, std::vector<std::string>{"老虎机界面"});
}

TEST_F(LuckSlotViewTest, InAuditModeTheReelsShowTheAuditIcons) {
  // Has to be set before the machine opens, since the reels get their icons while it does.
  bridge->organic = true;
  LuckSlotView* view = OpenSlot();
  ASSERT_NE(view, nullptr);
  for (size_t i = 0; i < 3; ++i) {
    const auto symbols = Tables().configs[i].Items();
    for (size_t k = 0; k < 5; ++k)
      EXPECT_EQ(view->matchs[i].Get()->machineItemList[k]->Sprite(),
                "Atlas/CommonUI#" + Tables().getReward(symbols[k])->AuditIcon);
  }
}

TEST_F(LuckSlotViewTest, ASpinPaidByOneVideoStopsEveryReelOnItsResultAndCountsOnce) {
  LuckSlotView* view = OpenSlot();
  ASSERT_NE(view, nullptr);
  Spin(view);
  ASSERT_EQ(feature->videos.size(), 1u);
  EXPECT_FALSE(view->isSpining) << "no spin before the video pays";
  // Spin has already waited out the button's block, so only the pending video can stop this tap.
  Tap(view, "Panel/BtnSpin");
  RunFrames(0.5);
  EXPECT_EQ(feature->videos.size(), 1u) << "a tap while the video is on its way asks for no second one";

  // Copied before the list is cleared, so the same callback can be called twice. The second call
  // must neither start another spin nor count another step.
  auto paid = feature->videos.front();
  feature->videos.clear();
  paid("AdReward");
  paid("AdReward");  // a second payment of the same video
  EXPECT_TRUE(view->isSpining);
  EXPECT_EQ(Completions(kSlotGame), 1);
  // The results are already fixed when the video pays, before a reel has moved; the scrolling only
  // leads to them.
  ASSERT_EQ(view->result.size(), 3u);
  for (size_t a = 0; a < 3; ++a) {
    const auto symbols = Tables().configs[a].Items();
    // This compares symbols, not positions. In a reel 1, 2, 3, 1, 2 the last symbol also stands
    // second, so drawing a 2 is still valid. The position itself is checked by the StopIndex test.
    EXPECT_NE(std::find(symbols.begin(), symbols.begin() + 4, view->result[a]), symbols.begin() + 4) << a;
  }
  Tap(view, "Panel/BtnClose");
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("LuckSlotView")) << "close is ignored during a spin";

  // The reels rest at about 3 s and the results stay for another second. At 3.5 s the amounts are
  // filled in but the reward view is not open yet; the further 1.5 s below goes past its opening.
  RunFrames(3.5);  // the last reel starts at 0.5 s and scrolls 2.5 s
  ASSERT_EQ(view->resultItem.size(), 3u);
  for (size_t a = 0; a < 3; ++a) {
    Mox::ScrollMachine* reel = view->matchs[a].Get();
    EXPECT_NEAR(reel->GetAwardItem()->Owner()->Transform().anchoredPosition.y, 0, 0.5f) << "on the window line";
    EXPECT_EQ(reel->GetAwardItem()->Sprite(), view->getIcon(view->result[a]));
    EXPECT_EQ(view->resultItem[a].id, view->result[a]);
    const SlotRewardItem* cfg = Tables().getReward(view->result[a]);
    const std::string shown = view->lblRewards[a].Get()->GetText();
    // Only cash draws an amount, and the label must show that very amount. Coins and tickets leave
    // reward at zero and show the fixed number from the table.
    if (cfg->RewardType == 2) {
      EXPECT_GE(view->resultItem[a].reward, cfg->MinReward);
      EXPECT_LE(view->resultItem[a].reward, cfg->MaxReward);
      EXPECT_EQ(shown, Mox::SDK::MoxUnitFormat::ToAuditCash(view->resultItem[a].reward, true, "", ""));
    } else {
      EXPECT_EQ(view->resultItem[a].reward, 0_cash);
      EXPECT_EQ(shown, std::to_string(cfg->Reward));
    }
  }
  EXPECT_EQ(Mox::UIManager::Instance().GetView("SlotRewardView"), nullptr) << "the results show for a second";
  RunFrames(1.5);
  auto* reward = dynamic_cast<SlotRewardView*>(Mox::UIManager::Instance().GetView("SlotRewardView"));
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(view->isSpining);
  ASSERT_EQ(reward->result.size(), 3u);
  for (size_t a = 0; a < 3; ++a) {
    // The reward view must get the same results and texts the machine showed, with nothing drawn
    // again.
    EXPECT_EQ(reward->result[a].id, view->resultItem[a].id);
    EXPECT_EQ(reward->titles[a].Get()->GetText(), view->lblRewards[a].Get()->GetText());
    EXPECT_FLOAT_EQ(reward->icons[a].Get()->Owner()->Transform().scale.x, SlotRewardView::kIconScale);
  }
  EXPECT_EQ(Completions(kSlotGame), 1);
}

TEST_F(LuckSlotViewTest, TheRewardViewPaysEveryResultOnceAsItCloses) {
  // Starting from zero, each balance afterwards equals what was paid.
  user().SetCoin(0);
  user().SetCash(0_cash);
  user().SetTicket(0);
  LuckSlotView* slot = OpenSlot();
  ASSERT_NE(slot, nullptr);
  // One coin, one cash and one ticket result.
  const std::vector<SlotResult> results = {{1, 0_cash}, {2, 1.25_cash}, {3, 0_cash}};
  Mox::UIManager::Instance().Show<SlotRewardView>("SlotRewardView", [&](SlotRewardView* v) { v->SetParams(results); });
  RunFrames(0.5);
  auto* view = dynamic_cast<SlotRewardView*>(Mox::UIManager::Instance().GetView("SlotRewardView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->titles[1].Get()->GetText(), Mox::SDK::MoxUnitFormat::ToAuditCash(1.25_cash, true, "", ""));
  EXPECT_EQ(user().ticket(), 0) << "nothing before the view closes";
  Tap(view, "Panel/BtnClose");
  // Called directly, so it does not depend on the button letting a second tap through.
  view->OnClickClose();  // a second close while the first one's flights are out
  // Read from the loaded tables, so the test still holds when those amounts are changed.
  const int coins = Tables().getReward(1)->Reward, tickets = Tables().getReward(3)->Reward;
  EXPECT_EQ(user().ticket(), tickets) << "everything is credited as the view closes";
  EXPECT_EQ(user().coin(), coins);
  EXPECT_EQ(user().cash(), 1.25_cash) << "cash pays the drawn amount that was shown";
  RunFrames(1.5);
  EXPECT_EQ(user().coin(), coins) << "the flights add nothing";
  EXPECT_EQ(user().cash(), 1.25_cash);
  EXPECT_EQ(user().ticket(), tickets);
  // A third close, this time through the manager, must not pay again either.
  Mox::UIManager::Instance().Close("SlotRewardView");
  RunFrames(0.5);
  EXPECT_EQ(user().ticket(), tickets) << "once";
  const auto closeClick = std::make_pair(std::string("奖励界面"), std::string("奖励界面_关闭按钮"));
  // The second close must not report a click either, so the pair appears exactly once.
  EXPECT_EQ(std::count(bridge->clicks.begin(), bridge->clicks.end(), closeClick), 1);
}

TEST_F(LuckSlotViewTest, AVideoThatDoesNotPayGivesNoSpin) {
  LuckSlotView* view = OpenSlot();
  ASSERT_NE(view, nullptr);
  Spin(view);
  feature->AnswerVideo("AdHidden");
  // Longer than the 3 s a full spin takes, so a spin started by mistake would have left its traces
  // by now.
  RunFrames(4);
  EXPECT_FALSE(view->isSpining);
  EXPECT_TRUE(view->result.empty());
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(Mox::UIManager::Instance().GetView("SlotRewardView"), nullptr);
  Spin(view);
  EXPECT_EQ(feature->videos.size(), 1u) << "the next tap asks again";
}

TEST_F(LuckSlotViewTest, ClosingTheIdleMachineAsksForItsInterstitial) {
  LuckSlotView* view = OpenSlot();
  ASSERT_NE(view, nullptr);
  Tap(view, "Panel/BtnClose");
  RunFrames(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("LuckSlotView"));
  EXPECT_EQ(bridge->interstitialScenes, std::vector<std::string>{"老虎机奖励弹窗"});
}

TEST_F(LuckSlotViewTest, AStopIsNeverAReelsLastSymbol) {
  std::set<int> seen;
  // A fixed seed makes the draws the same on every run.
  engine::Random::Shared().Seed(7);
  for (int i = 0; i < 400; ++i) seen.insert(LuckSlotView::StopIndex(5));
  // Equality checks both sides: index 4, the last of five, must not come up, and each of the first
  // four must. With about 100 draws for each index, a missing one would mean a wrong range and not
  // bad luck.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
