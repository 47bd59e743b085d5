// The online box: its tables checked at load, the stage of the day (sticking at the last),
// the daily reset, which rewards a lucky-card game deals, and the box on the main view that
// counts the stage down and opens the lucky cards when the main view is on top.
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/localisation/LanguageManager.h"
#include "game/common/config/OnlineBoxConfig.h"
#include "game/features/mainview/MainView.h"
#include "game/features/onlinebox/OnlineBoxUI.h"
#include "tests/game/features/RewardGamesFixture.h"

#include <map>
#include <set>
#include <tuple>

namespace {

using nlohmann::ordered_json;

// A reward row of the online reward table.
ordered_json Reward(int key, int unlock = 0, int inventory = -1, int type = 1, int amount = 100) {
  // By default a reward is open from the first game (Unlock 0) and can be won without limit
  // (Inventory -1). The tests vary mostly these two, as in Reward(4, 0, 2) for one that can be won
  // twice.
  return {{"Key", key},         {"Reward", amount},    {"Unlock", unlock},         {"Inventory", inventory},
          {"RewardType", type}, {"Icon", "Ic_coin_b"}, {"AuditIcon", "Ic_coin_b"}, {"IconScale", 0.5}};
}
ordered_json Rows(const std::vector<ordered_json>& rows) {
  ordered_json out = ordered_json::object();
  // Rows are named from "1", so the second entry becomes row "2", the name the refusal tests look
  // for in the log.
  for (size_t i = 0; i < rows.size(); ++i) out[std::to_string(i + 1)] = rows[i];
  return out;
}
ordered_json Stages(const std::vector<int>& countdowns) {
  // Each stage's Key equals its row name: Stages({60, 0}) puts the wait of 0 into row "2" with Key
  // 2.
  std::vector<ordered_json> rows;
  for (size_t i = 0; i < countdowns.size(); ++i)
    rows.push_back({{"Key", i + 1}, {"Times", 1}, {"Countdown", countdowns[i]}});
  return Rows(rows);
}
// Four rewards open to a new player are the fewest the load accepts, and since exactly four are
// dealt, no random draw comes into play.
ordered_json FourOpen() { return Rows({Reward(1), Reward(2), Reward(3), Reward(4)}); }

std::vector<int> Keys(const std::vector<OnlineRewardStruct>& rewards) {
  std::vector<int> out;
  for (const auto& r : rewards) out.push_back(r.Key);
  return out;
}

// Shared by the tests of the tables, of the model and, through a derived fixture, of the box on
// the main view. UseTables lets a test replace the shipped tables with small ones whose countdowns
// and rewards it can reckon with.
class OnlineBoxTest : public rewardtest::RewardGamesTest {
 protected:
  // Goes through Parse, so tables the game would refuse at load fail here. Tests that need such
  // tables hand them to box().UseTables themselves. The ASSERT leaves only this helper, not the
  // calling test.
  void UseTables(const ordered_json& stages, const ordered_json& rewards) {
    auto tables = OnlineConfig::Parse(stages, rewards);
    ASSERT_TRUE(tables.has_value());
    box().UseTables(*tables);
  }
};

// ---- tables ---------------------------------------------------------------------------------

TEST_F(OnlineBoxTest, TheShippedTablesLoadAndDealANewPlayerFourCards) {
  ASSERT_TRUE(ConfigManager::Instance().IsInitialized());
  const OnlineConfig& online = ConfigManager::Instance().online();
  ASSERT_FALSE(online.onlines.empty());
  for (size_t i = 0; i < online.onlines.size(); ++i) EXPECT_EQ(online.onlines[i].Key, static_cast<int>(i) + 1);
  StartRewardGames();
  EXPECT_EQ(box().getRewardConfig().size(), 4u);
}

TEST_F(OnlineBoxTest, BrokenTablesAreRefusedNamingTableAndRow) {
  // The last field is a part of the error line that must be logged, enough to tell which row or
  // value was refused.
  struct Case {
    const char* what;
    ordered_json stages;
    ordered_json rewards;
    const char* logged;
  };
  // Leaves rows "1" and "3": the second row is copied to "3" before it is erased. The error is
  // expected to name the absent row "2".
  ordered_json gap = Stages({60, 120});
  gap["3"] = gap["2"];
  gap.erase("2");
  ordered_json badType = FourOpen();
  badType["2"]["RewardType"] = 4;
  ordered_json dupKey = FourOpen();
  // The keys become 1, 2, 1, 4, while the row names stay different.
  dupKey["3"]["Key"] = 1;
  ordered_json noIcon = FourOpen();
  noIcon["1"]["AuditIcon"] = "";
  const Case cases[] = {
      {"no stages", ordered_json::object(), FourOpen(), "no stages"},
      {"a stage of no wait", Stages({60, 0}), FourOpen(), "row \"2\""},
      {"stages with a gap", gap, FourOpen(), "row \"2\""},
      {"an unknown reward type", Stages({60}), badType, "RewardType 4"},
      {"a key used twice", Stages({60}), dupKey, "Key 1"},
      {"a reward without its audit icon", Stages({60}), noIcon, "both icons"},
      {"three rewards for a new player", Stages({60}), Rows({Reward(1), Reward(2), Reward(3), Reward(4, 1)}),
       "3 rewards are open"},
      {"an inventory below -1", Stages({60}), Rows({Reward(1), Reward(2), Reward(3), Reward(4, 0, -2)}),
       "Inventory -2"},
  };
  for (const Case& c : cases) {
    // Several cases expect the same text, row "2", so a line left from the case before would hide
    // a missing one.
    log.Clear();
    EXPECT_FALSE(OnlineConfig::Parse(c.stages, c.rewards).has_value()) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.what;
  }
  // The unbroken tables pass, which shows that each refusal above comes from the one thing
  // changed.
  EXPECT_TRUE(OnlineConfig::Parse(Stages({60}), FourOpen()).has_value());
}

TEST_F(OnlineBoxTest, AnEmptyStageTableStopsTheGameTables) {
  WriteResource("Config/OnlineConfig.json", "{}");
  // Drops the instance that has already loaded its tables, so the next Instance() is a new one and
  // Initialize reads the file just written.
  engine::Services::Current().Drop<ConfigManager>();
  EXPECT_FALSE(ConfigManager::Instance().Initialize());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/OnlineConfig"));
}

// ---- the model ------------------------------------------------------------------------------

TEST_F(OnlineBoxTest, TheStageLookupSticksAtTheLastStage) {
  StartRewardGames();
  UseTables(Stages({60, 120, 300}), FourOpen());
  // gears counts from 0 and is held within the table. With three stages, 3 and 5 both give the
  // last stage of 300 s, and -4 gives the first of 60 s.
  const std::map<int, int> stageOfGears = {{0, 60}, {1, 120}, {2, 300}, {3, 300}, {5, 300}, {-4, 60}};
  for (const auto& [gears, countdown] : stageOfGears) {
    box().setGears(gears);
    auto stage = box().getOnlineConfig();
    ASSERT_TRUE(stage.has_value()) << gears;
    EXPECT_EQ(stage->Countdown, countdown) << "gears " << gears;
  }
}

TEST_F(OnlineBoxTest, WithoutStagesTheLookupGivesNoneInsteadOfReadingBeforeTheTable) {
  StartRewardGames();
  // Handed over without Parse, which refuses a table without stages. The lookup has to cope on its
  // own, since there is no last stage to stick at.
  OnlineConfig empty;
  box().UseTables(empty);
  EXPECT_FALSE(box().getOnlineConfig().has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no countdown stages"));
  EXPECT_TRUE(box().getRewardConfig().empty());
}

TEST_F(OnlineBoxTest, TheFirstStartOnANewDayResetsOnlyTheStage) {
  // The border between the days in local time: one millisecond before it counts as yesterday and
  // resets the stage, the instant itself already belongs to today and keeps gears at 3.
  const int64_t midnight = engine::WallClock::LocalMidnightMs(engine::WallClock::NowMs());
  struct Case {
    const char* what;
    int64_t lastTime;
    int gears;  // after the start
  };
  const Case cases[] = {{"last reset yesterday", midnight - 1, 0}, {"last reset today", midnight, 3}};
  for (const Case& c : cases) {
    // Acts as a new run: the old controllers go first, then the record is stored, and the newly
    // registered controller reads it in InitCtrl. Stored any later, the record would not be seen.
    Mox::Ctrls::Reset();
    Store("OnlineBoxModel",
          ordered_json{{"gears", 3}, {"gameTimes", 7}, {"lastTime", c.lastTime}, {"record", {{"2", 1}, {"5", 2}}}}
              .dump());
    Mox::Ctrls::Register<OnlineBoxCtrl>();
    Mox::Ctrls::InitCtrl();
    EXPECT_EQ(box().gears(), c.gears) << c.what;
    EXPECT_EQ(box().gameTimes(), 7) << c.what;
    EXPECT_EQ(box().getReceiveRecord(2), 1) << c.what;
    EXPECT_EQ(box().getReceiveRecord(5), 2) << c.what;
    auto stored = ordered_json::parse(engine::Preferences::GetString("OnlineBoxModel", ""));
    EXPECT_EQ(stored["gears"], c.gears) << c.what << ": the reset is stored at once";
  }
  EXPECT_GE(box().lastTime(), midnight);
}

TEST_F(OnlineBoxTest, ReceiveCountsStartAtZeroAndAreStored) {
  StartRewardGames();
  EXPECT_EQ(box().getReceiveRecord(7), 0);
  box().setReceiveRecord(7);
  box().setReceiveRecord(7);
  EXPECT_EQ(box().getReceiveRecord(7), 2);
  auto stored = ordered_json::parse(engine::Preferences::GetString("OnlineBoxModel", ""));
  // The record is stored as an object, so the reward's number becomes a text key.
  EXPECT_EQ(stored["record"]["7"], 2);
}

TEST_F(OnlineBoxTest, EligibilityFollowsUnlockAndInventory) {
  // 1, 2: always; 3: after 3 games; 4: twice in all; 5: unlimited after 1 game.
  struct Case {
    int gameTimes;
    std::map<int, int> won;
    std::vector<int> dealt;  // in table order (fewer than five eligible)
  };
  const Case table[] = {
      {0, {}, {1, 2, 4}},                    // 3 not before the fourth game, 5 not before the second
      {1, {}, {1, 2, 4, 5}},                 // 5 unlocked by one game
      {2, {{4, 1}}, {1, 2, 4, 5}},           // 4 won once of twice
      {2, {{4, 2}}, {1, 2, 5}},              // 4 won twice: never again
      {3, {{4, 2}, {5, 40}}, {1, 2, 3, 5}},  // 3 unlocked; 5 unlimited however often it was won
  };
  // Each case needs a new controller and no stored record, or the games and wins of the case
  // before would add to its own.
  for (const Case& c : table) {
    Mox::Ctrls::Reset();
    engine::Preferences::DeleteKey("OnlineBoxModel");
    Mox::Ctrls::Register<OnlineBoxCtrl>();
    Mox::Ctrls::InitCtrl();
    // Straight into the model: three rewards open to a new player would be refused at load.
    OnlineConfig tables;
    tables.onlines = {{1, 1, 60}};
    // Each entry is key, unlock and inventory. Only the first has to name the tuple type.
    for (auto [key, unlock, inventory] : {std::tuple{1, 0, -1}, {2, 0, -1}, {3, 3, -1}, {4, 0, 2}, {5, 1, -1}})
      tables.rewards.push_back({key, 100, unlock, inventory, 1, "Ic_coin_b", "Ic_coin_b", 0.5f});
    box().UseTables(tables);
    box().setGameTimes(c.gameTimes);
    for (const auto& [key, times] : c.won)
      for (int i = 0; i < times; ++i) box().setReceiveRecord(key);
    // At most four rewards are eligible in these cases, so nothing is drawn and the order can be
    // compared as well.
    EXPECT_EQ(Keys(box().getRewardConfig()), c.dealt) << "after " << c.gameTimes << " games";
  }
}

TEST_F(OnlineBoxTest, WithFiveOrMoreEligibleFourAreDrawnAndNeverTheFirstEligible) {
  StartRewardGames();
  // Reward 1 is locked, so 2 is the first eligible one.
  UseTables(Stages({60}), Rows({Reward(1, 5), Reward(2), Reward(3), Reward(4), Reward(5), Reward(6), Reward(7)}));
  // Collects the keys over all seeds, to show that the draw leaves out no reward for good besides
  // 1 and 2.
  std::set<int> seen;
  // Fixed seeds make the draws the same on every run. With 1 locked and 2 held back, each deal
  // takes four of the five rewards 3 to 7, so one of them is missing each time and only many deals
  // together show all five.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random::Shared().Seed(seed);
    const std::vector<int> keys = Keys(box().getRewardConfig());
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), 4u) << "four different rewards";
    for (int k : keys) {
      EXPECT_NE(k, 2) << "the first eligible reward stays out";
      EXPECT_NE(k, 1) << "a locked reward stays out";
      seen.insert(k);
    }
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

// ---- the box on the main view ---------------------------------------------------------------

class OnlineBoxUITest : public OnlineBoxTest {
 protected:
  void SetUp() override {
    OnlineBoxTest::SetUp();
    if (HasFatalFailure()) return;
    StartRewardGames();
    // Has to come before the main view opens, so that the box starts its first countdown from the
    // 60 s stage and not from a shipped one.
    UseTables(Stages({60, 120, 300}), FourOpen());
    main = Open<MainView>("MainView");
    ASSERT_NE(main, nullptr);
    ui = main->Owner()->Find("Left/BtnOnlineBox")->GetComponent<OnlineBoxUI>();
    ASSERT_NE(ui, nullptr);
  }
  std::string Time() const { return ui->lblTime.Get()->GetText(); }
  // Looks at the whole chain of parents, so the label also counts as hidden when an object above
  // it is switched off.
  bool TimeShown() const { return ui->lblTime.Get()->Owner()->ActiveInHierarchy(); }
  bool CardsOpen() const { return Mox::UIManager::Instance().IsOpen("LuckCardView"); }
  // The texts of the toasts on screen.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    engine::Canvas* layer = Mox::UIManager::Instance().GetLayer(Mox::LayerType::ToastLayer);
    // No toast layer simply means no toasts.
    if (!layer) return out;
    std::vector<engine::Label*> labels;
    layer->Owner()->GetComponentsInChildren(labels);
    for (engine::Label* label : labels) out.push_back(label->GetText());
    return out;
  }

  MainView* main = nullptr;
  OnlineBoxUI* ui = nullptr;
};

TEST_F(OnlineBoxUITest, CountsTheStageDownThenTurnsReadyAdvancesAndOpensTheCards) {
  EXPECT_EQ(Time(), "01:00");
  EXPECT_EQ(ui->box.Get()->sprite, "Atlas/CommonUI#Ic_giftbox_wait");
  EXPECT_FALSE(ui->btnBox.Get()->interactable);
  // Leaves 39.95 s, which rounds up to 00:40; cutting off the fraction would show 00:39.
  RunFor(20.05);
  EXPECT_EQ(Time(), "00:40") << "the remaining time, rounded up";
  EXPECT_FALSE(ui->isFinsh);
  // Makes 60.05 s in all, just past the first stage of 60 s.
  RunFor(40);
  // The stage advances when the countdown ends, not when the cards are closed.
  EXPECT_EQ(box().gears(), 1);
  EXPECT_EQ(ui->box.Get()->sprite, "Atlas/CommonUI#Ic_giftbox_ready");
  EXPECT_FALSE(TimeShown());
  EXPECT_EQ(Plays(OnlineBoxUI::kReadySound), 1);
  RunFrames(0.5);
  ASSERT_TRUE(CardsOpen()) << "the main view is on top: the cards open at once";
  // The flag marks a finished countdown whose cards have yet to open, so it is cleared once they
  // have.
  EXPECT_FALSE(ui->isFinsh);

  // Closing the cards starts the next stage.
  auto* cards = dynamic_cast<LuckCardView*>(Mox::UIManager::Instance().GetView("LuckCardView"));
  ASSERT_NE(cards, nullptr);
  RunToShuffled(cards);
  Tap(cards, "Panel/BtnClose");
  RunFrames(0.5);
  EXPECT_FALSE(CardsOpen());
  EXPECT_TRUE(TimeShown());
  // gears is 1 by now, which selects the second stage of 120 s.
  EXPECT_EQ(Time(), "02:00");
  EXPECT_EQ(ui->box.Get()->sprite, "Atlas/CommonUI#Ic_giftbox_wait");
}

TEST_F(OnlineBoxUITest, ATapOnTheCountingBoxSaysWhenItOpensOneToastAtATime) {
  RunFor(20.05);
  Tap(main, "Left/BtnOnlineBox");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Your gift opens in 00:40"});
  EXPECT_FALSE(CardsOpen()) << "the tap does not open the cards early";
  // The first toast is still on screen after this pause, so the second tap finds it there.
  RunFrames(0.5);
  Tap(main, "Left/BtnOnlineBox");
  EXPECT_EQ(Toasts().size(), 1u) << "taps while it shows make no pile of toasts";
  RunFrames(3);
  EXPECT_TRUE(Toasts().empty()) << "the toast goes by itself";

  // In the player's language, with the time left then.
  Mox::LanguageManager::Instance().ChangeLanguage("Thai");
  RunFor(10);
  Tap(main, "Left/BtnOnlineBox");
  // The expected time is taken from the label rather than written out, so it does not depend on
  // how far the frames run above moved the countdown.
  EXPECT_EQ(Toasts(), std::vector<std::string>{"ของขวัญจะเปิดในอีก " + Time()}) << "the time the box shows";
  EXPECT_EQ(box().gears(), 0);
  RunFrames(3);

  // A ready box opens the cards; a tap then says nothing.
  RunFor(30);
  // The three RunFor calls alone add up to 20.05 + 10 + 30 = 60.05 s, past the stage of 60 s.
  ASSERT_TRUE(CardsOpen());
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(OnlineBoxUITest, ABoxThatEndsUnderTheShopOpensTheCardsOneAndAHalfSecondsAfterItCloses) {
  Tap(main, "Left/BtnShop");
  RunFrames(0.5);
  ASSERT_TRUE(Mox::UIManager::Instance().IsOpen("ShopView"));
  // The countdown goes on beneath the shop. It ends after 60 s and sets the flag, but the cards
  // have to wait until the main view is on top again.
  RunFor(61);
  EXPECT_TRUE(ui->isFinsh);
  EXPECT_FALSE(CardsOpen()) << "the shop covers the main view";
  Mox::UIManager::Instance().Close("ShopView");
  RunFrames(0.5);  // the shop's close animation, then its close event
  ASSERT_FALSE(Mox::UIManager::Instance().IsOpen("ShopView"));
  RunFrames(1.2);
  EXPECT_FALSE(CardsOpen()) << "not before 1.5 s";
  // Together with the 1.2 s before, at least 1.8 s have gone by since the shop closed, more than
  // the wait of 1.5 s.
  RunFrames(0.6);
  EXPECT_TRUE(CardsOpen());
  // No new countdown ran while the cards were held back, or a further stage could have been
  // counted.
  EXPECT_EQ(box().gears(), 1) << "one stage per countdown";
}

TEST_F(OnlineBoxUITest, TheBoxStopsItsCountdownWhenTheMainViewGoes) {
  // Copied while the box is still there, so the check after the close does not have to go through
  // ui.
  const int id = ui->timerId.Id();
  ASSERT_NE(Mox::ScheduleManager::GetTimer(id), nullptr);
  Mox::UIManager::Instance().DoClose("MainView");
  RunFrames(0.1);
  EXPECT_EQ(Mox::ScheduleManager::GetTimer(id), nullptr);
  // Longer than the first stage of 60 s: a countdown still running would have moved gears to 1.
  RunFor(70);
  EXPECT_EQ(box().gears(), 0);
}

}  // namespace
