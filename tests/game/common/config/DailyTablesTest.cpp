// The daily features' shipped tables load with the game tables and meet their rules; the fly
// box table is matched in table order and must cover every count of fly boxes taken.
#include "engine/core/Log.h"
#include "game/common/config/ConfigManager.h"
#include "game/common/config/FlyBoxConfig.h"
#include "tests/game/common/config/TableFixture.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Takes the tables by two routes: the shipped files go through ConfigManager out of a TableFixture
// copy, while the fly box cases build small tables in memory with FlyRows and hand them straight
// to FlyBoxConfig::Parse. An accepted table is probed with GetReward around the edges of its
// ranges. A refused one must also log the table's path and the exact problem.
TEST(DailyTablesTest, ShippedTablesLoadAndServeEveryDayTaskAndCount) {
  TableFixture tables;
  ASSERT_TRUE(ConfigManager::Instance().Initialize());
  const ConfigManager& c = ConfigManager::Instance();
  ASSERT_FALSE(c.signin().configs.empty());
  for (size_t i = 0; i < c.signin().configs.size(); ++i) EXPECT_EQ(c.signin().configs[i].Key, int(i) + 1);
  // With nothing given yet, every task offers its pool's first reward.
  const TaskConfig& t = c.task();
  ASSERT_FALSE(t.configs.empty());
  for (const auto& task : t.configs) {
    const auto* pool = t.GetPool(task.PoolID);
    ASSERT_NE(pool, nullptr) << task.Key;
    const auto* first = t.GetReward(pool->Reward1);
    ASSERT_NE(first, nullptr) << task.Key;
    EXPECT_GT(first->Amount, 0) << task.Key;
  }
  for (int times : {0, 1, 2, 3, 9, 10, 500, 1'000'000}) EXPECT_NE(c.flybox().GetReward(times), nullptr) << times;
}

// Each row is MinTimes, MaxTimes, MinReward, MaxReward. Keys come from the position, starting at
// 1, and the two counts are cast back to int because the array holds doubles.
Json FlyRows(std::initializer_list<std::array<double, 4>> rows) {
  Json t = Json::object();
  int key = 0;
  for (const auto& r : rows) {
    ++key;
    t[std::to_string(key)] = {
        {"Key", key}, {"MinTimes", int(r[0])}, {"MaxTimes", int(r[1])}, {"MinReward", r[2]}, {"MaxReward", r[3]}};
  }
  return t;
}

TEST(FlyBoxConfigTest, TheFirstRecordCoveringACountServesIt) {
  // The ranges overlap on purpose: 4 fits rows 1 and 2 and gets 1, 5 fits rows 2 and 3 and gets 2.
  // MaxTimes -1 leaves row 3 without an upper end, so 100000 still finds it.
  auto table = FlyBoxConfig::Parse(FlyRows({{0, 4, 1, 2}, {3, 9, 5, 6}, {5, -1, 0.1, 0.2}}));
  ASSERT_TRUE(table);
  struct Case {
    int times, key;
  };
  for (const Case c : {Case{0, 1}, Case{4, 1}, Case{5, 2}, Case{9, 2}, Case{10, 3}, Case{100000, 3}}) {
    ASSERT_NE(table->GetReward(c.times), nullptr) << c.times;
    EXPECT_EQ(table->GetReward(c.times)->Key, c.key) << c.times;
  }
  EXPECT_EQ(table->GetReward(-1), nullptr);
}

TEST(FlyBoxConfigTest, ATableThatLeavesACountUncoveredOrBreaksARangeIsRefused) {
  struct Case {
    Json rows;
    const char* problem;
  };
  const Case cases[] = {
      {FlyRows({{1, -1, 1, 2}}), "0 fly boxes"},
      {FlyRows({{0, 2, 1, 2}, {4, -1, 1, 2}}), "3 fly boxes"},
      {FlyRows({{0, 2, 1, 2}}), "3 fly boxes"},
      {FlyRows({{0, -1, 2, 1}}), "cash 2.00 .. 1.00"},
      {FlyRows({{0, -1, -1, 1}}), "row \"1\": field \"MinReward\" must be a cash amount of 0 or more, found -1"},
      {FlyRows({{5, 3, 1, 2}}), "counts 5 .. 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // A new capture for each case keeps a line logged for an earlier table from satisfying this
    // one's checks.
    engine::LogCapture log;
    EXPECT_FALSE(FlyBoxConfig::Parse(c.rows));
    EXPECT_TRUE(log.Contains("Config/FlyBox"));
    EXPECT_TRUE(log.Contains(c.problem));
  }
}

}  // namespace
