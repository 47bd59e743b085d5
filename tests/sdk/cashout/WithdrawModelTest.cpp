// The cash-out rules: starting gears, the condition chain, time limits and refunds across
// restarts, the queue's daily movement and the accelerate steps, the account details, and
// records or tables that don't fit.
#include "engine/core/Log.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKStartup.h"

#include "WithdrawFixture.h"

using namespace engine::money_literals;

using namespace Mox::SDK;
using cashouttest::WithdrawFixture;

namespace {

// The fixture's clock and the model's stored start times count in milliseconds, so an hour is 60 *
// 60 * 1000. Gear and condition limits in the table are whole hours.
constexpr int64_t kHour = 3'600'000;

// It adds nothing to the fixture and only gives these tests a suite name of their own. No run
// exists until a test calls Begin with its own wall time, so Begin has to come before Model(),
// User() or Gear() mean anything. Checks through Gear() see the model's memory, while Stored() and
// StoredGear() parse the saved text, and comparing the two shows whether a change was written.
class WithdrawModelTest : public WithdrawFixture {};

// No call but Begin is made, so whatever is found in the store was put there by the login itself.
// CanWithdraw stays false because no account details have been given yet.
TEST_F(WithdrawModelTest, ANewRecordHasAnEntryPerGearAndIsSavedAtLogin) {
  Begin(Local(2025, 6, 10, 9));
  ASSERT_TRUE(engine::Preferences::HasKey(MoxWithdrawModel::kDataKey));
  const nlohmann::json stored = Stored();
  // These are the ids of the shipped test table. The record keys its gears by the id as text,
  // hence to_string.
  for (int id : {1, 2, 3, 4, 5}) {
    ASSERT_TRUE(stored["gears"].contains(std::to_string(id))) << id;
    EXPECT_EQ(StoredGear(id)["state"], 0);
  }
  EXPECT_EQ(stored["withdrawMode"], 0);
  EXPECT_EQ(stored["spinTime"], 0);
  EXPECT_FALSE(Model().CanWithdraw());
}

// Two numbers decide a start: the balance has to reach the gear's Amount and also cover its Cash,
// and only Cash is taken. Gear 1 has 10 for both, so 25 becomes 15.
TEST_F(WithdrawModelTest, StartingAGearTakesItsCashOnceAndNeverMoreThanTheBalance) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(25_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
  EXPECT_EQ(User().cash(), 15_cash);
  // 15 would still pay for gear 1 again, so it is the gear's state that refuses here and not the
  // balance.
  EXPECT_FALSE(Model().WithdrawGears(1, WithdrawMode::ModeOne)) << "a started gear can't be started again";
  EXPECT_EQ(User().cash(), 15_cash);
  EXPECT_EQ(Stored()["withdrawTimes"], 1);

  // Gear 2 would take only 5 of the 15 held, but its Amount of 20 is the threshold. A refusal must
  // leave the state and the balance as they were.
  EXPECT_FALSE(Model().WithdrawGears(2, WithdrawMode::ModeOne)) << "15 is below the amount 20";
  EXPECT_EQ(Gear(2).state, GearsState::NotUnlock);
  User().SetCash(2_cash);
  EXPECT_FALSE(Model().WithdrawGears(4, WithdrawMode::ModeOne)) << "the amount 1 is held, the cash 3 is not";
  EXPECT_EQ(User().cash(), 2_cash);
  EXPECT_FALSE(Model().WithdrawGears(99, WithdrawMode::ModeOne)) << "no such gear";
  EXPECT_FALSE(Model().WithdrawGears(5, WithdrawMode::None)) << "no payment channel";
  // withdrawTimes counts starts that succeeded: four refusals followed the first start and it is
  // still 1.
  EXPECT_EQ(Stored()["withdrawTimes"], 1);
}

// Pins both comparisons as "at least": gear 3 has Amount 0.1 and Cash 0.1, and a balance of 0.1 is
// enough. Its one condition puts it in ConditionTask and not in the queue, and the channel passed
// in is kept with the gear.
TEST_F(WithdrawModelTest, AGearOfExactlyTheBalanceStarts) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(0.1_cash);
  ASSERT_TRUE(Model().WithdrawGears(3, WithdrawMode::ModeTow));
  EXPECT_EQ(User().cash(), 0.0_cash);
  EXPECT_EQ(Gear(3).state, GearsState::ConditionTask);
  EXPECT_EQ(Gear(3).mode, WithdrawMode::ModeTow);
}

// A balance paid in two prizes of 0.70 and 0.10 holds 0.80 exactly: a 0.80 gear starts and
// leaves nothing (as binary floats the balance was 0.79999... and the gear was refused).
TEST_F(WithdrawModelTest, ABalanceMadeOfSeveralPrizesStartsAGearOfExactlyThatSum) {
  std::string table = cashouttest::kTable;
  const std::string small = R"({"Id": 3, "Amount": 0.1, "Cash": 0.1,)";
  // The replacement below depends on this exact text being in kTable. If the table is ever
  // reformatted the test stops here, since replace with npos as its position would throw.
  // Condition 3 also starts with "Id": 3, but the Amount that follows makes the match the gear's.
  ASSERT_NE(table.find(small), std::string::npos);
  table.replace(table.find(small), small.size(), R"({"Id": 3, "Amount": 0.8, "Cash": 0.8,)");
  Begin(Local(2025, 6, 10, 9), table);
  User().SetCash(0_cash);
  // Adding the prizes one at a time is the point: 0 + 0.7 + 0.1 goes through Money's own addition,
  // where a single 0.8_cash would not test the sum.
  for (engine::Money prize : {0.7_cash, 0.1_cash}) User().SetCash(User().cash() + prize);
  ASSERT_TRUE(Model().WithdrawGears(3, WithdrawMode::ModeOne));
  EXPECT_EQ(User().cash(), 0_cash) << "nothing left over, nothing missing";
  EXPECT_EQ(Gear(3).state, GearsState::ConditionTask);
  // A gear reset gives back exactly what it took.
  Model().ResetGears(3);
  EXPECT_EQ(User().cash(), 0.8_cash);
}

// A gear with an empty condition list goes straight to QueueUp. The ranges [1000, 1001] and [5000,
// 5001] each leave one possible value because the upper end is not drawn, which makes the rankings
// fixed numbers.
TEST_F(WithdrawModelTest, AGearWithoutConditionsQueuesAtOnceFromTheFirstThenTheOtherRange) {
  const int64_t now = Local(2025, 6, 10, 9);
  Begin(now);
  User().SetCash(100_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
  EXPECT_EQ(Gear(1).state, GearsState::QueueUp);
  EXPECT_EQ(Gear(1).ranking, 1000) << "the first gear ever started";
  // The waiting time follows from the ranking by GetRankMinutes: 1000 / 360 is 2 whole days. For
  // gear 5 below, 5000 / 360 is 13.
  EXPECT_EQ(Gear(1).minutes, 2 * 1440);
  // Only a lower bound is checked, as the clock may have moved on from Begin's time by the moment
  // the gear starts.
  EXPECT_GE(Gear(1).startTime, now);
  ASSERT_TRUE(Model().WithdrawGears(5, WithdrawMode::ModeOne));
  EXPECT_EQ(Gear(5).ranking, 5000);
  EXPECT_EQ(Gear(5).minutes, 13 * 1440);
  EXPECT_EQ(StoredGear(5)["ranking"], 5000);
}

// GetRankMinutes is static and needs no run. The pairs sit on both sides of each step: 359 still
// gives 0 and 360 gives a full 1440, so part of a day is dropped and never rounded up.
TEST_F(WithdrawModelTest, RankMinutesCountWholeDaysOf360Places) {
  const std::pair<int, int> cases[] = {{0, 0}, {359, 0}, {360, 1440}, {719, 1440}, {1000, 2880}};
  for (auto [rank, minutes] : cases) EXPECT_EQ(MoxWithdrawModel::GetRankMinutes(rank), minutes) << rank;
}

// Gear 2 lists conditions [1, 2]. conditionsId is the position in that list, starting at 0, and
// condition is the count reached in the current one. The count goes up with each report, but
// moving along the chain takes CheckTaskFinsh and then ChangeNextCondition.
TEST_F(WithdrawModelTest, TheConditionChainCountsOnlyTheCurrentKindAndAnnouncesTheNext) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(20_cash);
  Report(WithdrawTaskType::WatchVideo);  // nothing started yet: counted nowhere
  ASSERT_TRUE(Model().WithdrawGears(2, WithdrawMode::ModeOne));
  Report(WithdrawTaskType::WatchVideo, 2);
  // The bingo game belongs to the second condition, which is not current yet, so the count below
  // is 2 from the videos and not 3.
  Report(WithdrawTaskType::BingoGame);
  EXPECT_EQ(Gear(2).condition, 2);
  EXPECT_EQ(StoredGear(2)["condition"], 2) << "each completion is saved";
  Model().CheckTaskFinsh();
  EXPECT_TRUE(conditionTips.empty()) << "2 of 3 videos";

  Report(WithdrawTaskType::WatchVideo);
  // With 3 of 3 videos this call asks for the announcement of gear 2 and changes nothing else. The
  // recorded hook does not confirm, so the test has to do that itself.
  Model().CheckTaskFinsh();
  ASSERT_EQ(conditionTips, std::vector<int>{2});
  EXPECT_EQ(Gear(2).conditionsId, 0) << "the gear waits for the confirmation";
  // Stands for the player's confirmation. It steps to position 1 and clears the count, otherwise
  // the three videos would already satisfy the 2 bingo games.
  Model().ChangeNextCondition(2);
  EXPECT_EQ(Gear(2).conditionsId, 1);
  EXPECT_EQ(Gear(2).condition, 0);

  // The kinds have now changed places: the video is ignored and the two games give 2.
  Report(WithdrawTaskType::WatchVideo);
  Report(WithdrawTaskType::BingoGame, 2);
  EXPECT_EQ(Gear(2).condition, 2);
  // After the last condition there is nothing to confirm: the gear is queued inside this call and
  // the other announcement, the one for the queue, is opened.
  Model().CheckTaskFinsh();
  EXPECT_EQ(Gear(2).state, GearsState::QueueUp) << "the last condition queues at once";
  EXPECT_EQ(peopleTips, std::vector<int>{2});
  EXPECT_EQ(conditionTips.size(), 1u);
  Report(WithdrawTaskType::BingoGame);
  EXPECT_EQ(Gear(2).condition, 2) << "a queued gear counts nothing";
}

// Builds a table where each kind has a gear and a condition to itself, so a count that lands on
// the wrong gear shows up at once. CheckTaskFinsh is not called, which keeps all five gears in
// ConditionTask throughout.
TEST_F(WithdrawModelTest, EveryKindOfCompletionCountsOnlyTowardsConditionsOfItsKind) {
  // One gear per kind: gear 10 + kind needs one completion of that kind.
  nlohmann::json table = {{"Withdraws", nlohmann::json::array()}, {"Conditions", nlohmann::json::object()}};
  for (int kind = 0; kind <= 4; ++kind) {
    // The braces around kind + 1 make a JSON array of one element, which is the list form the
    // gear's Conditions needs. Gear 12, for example, gets [3], and condition 3 is of kind 2.
    table["Withdraws"].push_back({{"Id", 10 + kind}, {"Amount", 1}, {"Cash", 1}, {"Conditions", {kind + 1}}});
    table["Conditions"][std::to_string(kind + 1)] = {{"Id", kind + 1}, {"Type", kind}, {"Condition", 1}};
  }
  Begin(Local(2025, 6, 10, 9), table.dump());
  // Five gears at 1 each use up the balance exactly, the last one starting with 1 left.
  User().SetCash(5_cash);
  for (int kind = 0; kind <= 4; ++kind) ASSERT_TRUE(Model().WithdrawGears(10 + kind, WithdrawMode::ModeOne));
  for (int kind = 0; kind <= 4; ++kind) {
    Report(static_cast<WithdrawTaskType>(kind));
    // The gears are checked after each report and not just at the end. After kind 2, gears 10, 11
    // and 12 hold 1 while 13 and 14 still hold 0.
    for (int other = 0; other <= 4; ++other)
      EXPECT_EQ(Gear(10 + other).condition, other <= kind ? 1 : 0) << "kind " << kind << ", gear of kind " << other;
  }
  engine::LogCapture log;
  // The hook takes a plain int, so callers can pass numbers outside the enum. 7 must be logged and
  // counted for no gear.
  SDKModules::Get().completionConditions(7);
  EXPECT_TRUE(log.Contains("未知的提现任务类型: 7"));
  for (int kind = 0; kind <= 4; ++kind) EXPECT_EQ(Gear(10 + kind).condition, 1);
}

// Follows a completion from its real source: the facade shows the video, and its reward both runs
// the caller's callback and adds one to gear 2, whose first condition is to watch videos.
TEST_F(WithdrawModelTest, TheFacadeCountsARewardedVideo) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(20_cash);
  ASSERT_TRUE(Model().WithdrawGears(2, WithdrawMode::ModeOne));
  SDKStartup::instance()->simulationAd = true;  // the stand-in bridge has a video ready
  int rewards = 0;
  MoxSDKHelper::Instance().showRewardVideoAd("test", [&] { ++rewards; });
  // The reward does not have to arrive inside the call above, so the run gets some frames before
  // the checks.
  Run(0.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Gear(2).condition, 1);
}

// Gear 3 has 2 hours from its start at 10:00, and one of the two games is played, so the condition
// is open when the limit passes. Restart does nothing beyond starting and logging in, which means
// the reset seen at 12:00 belongs to the login.
TEST_F(WithdrawModelTest, AnExpiredConditionResetsTheGearAndGivesItsCashBackAcrossARestart) {
  Begin(Local(2025, 6, 10, 10));
  User().SetCash(1_cash);
  ASSERT_TRUE(Model().WithdrawGears(3, WithdrawMode::ModeOne));
  Report(WithdrawTaskType::BingoGame);
  EXPECT_EQ(User().cash(), 0.9_cash);

  Restart(Local(2025, 6, 10, 11, 59, 59));
  EXPECT_EQ(Gear(3).state, GearsState::ConditionTask) << "one second left";
  EXPECT_EQ(Gear(3).condition, 1) << "the count survives the restart";

  Restart(Local(2025, 6, 10, 12, 0, 0));
  EXPECT_EQ(Gear(3).state, GearsState::NotUnlock);
  EXPECT_EQ(Gear(3).condition, 0);
  EXPECT_EQ(User().cash(), 1.0_cash) << "the cash came back";
  EXPECT_EQ(StoredGear(3)["state"], 0) << "the reset was saved";

  // A refund that was not saved together with the reset would be paid again here and give 1.1.
  Restart(Local(2025, 6, 10, 12, 30));
  EXPECT_EQ(User().cash(), 1.0_cash) << "given back once";
}

// A reached count outranks a passed deadline. Two games by 11:00 meet the condition due at 12:00,
// so neither the login at 13:00 nor the view's check may reset the gear.
TEST_F(WithdrawModelTest, WorkDoneInTimeIsCreditedWhenTheViewIsOpenedAfterTheDeadline) {
  Begin(Local(2025, 6, 10, 10));
  User().SetCash(1_cash);
  ASSERT_TRUE(Model().WithdrawGears(3, WithdrawMode::ModeOne));
  Run(1.0);
  ShiftWallClock(kHour);  // 11:00: both games played in time
  Report(WithdrawTaskType::BingoGame, 2);

  Restart(Local(2025, 6, 10, 13));
  EXPECT_EQ(Gear(3).state, GearsState::ConditionTask) << "the reached condition is not reset";
  SDKModules::Run(SDKModules::Get().withdrawCheckReset);  // what opening the view runs first
  EXPECT_EQ(Gear(3).state, GearsState::ConditionTask);
  // This has to come after the reset check, in the view's own order. The gear moves on to the
  // queue and its 0.1 stays spent.
  Model().CheckTaskFinsh();  // what the view runs when it is shown
  EXPECT_EQ(Gear(3).state, GearsState::QueueUp);
  EXPECT_EQ(User().cash(), 0.9_cash);
}

// The opposite case, inside a single run: the clock jumps one second past the 2 hours with 1 of 2
// games done. The late report must not bring the count to 2, because a reached count would protect
// the gear from the reset.
TEST_F(WithdrawModelTest, WorkAfterTheDeadlineDoesNotCountAndTheGearIsReset) {
  Begin(Local(2025, 6, 10, 10));
  User().SetCash(1_cash);
  ASSERT_TRUE(Model().WithdrawGears(3, WithdrawMode::ModeOne));
  Report(WithdrawTaskType::BingoGame);
  ShiftWallClock(2 * kHour + 1000);
  Report(WithdrawTaskType::BingoGame);
  EXPECT_EQ(Gear(3).condition, 1);
  SDKModules::Run(SDKModules::Get().withdrawCheckReset);
  EXPECT_EQ(Gear(3).state, GearsState::NotUnlock);
  EXPECT_EQ(User().cash(), 1.0_cash);
}

// Gear 5 queues at once and has a limit of 1 hour. Unlike a condition's limit, which resets a gear
// the same day, a queued gear's limit waits for the day to change: 12 hours later nothing happens,
// and at 00:05 the gear is reset and its 1.0 returned.
TEST_F(WithdrawModelTest, AQueuedGearsTimeLimitIsSeenOnlyOnTheFirstCheckOfALaterDay) {
  Begin(Local(2025, 6, 10, 10));
  User().SetCash(1_cash);
  ASSERT_TRUE(Model().WithdrawGears(5, WithdrawMode::ModeOne));
  Restart(Local(2025, 6, 10, 22));
  EXPECT_EQ(Gear(5).state, GearsState::QueueUp) << "limit passed, but no new day yet";
  Restart(Local(2025, 6, 11, 0, 5));
  EXPECT_EQ(Gear(5).state, GearsState::NotUnlock);
  EXPECT_EQ(User().cash(), 1.0_cash);
}

// A day here is a local calendar date and not 24 hours: the first move comes little more than four
// hours after the start, and 9 March has only 23 hours. The bands' [-300, -299] and [-100, -99]
// leave out the upper end, so the moves are exactly -300 and -100.
TEST_F(WithdrawModelTest, TheQueueMovesOnceADayByItsBandAcrossAClockChangeAndStopsAtOne) {
  Begin(Local(2025, 3, 7, 20));  // New York moves to summer time on 9 March
  User().SetCash(10_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
  ASSERT_EQ(Gear(1).ranking, 1000);
  struct Day {
    int day, hour, minute;
    int ranking;
  };
  // 1000 and 700 lie in the -300 band, 400 and 300 in the -100 band.
  const Day days[] = {{8, 0, 10, 700}, {8, 23, 50, 700}, {9, 0, 5, 400},  {9, 3, 30, 400}, {9, 23, 59, 400},
                      {10, 0, 0, 300}, {11, 12, 0, 200}, {12, 1, 0, 100}, {13, 1, 0, 1},   {14, 1, 0, 1}};
  // Rows that repeat a date must show the same ranking, as the move is made once. On 13 March 100
  // - 100 would be 0, which is held at 1, and the day after it stays there.
  for (const Day& d : days) {
    Restart(Local(2025, 3, d.day, d.hour, d.minute));
    EXPECT_EQ(Gear(1).ranking, d.ranking) << "March " << d.day << " " << d.hour << ":" << d.minute;
  }
  EXPECT_EQ(Gear(1).minutes, 2 * 1440) << "the daily move leaves the waiting time";
  EXPECT_EQ(Gear(1).state, GearsState::QueueUp) << "gear 1 has no time limit";
}

// The step comes from the game band that holds the ranking: 50 for 1000 to 4999, 2 for 0 to 199.
// Each place is worth 4 minutes of waiting, so 50 places are 200 minutes. True moves forward,
// false moves back.
TEST_F(WithdrawModelTest, AccelerateStepsFollowTheBandAreSavedAndStayInRange) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(10_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));  // ranking 1000, 2880 minutes
  EXPECT_EQ(Model().ElevateRank(1, true), 50);
  EXPECT_EQ(Gear(1).ranking, 950) << "950 is outside every band: the first band's step next";
  EXPECT_EQ(Gear(1).minutes, 2880 - 200);
  // 950 lies between the two bands, so the step is 2: the ranking goes to 952 and 2 * 4 minutes
  // are added.
  EXPECT_EQ(Model().ElevateRank(1, false), 2);
  EXPECT_EQ(Gear(1).ranking, 952);
  EXPECT_EQ(Gear(1).minutes, 2680 + 8);

  Restart(Local(2025, 6, 10, 9, 30));
  EXPECT_EQ(Gear(1).ranking, 952) << "a kill after a game keeps its result";

  // Gear() hands out a copy, so edits take effect only once SetGearsData puts it back.
  GearsInfo near = Gear(1);
  near.ranking = 1;
  near.minutes = 3;
  Model().SetGearsData(1, near, true);
  // The return value is the band's step and not the distance moved: it is 2 although the ranking
  // is held at 1. The minutes would be 3 - 8 and stop at 0.
  EXPECT_EQ(Model().ElevateRank(1, true), 2);
  EXPECT_EQ(Gear(1).ranking, 1);
  EXPECT_EQ(Gear(1).minutes, 0);
  EXPECT_EQ(Model().ElevateRank(2, true), 0) << "a locked gear has no queue place";
  EXPECT_EQ(Gear(2).ranking, 0);
}

TEST_F(WithdrawModelTest, ResetGearsReturnsTheCashOfAStartedGearOnly) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(10_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
  Model().ResetGears(1);
  EXPECT_EQ(User().cash(), 10_cash);
  EXPECT_EQ(StoredGear(1)["state"], 0);
  Model().ResetGears(1);
  EXPECT_EQ(User().cash(), 10_cash) << "a locked gear gives nothing back";
}

// The daily check writes the record only when it changed: changes made without saving must
// still reach the store there.
TEST_F(WithdrawModelTest, ChangesLeftUnsavedReachTheStoreAtTheNextCheck) {
  // Starting both gears fits the balance: 30 - 10 leaves 20, which is exactly the Amount of gear
  // 2.
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(30_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
  ASSERT_TRUE(Model().WithdrawGears(2, WithdrawMode::ModeOne));
  (void)Model().DoReset(1);
  GearsInfo moved = Gear(2);
  moved.condition = 2;
  Model().SetGearsData(2, moved, false);
  EXPECT_NE(StoredGear(1)["state"], 0) << "not saved yet";
  EXPECT_EQ(StoredGear(2)["condition"], 0) << "not saved yet";
  // It is still the same day and no limit has passed, so this check has no change of its own to
  // make. It must nevertheless notice the two pending ones and write them.
  Model().CheckReset();
  EXPECT_EQ(StoredGear(1)["state"], 0);
  EXPECT_EQ(StoredGear(2)["condition"], 2);
  Restart(Local(2025, 6, 10, 10));
  EXPECT_EQ(Gear(1).state, GearsState::NotUnlock);
  EXPECT_EQ(Gear(2).condition, 2);
}

TEST_F(WithdrawModelTest, SpinsPersistAndNeverGoNegative) {
  Begin(Local(2025, 6, 10, 9));
  Model().SetSpineTime(3);
  Restart(Local(2025, 6, 10, 10));
  EXPECT_EQ(Model().spineTime(), 3);
  Model().SetSpineTime(-1);
  EXPECT_EQ(Model().spineTime(), 0);
}

TEST_F(WithdrawModelTest, AccountDetailsAreCleanedCheckedStoredAndNeverLogged) {
  Begin(Local(2025, 6, 10, 9));
  engine::LogCapture log;
  struct Case {
    const char* name;
    const char* email;
    const char* account;
    WithdrawMode mode;
    bool stored;
  };
  // The case table keeps only a pointer into this string, so it has to live as long as the table.
  // One character over the limit is the shortest name that is refused.
  const std::string longName(MoxWithdrawModel::kMaxNameLength + 1, 'n');
  const Case refused[] = {
      {"Ann", "ann@example.com", "   ", WithdrawMode::ModeOne, false},
      {"Ann", "ann.example.com", "acc-1", WithdrawMode::ModeOne, false},
      {"Ann", "ann@example", "acc-1", WithdrawMode::ModeOne, false},
      {"Ann", "a b@example.com", "acc-1", WithdrawMode::ModeOne, false},
      {longName.c_str(), "ann@example.com", "acc-1", WithdrawMode::ModeOne, false},
      {"Ann", "ann@example.com", "acc-1", WithdrawMode::None, false},
  };
  // CanWithdraw is asked after each refusal to show that nothing was stored in part. In the first
  // case the account is blanks only and counts as empty once trimmed.
  for (const Case& c : refused) {
    EXPECT_FALSE(Model().SetAccountInfo(c.name, c.email, c.account, c.mode)) << c.name << " " << c.email;
    EXPECT_FALSE(Model().CanWithdraw());
  }
  int heard = 0;
  // Connected after the refusals, so the count covers the accepted call alone.
  engine::Connection connection = Model().accountChanged.Connect([&] { ++heard; });
  // Dirty on purpose: a tab inside the name, which is removed without leaving a space, blanks and
  // a newline at the ends, and a control character before the account. The escape \x01 ends by
  // itself because s is not a hex digit.
  ASSERT_TRUE(Model().SetAccountInfo("  Ann\tLee \n", " ann.lee@mail.example.org ", "\x01secret-acc-77 ",
                                     WithdrawMode::ModeTow));
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(Model().CanWithdraw());
  EXPECT_EQ(Model().withdrawMode(), WithdrawMode::ModeTow);
  const nlohmann::json stored = Stored();
  EXPECT_EQ(stored["name"], "AnnLee") << "control characters dropped, ends trimmed";
  EXPECT_EQ(stored["email"], "ann.lee@mail.example.org");
  EXPECT_EQ(stored["account"], "secret-acc-77");
  EXPECT_EQ(stored["withdrawMode"], 2);
  // The capture has been open since before the refusals, so details that were turned down are
  // looked for as well as those that were stored.
  for (const auto& r : log.Records()) {
    EXPECT_EQ(r.text.find("secret-acc"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("ann.lee"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("example.com"), std::string::npos) << r.text;
  }
}

TEST_F(WithdrawModelTest, RecordsAndTablesThatDoNotFitAreHandled) {
  Begin(Local(2025, 6, 10, 9));
  User().SetCash(10_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
  // A table without gear 1 and with a new gear 9, and no daily or game bands.
  const std::string changed = R"({
    "Withdraws": [{"Id": 9, "Amount": 1, "Cash": 1, "Conditions": [42]}],
    "Conditions": {},
    "Constant": {"firstRange": {"Key": "f", "Value": [1, 2]}, "otherRange": {"Key": "o", "Value": [1, 2]}}
  })";
  // The next day is chosen so that the daily move runs with gear 1 in the record but not in the
  // table, and without any Daily band.
  Restart(Local(2025, 6, 11, 9), changed);
  EXPECT_EQ(Gear(1).state, GearsState::QueueUp) << "an unconfigured gear is kept as stored";
  EXPECT_EQ(Gear(1).ranking, 1000) << "and skipped by the daily move";
  ASSERT_TRUE(Stored()["gears"].contains("9")) << "a newly configured gear gets an entry";
  User().SetCash(1_cash);
  ASSERT_TRUE(Model().WithdrawGears(9, WithdrawMode::ModeOne));
  // Gear 9 names condition 42, which the table lacks. The gear then can neither count nor finish
  // and stays in ConditionTask.
  Report(WithdrawTaskType::BingoGame);  // its condition 42 is not configured
  Model().CheckTaskFinsh();
  EXPECT_EQ(Gear(9).state, GearsState::ConditionTask);
  EXPECT_EQ(Model().ElevateRank(1, true), 0) << "no game bands";

  // The text is put in the store directly, past the model, and is read by the login in the next
  // Restart.
  engine::Preferences::SetString(MoxWithdrawModel::kDataKey, "{not json");
  Restart(Local(2025, 6, 11, 10));
  EXPECT_EQ(Stored()["gears"].size(), 5u) << "a fresh record";
  bool kept = false;
  // The backup's key ends in a time in milliseconds that falls somewhere in the login, so two
  // seconds of possible keys are tried.
  for (int64_t ms = Local(2025, 6, 11, 10); ms < Local(2025, 6, 11, 10) + 2000; ++ms)
    kept = kept || engine::Preferences::HasKey(std::string(MoxWithdrawModel::kDamagedKeyPrefix) + std::to_string(ms));
  EXPECT_TRUE(kept) << "the damaged text is kept aside";

  engine::Preferences::SetString(MoxWithdrawModel::kDataKey,
                                 R"({"gears": {"1": {"state": 2, "ranking": "x"}}, "spinTime": 2})");
  Restart(Local(2025, 6, 11, 11));
  EXPECT_EQ(Model().spineTime(), 2) << "the readable members are kept";
  EXPECT_EQ(Gear(2).state, GearsState::NotUnlock);
}

// Each record is valid JSON with one value that can't be used. The lambdas reach the fixture
// through its static helpers, which read the run that is current when they are called.
TEST_F(WithdrawModelTest, StoredValuesOfTheWrongKindsOrOutOfRangeTakeDefaultsAndTheRecordIsKeptAside) {
  struct Case {
    const char* name;
    const char* stored;
    std::function<void(WithdrawModelTest&)> check;
  };
  const std::vector<Case> cases = {
      {"a gear in no known state", R"({"gears": {"1": {"state": 7, "ranking": 5}}, "spinTime": 2})",
       [](WithdrawModelTest& t) {
         EXPECT_EQ(t.Gear(1).state, GearsState::NotUnlock);
         EXPECT_EQ(t.Gear(1).ranking, 0) << "the whole gear starts again";
       }},
      {"an account field of the wrong kind", R"({"name": 42, "email": "a@b.c", "spinTime": 2})",
       [](WithdrawModelTest& t) { EXPECT_EQ(t.Stored()["email"], "a@b.c") << "the readable members are kept"; }},
      {"a negative count", R"({"spinTime": -3, "withdrawTimes": 1})",
       [](WithdrawModelTest& t) { EXPECT_EQ(t.Model().spineTime(), 0); }},
      {"a condition past the gear's list", R"({"gears": {"1": {"state": 1, "conditionsId": 2147483647}}})",
       [](WithdrawModelTest& t) { EXPECT_EQ(t.Gear(1).conditionsId, 0); }},
      {"an unknown payment channel", R"({"withdrawMode": 9, "spinTime": 2})",
       [](WithdrawModelTest& t) { EXPECT_EQ(t.Stored()["withdrawMode"], 0); }},
  };
  // Each case runs an hour after the one before, 9:00 to 13:00, so backup keys built from the time
  // can't meet and the search finds the case's own.
  int hour = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Preferences::SetString(MoxWithdrawModel::kDataKey, c.stored);
    engine::LogCapture log;
    const int64_t at = Local(2025, 6, 11, hour++);
    Restart(at);
    c.check(*this);
    EXPECT_TRUE(log.Contains("提现数据字段无效, 已备份到 "));
    std::string kept;
    for (int64_t ms = at; ms < at + 2000 && kept.empty(); ++ms)
      if (const std::string key = std::string(MoxWithdrawModel::kDamagedKeyPrefix) + std::to_string(ms);
          engine::Preferences::HasKey(key))
        kept = engine::Preferences::GetString(key);
    // The comparison is with the text exactly as written above, so a backup made after the bad
    // values were replaced would fail.
    EXPECT_EQ(kept, c.stored) << "the record as it was is kept whole";
  }
}

}  // namespace
