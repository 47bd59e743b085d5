// The settlement: the multiplier under the pointer, the doubled payout with the gear under the
// pointer when the video rewards, the counters and report of a finished level, the rating ask
// every third level, and a screenshot.
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/bingo/BigWinView.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/bingo/PlayFixture.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine::money_literals;

using playtest::PlayTest;
namespace fs = std::filesystem;

// Checks how a pointer x maps to a gear index. The seven spans total 6 * 72 + 82 = 514 units, so
// they run from -257 to 257 and the middle gear covers -41 to 41.
TEST(SettleGauge, TheGearUnderThePointer) {
  // Seven gears side by side from -257, widths 72 except the 82 wide middle one.
  std::array<SettleView::GearSpan, 7> gears{};
  float left = -257;
  for (int i = 0; i < 7; ++i) {
    const float w = i == 3 ? 82.f : 72.f;
    gears[static_cast<size_t>(i)] = {left, w};
    left += w;
  }
  struct Case {
    float x;
    int gear;
  };
  // An edge shared by two gears belongs to the left one: gear 0 ends at -257 + 72 = -185, which
  // still reads 0, while -184.9 reads 1. An x outside the gauge on either side falls back to gear
  // 0, so 257 gives 6 but 257.1 gives 0.
  for (const Case& c : {Case{-257, 0}, Case{-248, 0}, Case{-185, 0}, Case{-184.9f, 1}, Case{-113, 1}, Case{-41, 2},
                        Case{-40.9f, 3}, Case{0, 3}, Case{41, 3}, Case{41.1f, 4}, Case{248, 6}, Case{257, 6},
                        Case{257.1f, 0}, Case{-300, 0}, Case{1000, 0}}) {
    EXPECT_EQ(SettleView::GearIndexAt(c.x, gears), c.gear) << "x = " << c.x;
  }
  EXPECT_EQ(SettleView::GearIndexAt(0, {}), 0) << "no gears read as gear 0";
}

// Of the counts 0 to 10, just 3, 6 and 9 ask. Zero needs its own guard because 0 % 3 is also 0.
TEST(SettleRating, EveryThirdFinishedLevel) {
  for (int pass = 0; pass <= 10; ++pass)
    EXPECT_EQ(SettleView::ShouldAskRating(pass), pass > 0 && pass % 3 == 0) << pass;
}

// The second value of a prize is its amount and the third its kind, which picks the format: kind 3
// is a plain number, kind 1 goes through the coin format and kind 2 through the cash format. The
// doubled text formats twice the amount, so 2 of kind 2 reads as 4 in cash.
TEST(BigWinTexts, PrizeAndDouble) {
  EXPECT_EQ(BigWinView::PrizeTexts({1, 5, 3, "", ""}).reward, "+5");
  EXPECT_EQ(BigWinView::PrizeTexts({1, 5, 3, "", ""}).doubled, "+10");
  EXPECT_EQ(BigWinView::PrizeTexts({1, 5, 1, "", ""}).doubled, Mox::SDK::MoxUnitFormat::ToCoin(10.0, "+"));
  EXPECT_EQ(BigWinView::PrizeTexts({1, 2, 2, "", ""}).doubled,
            Mox::SDK::MoxUnitFormat::ToAuditCash(4_cash, true, "+", ""));
  EXPECT_EQ(BigWinView::PrizeTexts({1, 2, 9, "", ""}).reward, "") << "an unknown kind shows nothing";
}

namespace {

class SettleTest : public PlayTest {
 protected:
  // Plays a level to its settlement (the last ball) and returns the open settlement view.
  SettleView* PlayToSettlement() {
    // A failed assertion inside StartLevel leaves only StartLevel, and the lookup below gives null
    // when the view is not open, so callers assert the returned pointer before using it.
    StartLevel(LevelMode::CardByOne);
    level()->Settle();
    // 0.6 s is 18 frames of 1/30 s, the time the settlement gets to open.
    RunFor(0.6);
    return ViewOf<SettleView>("SettleView");
  }
  // Takes a path relative to the settlement view, so it finds nodes only while that view is in the
  // scene tree.
  engine::SceneObject* Find(const char* path) {
    return engine::SceneObject::FindPath(std::string("GameRoot/GUI/UIRoot/ViewLayer/SettleView/") + path);
  }
};

}  // namespace

TEST_F(SettleTest, OpeningCountsTheLevelAndReportsIt) {
  SettleView* settle = PlayToSettlement();
  ASSERT_NE(settle, nullptr);
  // Both counters start from nothing because the fixture installs an empty preference store for
  // each test.
  EXPECT_EQ(model().finishTimes(), 1);
  EXPECT_EQ(model().passTotal(), 1);
  ASSERT_FALSE(bridge->reports.empty());
  const auto& [id, params] = bridge->reports.back();
  EXPECT_EQ(id, "level");
  EXPECT_EQ(params["LevelStart_number"], model().startTimes());
  EXPECT_EQ(params["LevelComplete_number"], 1);
  const auto config = ConfigManager::Instance().levelReward().GetConfig(1);
  EXPECT_GE(settle->reward(), config.MinReward);
  EXPECT_LE(settle->reward(), config.MaxReward);

  // The labels follow the pointer's gear.
  for (int i = 0; i < 40; ++i) {
    // The expected text is worked out again after each frame, so a label that lags one frame
    // behind a change of gear fails here.
    Step();
    const std::string expected = Mox::SDK::MoxUnitFormat::ToAuditCash(
        settle->reward() * settle->MultipleOf(settle->GetMultiple()), true, "+", "");
    EXPECT_EQ(Find("Panel/Reward")->GetComponent<engine::Label>()->GetText(), expected);
    EXPECT_EQ(Find("Panel/BtnDouble/Multiple")->GetComponent<engine::Label>()->GetText(), expected);
  }
  Screenshot("settlement.png");
}

TEST_F(SettleTest, DoubledPayoutUsesTheGearUnderThePointerWhenTheVideoRewards) {
  SettleView* settle = PlayToSettlement();
  ASSERT_NE(settle, nullptr);
  // Taking the base reward off again gives the balance from before the settlement. With a base of
  // r, the x5 gear must leave 5r above it: r from the opening and 4r from the video.
  const engine::Money before = user().cash() - settle->reward();  // the base reward came with the opening
  settle->handle()->Transform().anchoredPosition.x = -250;        // gear 0 (x2) at the tap
  Find("Panel/BtnDouble")->GetComponent<engine::Button>()->Press();
  ASSERT_EQ(videoScenes, std::vector<std::string>{"通关"});
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("SettleView")) << "nothing happens before the video rewards";

  // No frame runs between placing the pointer and the reward callback, so the gauge cannot move it
  // in between. Paying by the gear at the tap would give x2 instead of x5.
  settle->handle()->Transform().anchoredPosition.x = 0;  // the middle gear (x5) when it rewards
  const engine::Money reward = settle->reward();
  videoReward();
  EXPECT_EQ(settle->curIndex(), 3);
  RunFor(2);
  EXPECT_EQ(user().cash() - before, reward * 5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("SettleView"));
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("LevelView"));
}

// The template is rewritten for each case, so the test works on a temporary copy and leaves the
// shipped resources untouched. The fixture's teardown points the asset root back.
TEST_F(SettleTest, TheGaugePlaysTheMultiplesOfItsTemplateOrKeepsItsOwnWhenTheyAreNotSevenWholeNumbers) {
  // A copy of the resources whose settlement template carries other multiples.
  const fs::path copy = testsupport::MakeTempDir("settle-template");
  fs::copy(fs::path(BINGO_SOURCE_DIR) / "resources", copy, fs::copy_options::recursive);
  const fs::path file = copy / "UI/Level/SettleView.json";
  auto view = nlohmann::ordered_json::parse(std::ifstream(file));
  // Each case holds the list written to the template, the multiples the view must end up with, and
  // the error expected in the log, null when the list is valid. A list of six values or one
  // holding a zero is dropped whole, not patched, in favour of 2, 3, 4, 5, 4, 3, 2.
  const struct {
    const char* multiple;
    std::array<int, 7> played;
    const char* logged;
  } cases[] = {
      {"[3, 3, 3, 9, 3, 3, 3]", {3, 3, 3, 9, 3, 3, 3}, nullptr},
      {"[7, 7, 7, 7, 7, 7]", {2, 3, 4, 5, 4, 3, 2}, "property 'multiple' has 6 values"},
      {"[2, 3, 4, 0, 4, 3, 2]", {2, 3, 4, 5, 4, 3, 2}, "property 'multiple' [3] is 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.multiple);
    view["components"][0]["properties"]["multiple"] = nlohmann::ordered_json::parse(c.multiple);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // view loads it.
    std::ofstream(file) << view.dump(1);
    engine::Assets::SetRoot(copy);
    // Without this, the template parsed for the previous case could be served again.
    engine::Templates::ClearCache();
    // Starts before the view opens, since the errors are logged while its template is applied.
    engine::LogCapture log;
    SettleView* settle = PlayToSettlement();
    ASSERT_NE(settle, nullptr) << "a wrong list does not keep the view from opening";
    EXPECT_EQ(settle->multiple, c.played);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("UI/Level/SettleView.json:View: ") + c.logged))
          << "the line names the template's file and node";
    }
    // The middle gear pays its multiple (the base reward came with the opening).
    const engine::Money before = user().cash() - settle->reward();
    const engine::Money reward = settle->reward();
    settle->handle()->Transform().anchoredPosition.x = 0;
    // Cleared so that the assertion below proves this case asked for a video, not that an earlier
    // callback is still stored.
    videoReward = nullptr;
    settle->OnClickDoubleReceive();
    ASSERT_TRUE(videoReward);
    videoReward();
    RunFor(2);
    EXPECT_EQ(user().cash() - before, reward * c.played[3]);
  }
  // The error code overload keeps a failed clean-up from throwing.
  std::error_code ec;
  fs::remove_all(copy, ec);
}

TEST_F(SettleTest, TheBaseRewardIsCreditedAsTheLevelEndsAndTheClaimPaysNothingMore) {
  const engine::Money before = user().cash();  // no cell is tapped on the way
  SettleView* settle = PlayToSettlement();
  ASSERT_NE(settle, nullptr);
  const engine::Money reward = settle->reward();
  ASSERT_GT(reward, 0_cash);
  EXPECT_EQ(user().cash() - before, reward) << "won with the level: a kill before the tap keeps it";
  Find("Panel/BtnReceive")->GetComponent<engine::Button>()->Press();
  // The second press comes with no frame in between, so the view has had no time to close and must
  // itself keep the claim from paying again.
  Find("Panel/BtnReceive")->GetComponent<engine::Button>()->Press();
  RunFor(2);
  EXPECT_EQ(user().cash() - before, reward) << "paid once: the claim only shows it";
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("LevelView"));
}

// The fixture's counter is never reset, so the list holds running totals: it rises after levels 3
// and 6 and stays level in between.
TEST_F(SettleTest, EveryThirdLevelAsksForARating) {
  std::vector<int> asks;
  for (int level = 1; level <= 6; ++level) {
    SettleView* settle = PlayToSettlement();
    ASSERT_NE(settle, nullptr);
    settle->OnClickReceive();
    RunFor(2);
    asks.push_back(ratingAsks);
  }
  EXPECT_EQ(asks, (std::vector<int>{0, 0, 1, 1, 1, 2}));
}

TEST_F(SettleTest, TurntablePrizePaysPlainlyOrDoubledOnceAndLetsTheLevelGoOn) {
  StartLevel(LevelMode::CardByOne);
  struct Case {
    bool doubled;
    int32_t type;
    int32_t reward;
  };
  // Kind 1 pays coins, 2 cash and 3 tickets. For example, 300 of kind 1 doubled adds 600 coins,
  // and the other two balances must not move.
  for (const Case& c : {Case{false, 1, 300}, Case{true, 1, 300}, Case{true, 3, 2}, Case{false, 2, 1}}) {
    SCOPED_TRACE(fmt::format("type {} doubled {}", c.type, c.doubled));
    Mox::UIManager::Instance().Show("BigWinView");
    RunFor(0.5);
    auto* win = ViewOf<BigWinView>("BigWinView");
    ASSERT_NE(win, nullptr);
    win->SetParams({1, c.reward, c.type, "Ic_coin_b", "Ic_coin_b"});
    // Balances are read again for each case, because the prizes add up within one running level.
    const int coins = user().coin(), tickets = user().ticket();
    const engine::Money cash = user().cash();
    if (c.doubled) {
      videoReward = nullptr;
      win->OnClickDouble();
      ASSERT_TRUE(videoReward);
      videoReward();
      videoReward();  // a second answer pays nothing more
    } else {
      win->OnClickClose();
    }
    RunFor(2);
    const int factor = c.doubled ? 2 : 1;
    EXPECT_EQ(user().coin() - coins, c.type == 1 ? c.reward * factor : 0);
    EXPECT_EQ(user().ticket() - tickets, c.type == 3 ? c.reward * factor : 0);
    EXPECT_EQ(user().cash() - cash, engine::Money::Whole(c.type == 2 ? c.reward * factor : 0));
    EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("BigWinView"));
    EXPECT_EQ(level()->state(), LevelCtrl::LevelState::Running) << "unfinished cards: the level goes on";
  }
}

// Covers the three ways a video can end without paying. Only the end callback is called, never the
// reward one, and the button must work again afterwards.
TEST_F(SettleTest, ADoublingVideoThatDoesNotPayPaysNothingAndTheNextTapAsksAgain) {
  using End = Mox::SDK::RewardVideoEnd;
  SettleView* settle = PlayToSettlement();
  ASSERT_NE(settle, nullptr);
  const engine::Money before = user().cash();
  engine::Button* button = Find("Panel/BtnDouble")->GetComponent<engine::Button>();
  size_t asked = 0;
  for (const End end : {End::NotRewarded, End::Failed, End::NoneReady}) {
    SCOPED_TRACE(static_cast<int>(end));
    button->Press();
    RunFor(0.3);
    // This press must be ignored: the count of requests goes up by one per round, not two.
    button->Press();  // while the video is on
    ASSERT_EQ(videoScenes.size(), ++asked) << "one video per tap that finds none on its way";
    ASSERT_TRUE(videoEnd);
    videoEnd(end);
    RunFor(0.6);
    EXPECT_EQ(user().cash(), before) << "nothing without the reward";
    EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("SettleView"));
  }
  button->Press();
  ASSERT_EQ(videoScenes.size(), ++asked) << "the next tap asks again";
  const engine::Money reward = settle->reward();
  // Read right before the reward with no frame in between, so it is the gear the payout uses.
  const int multiple = settle->MultipleOf(settle->GetMultiple());
  videoReward();
  videoEnd(End::Rewarded);
  RunFor(2);
  // Here the starting balance already holds the base reward, so a x4 gear adds three times the
  // reward, not four.
  EXPECT_EQ(user().cash() - before, reward * (multiple - 1)) << "the video adds what its multiple brings";
}
