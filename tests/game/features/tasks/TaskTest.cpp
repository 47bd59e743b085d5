// The daily tasks: level starts count toward them, a new day clears the day's count and
// claims but keeps the rewards given, the view puts claimable lines first and claimed ones
// last, a claim is credited when it is stored, counted once as a GameTask completion and never
// paid twice, and a task whose pool has nothing left can't be claimed. Also the tables' checks.
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/tasks/TaskItem.h"
#include "game/features/tasks/TaskView.h"
#include "tests/game/features/DailyFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Json = nlohmann::ordered_json;

// Drives the task controller, its model and the task view on a clock the tests move through nowMs.
// Level starts are fed in through Levels, a relaunch loads the stored data again, and the view is
// opened after the count is set, so its lines show that count. Claims are made by a tap or
// directly on the line, the controller or the model, then judged by the balances, the order of the
// lines and the list of completions. Other tests replace the config tables on disk before the
// start or hand broken ones straight to the parser.
class TaskTest : public dailytest::DailyTest {
 protected:
  TaskView* OpenTasks() { return Open<TaskView>("TaskView"); }
  // The lines' names top-down.
  std::vector<std::string> Order(TaskView* view) {
    std::vector<std::string> out;
    // The order of Content's children is the order on screen, so a line moved by a claim shows up
    // here by its name.
    engine::SceneObject* content = view->Owner()->Find("Panel/Content");
    for (int i = 0; i < content->ChildCount(); ++i) out.push_back(content->Child(i)->Name());
    return out;
  }
  TaskItem* Line(TaskView* view, int key) {
    // Lines are named by task key and not by position, so task 2 is still found after its claim
    // moved it to the bottom. An unknown key gives null.
    engine::SceneObject* o = view->Owner()->Find("Panel/Content/Task" + std::to_string(key));
    return o ? o->GetComponent<TaskItem>() : nullptr;
  }
  void Levels(int n) {
    for (int i = 0; i < n; ++i) tasks().RecordBingoTimes(7);  // the argument is not used
  }
  void WriteTables(const char* tasksJson, const char* poolsJson, const char* rewardsJson) {
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the config is read again.
    std::ofstream(Dir() / "Config/TaskConfig.json") << tasksJson;
    std::ofstream(Dir() / "Config/TaskPool.json") << poolsJson;
    std::ofstream(Dir() / "Config/TaskReward.json") << rewardsJson;
    // Dropping the loaded manager makes the next Instance() a new one that reads the files just
    // written. Call this before StartDaily, so the game starts on the new tables.
    engine::Services::Current().Drop<ConfigManager>();
    ASSERT_TRUE(ConfigManager::Instance().Initialize());
  }
};

TEST_F(TaskTest, ANewDayClearsTheCountAndClaimsButKeepsTheRewardsGiven) {
  StartControllersOnly();
  Levels(4);
  // record is keyed by task and holds 1 once the task is claimed, while receive is keyed by reward
  // and counts how often it was given. That count is held against the reward's Amount, so clearing
  // it with the day would hand out used-up rewards again.
  tasks().model().data->record = {{"1", 1}, {"2", 0}};
  tasks().model().data->receive = {{"3", 2}};
  // The data was changed directly, so it has to be stored for the relaunch to load it.
  tasks().model().Save();

  RelaunchControllers();  // the same day: nothing changes
  EXPECT_EQ(tasks().model().data->finshTimes, 4);
  EXPECT_EQ(tasks().model().data->record.size(), 2u);

  nowMs = NoonOfDay(1);
  RelaunchControllers();
  EXPECT_EQ(tasks().model().data->finshTimes, 0);
  EXPECT_TRUE(tasks().model().data->record.empty());
  EXPECT_EQ(tasks().model().data->receive, (std::map<std::string, int>{{"3", 2}}));
  EXPECT_EQ(tasks().model().data->lastTime, nowMs);
  Levels(1);
  nowMs += 10 * 3'600'000;  // past midnight while the game runs: still the old day's count
  Levels(1);
  EXPECT_EQ(tasks().model().data->finshTimes, 2);
}

TEST_F(TaskTest, ClaimableLinesComeFirstInTableOrderAndAClaimMovesItsLineLast) {
  StartDaily();
  Levels(3);  // tasks ask for 1, 3, 5, 8 and 12 levels
  TaskView* view = OpenTasks();
  ASSERT_NE(view, nullptr);
  // Three levels finish tasks 1 and 2 and leave 3, 4 and 5 open, so the claimable group followed
  // by the unfinished one gives plain table order.
  EXPECT_EQ(Order(view), (std::vector<std::string>{"Task1", "Task2", "Task3", "Task4", "Task5"}))
      << "\"1 game\" stands above \"3 games\"";
  TaskItem* two = Line(view, 2);
  EXPECT_TRUE(two->canReceive);
  EXPECT_TRUE(two->reddot()->ActiveSelf());
  EXPECT_EQ(two->bg()->sprite, "Atlas/TaskUI#Bar_dailytips02");
  EXPECT_EQ(two->lblProgress()->GetText(), "3/3");
  EXPECT_FLOAT_EQ(two->progress()->GetFillAmount(), 1.0f);
  TaskItem* three = Line(view, 3);
  EXPECT_FALSE(three->canReceive);
  EXPECT_FALSE(three->btnReceive()->interactable);
  EXPECT_EQ(three->lblProgress()->GetText(), "3/5");
  EXPECT_EQ(three->bg()->sprite, "Atlas/TaskUI#Bar_dailytips01");

  // Task 2 pays 3 tickets: in the balance as soon as the claim is stored.
  const int tickets = user().ticket();
  Tap(view, "Panel/Content/Task2/BtnReceive");
  EXPECT_EQ(user().ticket(), tickets + 3);
  EXPECT_EQ(completions, std::vector<int>{4}) << "one GameTask completion";
  // All three groups now show: task 1 claimable, tasks 3 to 5 unfinished, task 2 claimed.
  EXPECT_EQ(Order(view), (std::vector<std::string>{"Task1", "Task3", "Task4", "Task5", "Task2"}));
  // This pointer was taken before the claim, so the claim has to move and restyle the existing
  // line, not replace it.
  EXPECT_TRUE(two->finsh()->ActiveSelf());
  EXPECT_FALSE(two->btnReceive()->interactable);
  EXPECT_EQ(two->bg()->sprite, "Atlas/TaskUI#Bar_dailytips03");
  EXPECT_EQ(tasks().model().data->record.at("2"), 1);

  // Task 1 pays 300 coins, also at once (the coin flight only shows it).
  const int coins = user().coin();
  Tap(view, "Panel/Content/Task1/BtnReceive");
  EXPECT_EQ(user().coin(), coins + 300);
  // If the landing flight paid as well, the balance would end 600 above the start instead of 300.
  RunFrames(2);
  EXPECT_EQ(user().coin(), coins + 300);

  // Reopened the same day: the claimed lines stay claimed, at the bottom in table order.
  view->OnClickClose();
  RunFrames(0.6);
  // The pointers into the closed view are not used again; the new view has to rebuild the order
  // from what the claims stored.
  view = OpenTasks();
  ASSERT_NE(view, nullptr);
  // Task 1 was claimed after task 2 yet stands above it: claimed lines follow the table, not the
  // time of the claim.
  EXPECT_EQ(Order(view), (std::vector<std::string>{"Task3", "Task4", "Task5", "Task1", "Task2"}));
  // One entry for each of the two claims; reopening the view adds none.
  EXPECT_EQ(completions, (std::vector<int>{4, 4}));
}

TEST_F(TaskTest, AClaimIsPaidAndCountedOnce) {
  StartDaily();
  Levels(5);
  TaskView* view = OpenTasks();
  ASSERT_NE(view, nullptr);
  TaskItem* one = Line(view, 1);
  const int coins = user().coin();
  // Called directly, since a tap would depend on the button, which is disabled after a claim.
  one->OnClickReceive();
  one->OnClickReceive();  // a stray second call
  // The controller answers null and the model false for a claimed task, so a repeat is refused
  // below the view too.
  EXPECT_EQ(tasks().ClaimTask(one->data()), nullptr);
  EXPECT_FALSE(tasks().model().receiveTask(1));
  EXPECT_EQ(user().coin(), coins + 300);
  EXPECT_EQ(completions, std::vector<int>{4});

  // A task never looked at has no entry and can't be claimed through the model alone; an
  // unfinished one can't be claimed at all.
  EXPECT_FALSE(tasks().model().receiveTask(99));
  // configs counts from 0, so index 3 is the task with key 4.
  EXPECT_EQ(tasks().ClaimTask(ConfigManager::Instance().task().configs[3]), nullptr) << "8 levels asked, 5 started";
  EXPECT_EQ(completions, std::vector<int>{4});
}

TEST_F(TaskTest, APoolWithNothingLeftShowsNoRewardAndCantBeClaimed) {
  // One task whose pool offers reward 1, which may be given once, and then reward 2, which may be
  // given twice.
  WriteTables(
      R"({"1": {"Key": 1, "TitleID": "10022", "Conditions": 1, "PoolID": 1}})",
      R"({"1": {"Reward1": 1, "Reward2": 2}})",
      R"({"1": {"Key": 1, "Reward": 50, "Amount": 1, "RewardType": 1, "Icon": "Ic_coin", "AuditIcon": "Ic_coin"},
                  "2": {"Key": 2, "Reward": 2, "Amount": 2, "RewardType": 3, "Icon": "Ic_ticket", "AuditIcon": "Ic_ticket"}})");
  StartDaily();
  Levels(1);
  EXPECT_EQ(tasks().model().getRewardConfig(1)->Key, 1);
  // Takes a reward key and counts one giving of it, while getRewardConfig takes a task key. One
  // call uses up reward 1 (Amount 1), and two calls use up reward 2 (Amount 2).
  tasks().model().setReceiveTimes(1);
  EXPECT_EQ(tasks().model().getRewardConfig(1)->Key, 2) << "the first reward is used up: the fallback";
  tasks().model().setReceiveTimes(2);
  tasks().model().setReceiveTimes(2);
  EXPECT_EQ(tasks().model().getRewardConfig(1), nullptr);
  EXPECT_EQ(tasks().model().getRewardConfig(2), nullptr) << "no such task";

  TaskView* view = OpenTasks();
  ASSERT_NE(view, nullptr);
  TaskItem* line = Line(view, 1);
  // isFinsh says only that enough levels were started; canReceive also needs a reward left in the
  // pool.
  EXPECT_TRUE(line->isFinsh);
  EXPECT_FALSE(line->canReceive);
  EXPECT_FALSE(line->rewardIcon()->Owner()->ActiveSelf());
  EXPECT_FALSE(line->lblReward()->Owner()->ActiveSelf());
  const int coins = user().coin(), tickets = user().ticket();
  // Goes past the button, so the handler itself must refuse when there is no reward to give.
  line->OnClickReceive();
  EXPECT_EQ(user().coin(), coins);
  EXPECT_EQ(user().ticket(), tickets);
  EXPECT_TRUE(completions.empty());
}

// ---- the tables ------------------------------------------------------------------------------

TEST(TaskConfigTest, BrokenRowsStopTheLoadNamingTableAndRow) {
  const char* task = R"({"1": {"Key": 1, "TitleID": "10022", "Conditions": 2, "PoolID": 1}})";
  const char* pool = R"({"1": {"Reward1": 1, "Reward2": 2}})";
  const char* reward =
      R"({"1": {"Key": 1, "Reward": 5, "Amount": 3, "RewardType": 1, "Icon": "a", "AuditIcon": "b"},
          "2": {"Key": 2, "Reward": 5, "Amount": 3, "RewardType": 1, "Icon": "a", "AuditIcon": "b"}})";
  // Proves the three base tables valid together, so a case that replaces one of them can fail only
  // through its replacement.
  ASSERT_TRUE(TaskConfig::Parse(Json::parse(task), Json::parse(pool), Json::parse(reward)));
  struct Case {
    const char *tasks, *pools, *rewards, *table, *row, *problem;
  };
  // Rows must start at "1" without a gap, so a table holding just "2" is reported as missing "1".
  // With Amounts of 0 and -1 the report names the pool, which has nothing to give, and not the
  // reward rows.
  const Case cases[] = {
      {R"({"1": {"Key": 1, "Conditions": 0, "PoolID": 1}})", pool, reward, "Config/TaskConfig", "\"1\"",
       "Conditions 0"},
      {R"({"1": {"Key": 1, "Conditions": 2, "PoolID": 9}})", pool, reward, "Config/TaskConfig", "\"1\"", "pool 9"},
      {R"({"2": {"Key": 2, "Conditions": 2, "PoolID": 1}})", pool, reward, "Config/TaskConfig", "\"1\"", "missing"},
      {R"({"1": {"Key": 3, "Conditions": 2, "PoolID": 1}})", pool, reward, "Config/TaskConfig", "\"1\"", "Key 3"},
      {task, R"({"1": {"Reward1": 1, "Reward2": 7}})", reward, "Config/TaskPool", "\"1\"", "reward 7"},
      {task, pool,
       R"({"1": {"Key": 1, "Reward": 5, "Amount": 0, "RewardType": 1, "Icon": "a", "AuditIcon": "b"},
           "2": {"Key": 2, "Reward": 5, "Amount": -1, "RewardType": 1, "Icon": "a", "AuditIcon": "b"}})",
       "Config/TaskPool", "\"1\"", "may ever be given"},
      {task, pool, R"({"1": {"Key": 1, "Reward": 5, "Amount": 3, "RewardType": 4, "Icon": "a", "AuditIcon": "b"}})",
       "Config/TaskReward", "\"1\"", "RewardType 4"},
      {task, pool, R"({"1": {"Key": 1, "Reward": 0, "Amount": 3, "RewardType": 1, "Icon": "a", "AuditIcon": "b"}})",
       "Config/TaskReward", "\"1\"", "pays nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // A new capture for each case, so a line logged by an earlier one can't satisfy these checks.
    engine::LogCapture log;
    EXPECT_FALSE(TaskConfig::Parse(Json::parse(c.tasks), Json::parse(c.pools), Json::parse(c.rewards)));
    EXPECT_TRUE(log.Contains(c.table));
    EXPECT_TRUE(log.Contains(c.row));
    EXPECT_TRUE(log.Contains(c.problem));
  }
}

}  // namespace

namespace {

TEST_F(TaskTest, OrganicUsersSeeDiamondsForCash) {
  // Set before the start, so the game runs for an organic user from its first step.
  bridge->organic = true;
  StartDaily();
  TaskView* view = OpenTasks();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Line(view, 3)->rewardIcon()->sprite, "Atlas/CommonUI#Ic_diamond") << "task 3 pays cash";
  // A coin reward keeps its coin icon for the same user, so the swap is tied to cash and not to
  // rewards in general.
  EXPECT_EQ(Line(view, 1)->rewardIcon()->sprite, "Atlas/CommonUI#Ic_coin");
  EXPECT_EQ(Line(view, 3)->lblReward()->GetText(), "100") << "one cash is 100 diamonds";
}

}  // namespace
