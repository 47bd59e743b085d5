// Loading and checking the daily tasks' three tables.
#include "game/common/config/TaskConfig.h"

#include "game/common/config/NumberedRows.h"

#include <fmt/format.h>

// Builds the daily tasks' config from three linked tables, all of which must load before parsing
// starts. Parse works from the referenced side up: rewards first, then pools, whose row check
// looks up rewards, then tasks, whose row check looks up pools. Changing that order would leave a
// check without the table it searches. Ids are integers in the records but text as row names, so
// lookups go through std::to_string.
std::optional<TaskConfig> TaskConfig::Load() {
  auto tasks = LoadTableJson(kAssetPath);
  if (!tasks) return std::nullopt;
  auto pools = LoadTableJson(kPoolPath);
  if (!pools) return std::nullopt;
  auto rewards = LoadTableJson(kRewardPath);
  if (!rewards) return std::nullopt;
  return Parse(*tasks, *pools, *rewards);
}

std::optional<TaskConfig> TaskConfig::Parse(const nlohmann::ordered_json& tasksJson,
                                            const nlohmann::ordered_json& poolsJson,
                                            const nlohmann::ordered_json& rewardsJson) {
  auto rewards = ReadKeyedTable<TaskRewardStruct>(kRewardPath, rewardsJson, [](TableReader& r, TaskRewardStruct& v) {
    if (!r.Int("Key", v.Key) || !r.Int("Reward", v.Reward) || !r.Int("Amount", v.Amount) ||
        !r.Int("RewardType", v.RewardType) || !r.String("Icon", v.Icon) || !r.String("AuditIcon", v.AuditIcon))
      return false;
    // Amount is not judged here: a reward with Amount 0 is a valid row, and only a pool with no
    // other reward to give is refused.
    if (!r.Reward(v.RewardType, v.Reward)) return false;
    return true;
  });
  if (!rewards) return std::nullopt;
  if (!KeysNameTheirRows(kRewardPath, *rewards, &TaskRewardStruct::Key, "id")) return std::nullopt;

  auto pools = ReadKeyedTable<TaskRewardPool>(kPoolPath, poolsJson, [&](TableReader& r, TaskRewardPool& v) {
    if (!r.Int("Reward1", v.Reward1) || !r.Int("Reward2", v.Reward2)) return false;
    // The search is by exact text: id 7 finds row "7" but not a row named "07".
    const TaskRewardStruct* first = rewards->Find(std::to_string(v.Reward1));
    const TaskRewardStruct* second = rewards->Find(std::to_string(v.Reward2));
    if (!first || !second) {
      // Names one id per failure; when both are missing, it is Reward1.
      r.Fail(fmt::format("reward {} is not in {}", first ? v.Reward2 : v.Reward1, kRewardPath));
      return false;
    }
    // Nothing gives a reward more than its Amount, so a pool whose two rewards may never be
    // given would leave its task without a reward for good.
    if (first->Amount <= 0 && second->Amount <= 0) {
      r.Fail(fmt::format("neither reward {} nor {} may ever be given (Amount <= 0)", v.Reward1, v.Reward2));
      return false;
    }
    return true;
  });
  if (!pools) return std::nullopt;

  auto tasks = ReadKeyedTable<TaskItemStruct>(kAssetPath, tasksJson, [&](TableReader& r, TaskItemStruct& v) {
    if (!r.Int("Key", v.Key) || !r.String("TitleID", v.TitleID, false) || !r.Int("Conditions", v.Conditions) ||
        !r.Int("PoolID", v.PoolID))
      return false;
    if (v.Conditions <= 0) {
      r.Fail(fmt::format("Conditions {}: a task asks for at least one level", v.Conditions));
      return false;
    }
    if (!pools->Find(std::to_string(v.PoolID))) {
      r.Fail(fmt::format("pool {} is not in {}", v.PoolID, kPoolPath));
      return false;
    }
    return true;
  });
  if (!tasks) return std::nullopt;
  // ReadKeyedTable accepts an empty object, so the lack of tasks has to be caught here.
  if (tasks->empty()) {
    TableReader::Error(kAssetPath, "", "no task: the table needs at least one row");
    return std::nullopt;
  }
  if (!KeysNameTheirRows(kAssetPath, *tasks, &TaskItemStruct::Key, "task")) return std::nullopt;
  // Puts the rows in number order, since the asset may list "2" before "1" and a task's place in
  // configs is its number.
  auto ordered = NumberedRows(kAssetPath, *tasks);
  if (!ordered) return std::nullopt;

  TaskConfig config;
  // Moved out only now, because the row checks above read pools and rewards in place.
  config.configs = std::move(*ordered);
  config.pools = std::move(*pools);
  config.rewards = std::move(*rewards);
  return config;
}
