// The daily tasks' tables: "Config/TaskConfig" (the tasks, a keyed table "1".."N" without
// gap, held in that order: task k asks for `Conditions` levels started today and pays from
// reward pool `PoolID`), "Config/TaskPool" (pool id -> its first and fallback reward ids) and
// "Config/TaskReward" (reward id -> amount, how often it may be given, RewardType 1 coin,
// 2 cash, 3 ticket, and its icons in "Atlas/CommonUI"). The three are checked together at
// load: every pool a task names exists, every reward a pool names exists, and each pool can
// pay (its first or its fallback reward may be given at least once). Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <optional>
#include <string>
#include <vector>

class TaskConfig {
 public:
  static constexpr const char* kAssetPath = "Config/TaskConfig";
  static constexpr const char* kPoolPath = "Config/TaskPool";
  static constexpr const char* kRewardPath = "Config/TaskReward";

  struct TaskItemStruct {
    int32_t Key = 0;      // task id: task k is the k-th row
    std::string TitleID;  // read, not shown (the line's title comes from its template)
    int32_t Conditions = 0;
    int32_t PoolID = 0;
  };
  struct TaskRewardPool {
    int32_t Reward1 = 0;  // first reward id
    int32_t Reward2 = 0;  // fallback reward id
  };
  struct TaskRewardStruct {
    int32_t Key = 0;
    int32_t Reward = 0;      // amount
    int32_t Amount = 0;      // times it may be given before the pool falls back
    int32_t RewardType = 0;  // 1 coin, 2 cash, 3 ticket
    std::string Icon;        // sprite in "Atlas/CommonUI"
    std::string AuditIcon;   // the same for organic users
  };

  std::vector<TaskItemStruct> configs;
  KeyedTable<TaskRewardPool> pools;
  KeyedTable<TaskRewardStruct> rewards;

  // The pool / reward stored under the decimal text of `id`, or none.
  const TaskRewardPool* GetPool(int id) const { return pools.Find(std::to_string(id)); }
  const TaskRewardStruct* GetReward(int id) const { return rewards.Find(std::to_string(id)); }

  // Reads the three assets; none (after a log line naming the table and row) when one is
  // missing or a row breaks a rule.
  [[nodiscard]] static std::optional<TaskConfig> Load();
  [[nodiscard]] static std::optional<TaskConfig> Parse(const nlohmann::ordered_json& tasks,
                                                       const nlohmann::ordered_json& pools,
                                                       const nlohmann::ordered_json& rewards);
};
