// The daily sign-in: the day index counts local calendar dates from the first launch (a
// daylight-saving change never moves it, a run keeps the day it started on), the calendar
// opens by itself once per run while today is unclaimed, the cards show claimed, missed,
// today's and future days, a make-up pays only through the rewarded video, and no day is ever
// paid twice. Also the table's checks.
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/mainview/MainView.h"
#include "game/features/signin/SigninItem.h"
#include "game/features/signin/SigninRewardItem.h"
#include "game/features/signin/SigninView.h"
#include "tests/game/features/DailyFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using State = SigninItem::State;

class SigninTest : public dailytest::DailyTest {
 protected:
  SigninView* OpenCalendar() { return Open<SigninView>("SigninView"); }
  SigninItem* Card(SigninView* view, int day) {
    engine::SceneObject* o = view ? view->Owner()->Find("Panel/Container/Day" + std::to_string(day)) : nullptr;
    return o ? o->GetComponent<SigninItem>() : nullptr;
  }
  std::vector<State> States(SigninView* view) {
    std::vector<State> out;
    for (auto& h : view->items())
      if (SigninItem* item = h.Get(); item && item->Owner()->ActiveSelf()) out.push_back(item->state());
    return out;
  }
  // The main view, opened as the launch does (its first showing runs the sign-in check).
  void OpenMain() {
    Mox::UIManager::Instance().Show("MainView");
    RunFrames(0.6);
  }
};

TEST_F(SigninTest, FirstLaunchIsDayZeroAndTheCalendarOpensOnceByItself) {
  engine::LogCapture log;
  StartDaily();
  EXPECT_TRUE(log.Contains("----- 应该签到天数: 0"));
  OpenMain();
  ASSERT_TRUE(Mox::UIManager::Instance().IsOpen("SigninView"));
  SigninView* view = dynamic_cast<SigninView*>(Mox::UIManager::Instance().GetView("SigninView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(States(view), (std::vector<State>{State::Today, State::Future, State::Future, State::Future, State::Future,
                                              State::Future, State::Future}));

  // Day 1 pays 500 coins; the balance has them as soon as the claim is stored.
  const int coins = user().coin();
  Tap(view, "Panel/Container/Day1/BtnSignin");
  EXPECT_EQ(Card(view, 1)->state(), State::Claimed);
  EXPECT_EQ(user().coin(), coins + 500) << "credited with the claim, before the flight lands";
  RunFrames(2);
  EXPECT_EQ(user().coin(), coins + 500) << "the flight only shows it";
  EXPECT_EQ(signin().model().data->record, std::vector<int>{0});

  // A second tap on the claimed card pays nothing.
  Tap(view, "Panel/Container/Day1/BtnSignin");
  Card(view, 1)->ReceiveReward();
  EXPECT_EQ(user().coin(), coins + 500);

  // Closed and shown again in the same run: the calendar doesn't open by itself again.
  view->OnClickClose();
  RunFrames(0.6);
  signin().checkShowSignin();
  RunFrames(0.6);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("SigninView"));
}

TEST_F(SigninTest, AClaimedTodayKeepsTheCalendarShutOnTheNextLaunch) {
  StartControllersOnly();
  ASSERT_TRUE(signin().model().Signin(0));
  RelaunchControllers();
  StartUi();
  OpenMain();
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("SigninView"));
}

TEST_F(SigninTest, OnDayThreeWithDayTwoMissedTheMakeUpPaysOnlyThroughTheVideo) {
  StartControllersOnly();
  ASSERT_TRUE(signin().model().Signin(0));
  nowMs = NoonOfDay(2);
  RelaunchControllers();
  StartUi();
  EXPECT_EQ(signin().model().getSigninDay(), 2);
  SigninView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(States(view), (std::vector<State>{State::Claimed, State::Missed, State::Today, State::Future, State::Future,
                                              State::Future, State::Future}));
  SigninItem* missed = Card(view, 2);
  EXPECT_TRUE(missed->Owner()->Find("PnlRetroactive")->ActiveSelf());
  EXPECT_FALSE(missed->Owner()->Find("PnlFinsh")->ActiveSelf());
  EXPECT_FALSE(missed->btnSignin()->interactable) << "a missed day is not claimed with one tap";
  EXPECT_TRUE(Card(view, 3)->btnSignin()->interactable);
  EXPECT_TRUE(Card(view, 1)->Owner()->Find("PnlFinsh")->ActiveSelf());

  // Day 2 pays 3 tickets. A video that doesn't pay claims nothing.
  const int tickets = user().ticket();
  Tap(view, "Panel/Container/Day2/PnlRetroactive");
  ASSERT_EQ(feature->videos.size(), 1u);
  feature->AnswerVideo("AdShown");
  feature->AnswerVideo("AdHidden");
  EXPECT_EQ(missed->state(), State::Missed);
  EXPECT_EQ(user().ticket(), tickets);

  // The next video pays; a second answer of the same video pays nothing more.
  RunFrames(0.6);  // past the button's own block
  Tap(view, "Panel/Container/Day2/PnlRetroactive");
  ASSERT_EQ(feature->videos.size(), 1u);
  auto answer = feature->videos.front();
  feature->AnswerVideo("AdReward");
  answer("AdReward");
  EXPECT_EQ(missed->state(), State::Claimed);
  EXPECT_EQ(user().ticket(), tickets + 3);
  EXPECT_EQ(signin().model().data->record, (std::vector<int>{0, 1}));
}

TEST_F(SigninTest, AMakeUpPaidAfterTheCalendarClosedIsStillClaimed) {
  StartControllersOnly();
  nowMs = NoonOfDay(1);
  RelaunchControllers();
  StartUi();
  SigninView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Card(view, 1)->state(), State::Missed);
  const int coins = user().coin();
  Tap(view, "Panel/Container/Day1/PnlRetroactive");
  view->OnClickClose();
  RunFrames(0.6);
  ASSERT_EQ(Mox::UIManager::Instance().GetView("SigninView"), nullptr);
  feature->AnswerVideo("AdReward");
  EXPECT_TRUE(signin().model().isSignin(0));
  EXPECT_EQ(user().coin(), coins + 500);
}

TEST_F(SigninTest, ARunThatCrossesMidnightKeepsItsDay) {
  StartControllersOnly();
  EXPECT_EQ(signin().model().getSigninDay(), 0);
  nowMs = NoonOfDay(1);
  EXPECT_EQ(signin().model().getSigninDay(), 0);
  RelaunchControllers();
  EXPECT_EQ(signin().model().getSigninDay(), 1);
}

class SigninZoneTest : public SigninTest {
 protected:
  void SetUp() override {
    timeZone = "Europe/Berlin";
    SigninTest::SetUp();
  }
};

TEST_F(SigninZoneTest, ADaylightSavingChangeNeverMovesTodaysCard) {
  struct Case {
    const char* name;
    engine::LocalDate start;
    int startHour;
    engine::LocalDate today;
    int todayHour;
    int expected;
  };
  // Berlin: summer time ends on 2026-10-25 (a 25-hour day), begins on 2026-03-29 (23 hours).
  const Case cases[] = {{"over a 25-hour day", {2026, 10, 24}, 12, {2026, 10, 26}, 12, 2},
                        {"late on the long day", {2026, 10, 24}, 0, {2026, 10, 25}, 23, 1},
                        {"over a 23-hour day", {2026, 3, 28}, 23, {2026, 3, 30}, 0, 2},
                        {"the same day", {2026, 10, 25}, 1, {2026, 10, 25}, 23, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SigninModel model;
    model.data->startTime = engine::WallClock::FromLocal(c.start, c.startHour);
    nowMs = engine::WallClock::FromLocal(c.today, c.todayHour);
    EXPECT_EQ(model.getSigninDay(), c.expected);
  }
}

TEST_F(SigninZoneTest, TheCountdownRunsToTheCalendarsMidnight) {
  // 00:30 on the 25-hour day: midnight is 24.5 hours away.
  nowMs = engine::WallClock::FromLocal({2026, 10, 25}, 0, 30);
  StartDaily();
  SigninView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  engine::Label* label = view->Owner()->Find("Panel/Countdown/LblCountdown")->GetComponent<engine::Label>();
  EXPECT_EQ(label->GetText(), "24:30:00");
  nowMs += 90'000;
  RunFrames(1.1);
  EXPECT_EQ(label->GetText(), "24:28:30");
  nowMs = engine::WallClock::FromLocal({2026, 10, 26}, 0, 0) + 1000;  // past midnight: the next day's
  RunFrames(1.1);
  EXPECT_EQ(label->GetText(), "23:59:59");
}

TEST_F(SigninTest, CardsShowTheirRewardsAndStylesFromTheTable) {
  // A smaller calendar than the template: 3 days, one with only its second reward.
  {
    std::ofstream f(Dir() / "Config/SigninConfig.json");
    f << R"({"1": {"Key": 1, "Reward1": 100, "RewardType1": 1, "Reward2": 2, "RewardType2": 3},
             "2": {"Key": 2, "Reward1": 0, "RewardType1": 0, "Reward2": 500, "RewardType2": 1},
             "3": {"Key": 3, "Reward1": 1, "RewardType1": 2}})";
  }
  engine::Services::Current().Drop<ConfigManager>();
  ASSERT_TRUE(ConfigManager::Instance().Initialize());
  StartDaily();
  SigninView* view = OpenCalendar();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->items().size(), 7u);
  for (int day = 4; day <= 7; ++day) EXPECT_FALSE(Card(view, day)->Owner()->ActiveSelf()) << day;

  auto lines = [&](int day) {
    std::vector<SigninRewardItem*> out;
    for (auto& h : Card(view, day)->rewards()) out.push_back(h.Get());
    return out;
  };
  ASSERT_EQ(lines(1).size(), 2u);
  EXPECT_TRUE(lines(1)[0]->light()->ActiveSelf()) << "two rewards: both glow";
  EXPECT_TRUE(lines(1)[1]->light()->ActiveSelf());
  EXPECT_EQ(lines(1)[1]->icon()->sprite, "Atlas/CommonUI#tickets");
  EXPECT_FLOAT_EQ(lines(1)[1]->icon()->Owner()->Transform().scale.x, 0.85f);
  ASSERT_EQ(lines(2).size(), 1u) << "Reward1 0: only the second reward";
  EXPECT_FALSE(lines(2)[0]->light()->ActiveSelf());
  EXPECT_EQ(lines(2)[0]->lblReward()->GetText(), "500");
  EXPECT_EQ(lines(3)[0]->icon()->sprite, "Atlas/CommonUI#Ic_cash_b");

  // Future day 2: its title in the future colours; today's card hides the title.
  SigninItem* future = Card(view, 2);
  EXPECT_EQ(future->bg()->sprite, "Atlas/SigninUI#signin_normal");
  EXPECT_TRUE(future->lblDay()->Owner()->ActiveSelf());
  EXPECT_EQ(future->lblDay()->GetText(), "Day 2");
  EXPECT_FALSE(Card(view, 1)->lblDay()->Owner()->ActiveSelf());
  EXPECT_EQ(Card(view, 1)->bg()->sprite, "Atlas/SigninUI#signin_receive");

  // Claiming day 1 greys its lines and pays both rewards.
  const int coins = user().coin(), tickets = user().ticket();
  Tap(view, "Panel/Container/Day1/BtnSignin");
  EXPECT_EQ(user().coin(), coins + 100);
  EXPECT_EQ(user().ticket(), tickets + 2);
  EXPECT_FLOAT_EQ(lines(1)[0]->icon()->GetAlpha(), 0.5f);
  EXPECT_FALSE(lines(1)[0]->light()->ActiveSelf());
  EXPECT_EQ(Card(view, 1)->bg()->sprite, "Atlas/SigninUI#signin_finish");
}

// ---- the table -------------------------------------------------------------------------------

TEST(SigninConfigTest, BrokenRowsStopTheLoadNamingTableAndRow) {
  struct Case {
    const char* json;
    const char* row;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"1": {"Key": 1, "Reward1": 5, "RewardType1": 4}})", "row \"1\"", "RewardType1 4"},
      {R"({"1": {"Key": 1, "Reward1": 5, "RewardType1": 0}})", "row \"1\"", "RewardType1 0"},
      {R"({"1": {"Key": 1, "Reward1": 0, "RewardType1": 0}})", "row \"1\"", "pays nothing"},
      {R"({"1": {"Key": 1, "Reward1": -5, "RewardType1": 1}})", "row \"1\"", "below 0"},
      {R"({"1": {"Key": 2, "Reward1": 5, "RewardType1": 1}})", "row \"1\"", "Key 2"},
      {R"({"1": {"Key": 1, "Reward1": 5, "RewardType1": 1}, "3": {"Key": 3, "Reward1": 5, "RewardType1": 1}})",
       "row \"2\"", "missing"},
      {R"({})", "Config/SigninConfig", "no day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::LogCapture log;
    EXPECT_FALSE(SigninConfig::Parse(nlohmann::ordered_json::parse(c.json)));
    EXPECT_TRUE(log.Contains("Config/SigninConfig")) << "the line names the table";
    EXPECT_TRUE(log.Contains(c.row));
    EXPECT_TRUE(log.Contains(c.problem));
  }
}

}  // namespace
