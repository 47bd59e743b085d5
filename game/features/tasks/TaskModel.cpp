// The task model: the daily reset, claims, and the reward of a task.
#include "game/features/tasks/TaskModel.h"

#include "engine/core/Log.h"
#include "game/common/config/ConfigManager.h"
#include "sdk/core/SDKModules.h"

// Keeps the day's level starts, the claims and the lifetime reward counts, and picks the reward a
// task pays. A claim takes two steps: isReceive makes sure the task has an entry, then receiveTask
// turns its 0 into 1. Without loaded data the changes do nothing and the queries answer false or
// 0.
TaskModel::TaskModel() : BaseModel(Mox::ModelAttribute("TaskModel")) {}

void TaskModel::Reset() {
  if (!data) return;
  data->finshTimes = 0;
  data->record.clear();
  // Stamps today, so another start on the same day doesn't reset again.
  data->lastTime = Mox::TimeUtils::GetLocalTimeStamp();
  Save();
}

void TaskModel::AddFinshTimes() {
  if (!data) return;
  data->finshTimes += 1;
  Save();
}

bool TaskModel::isReceive(int id) {
  if (!data) return false;
  const std::string key = std::to_string(id);
  auto it = data->record.find(key);
  if (it == data->record.end()) {
    // This query writes: ask it about finished tasks, since the new 0 makes the task claimable in
    // receiveTask.
    data->record[key] = 0;
    Save();
    return false;
  }
  return it->second == 1;
}

bool TaskModel::receiveTask(int id) {
  if (!data) return false;
  auto it = data->record.find(std::to_string(id));
  if (it == data->record.end() || it->second != 0) {
    engine::Log::Warningf("TaskModel: task {} is not ready to claim; nothing is paid", id);
    return false;
  }
  it->second = 1;
  data->lastTime = Mox::TimeUtils::GetLocalTimeStamp();
  // The callback is optional; without it the claim is still marked and stored.
  if (auto& count = Mox::SDK::SDKModules::Get().completionConditions)
    count(kGameTaskType);
  else
    engine::Log::Debug("TaskModel: no cash-out model installed; the claim counts toward nothing");
  Save();
  return true;
}

int TaskModel::getReceiveTimes(int id) const {
  if (!data) return 0;
  auto it = data->receive.find(std::to_string(id));
  return it == data->receive.end() ? 0 : it->second;
}

void TaskModel::setReceiveTimes(int id) {
  if (!data) return;
  // A missing key starts at 0, so the first call stores 1.
  data->receive[std::to_string(id)] += 1;
  Save();
}

const TaskConfig::TaskRewardStruct* TaskModel::getRewardConfig(int taskId) const {
  if (!ConfigManager::Instance().IsInitialized()) return nullptr;
  const TaskConfig& table = ConfigManager::Instance().task();
  if (taskId < 1 || taskId > static_cast<int>(table.configs.size())) return nullptr;
  // Keys serve as 1-based row numbers: task 1 reads configs[0]. The table's keys must therefore
  // run 1, 2, 3 in row order.
  const TaskConfig::TaskRewardPool* pool = table.GetPool(table.configs[taskId - 1].PoolID);
  if (!pool) return nullptr;
  // Amount is a lifetime limit: with Amount 2, the reward is offered at counts 0 and 1, and at 2
  // the pool falls through to Reward2.
  if (const auto* r1 = table.GetReward(pool->Reward1); r1 && getReceiveTimes(r1->Key) < r1->Amount) return r1;
  if (const auto* r2 = table.GetReward(pool->Reward2); r2 && getReceiveTimes(r2->Key) < r2->Amount) return r2;
  return nullptr;
}
