// The task model: levels started today and the tasks claimed, per task key ("1", "2", ...):
// record 0 = finished, not claimed; 1 = claimed. The day's part (finshTimes, record) is reset
// when the game starts on a later calendar day; receive (times each reward was given) is
// kept for good. Every change stores the record at once. The record TaskData is stored as
// JSON under the key "TaskModel". Depends on the framework's model registry, the task tables
// and the cash-out completion seam (SDKModules).
#pragma once

#include "framework/registry/BaseModel.h"
#include "framework/utilities/TimeUtils.h"
#include "game/common/config/TaskConfig.h"

#include <cstdint>
#include <map>
#include <string>

// The persisted record, with the values of a new player.
struct TaskData : Mox::ModelData {
  int finshTimes = 0;                                      // levels started today
  std::map<std::string, int> record;                       // per task key: 0 finished, 1 claimed
  std::map<std::string, int> receive;                      // per reward key: times given, all time
  int64_t lastTime = Mox::TimeUtils::GetLocalTimeStamp();  // last reset or claim

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("finshTimes", r.finshTimes);
    v("record", r.record);
    v("receive", r.receive);
    v("lastTime", r.lastTime);
  }

  // Stored counts below 0 or beyond any play start again from 0; a task's state is 0 or 1.
  void CheckRanges(Mox::JsonReadIssues& issues) {
    constexpr int kMax = 1'000'000'000;
    Mox::KeepInRange(finshTimes, 0, kMax, 0, "finshTimes", issues);
    Mox::KeepInRange<int64_t>(lastTime, 0, INT64_MAX, 0, "lastTime", issues);
    for (auto& [key, state] : record) Mox::KeepInRange(state, 0, 1, 0, "record", issues);
    for (auto& [key, count] : receive) Mox::KeepInRange(count, 0, kMax, 0, "receive", issues);
  }
};

class TaskModel : public Mox::BaseModel<TaskData> {
 public:
  // The cash-out task kind a claimed task counts as (WithdrawTaskType GameTask).
  static constexpr int kGameTaskType = 4;

  TaskModel();

  // ---- the day ------------------------------------------------------------------------------
  // A new day: no level started, nothing claimed; receive stays.
  void Reset();
  // One more level started today.
  void AddFinshTimes();

  // ---- claims -------------------------------------------------------------------------------
  // The task has been claimed; a task without an entry gets one (0) and reads false.
  bool isReceive(int id);
  // Claims a finished task: only when its entry is there and not yet claimed (a second claim
  // of the same task is refused, so it is paid and counted once). Marks it claimed, counts
  // one GameTask completion towards cash-out and stores; false when refused.
  bool receiveTask(int id);
  int getReceiveTimes(int id) const;
  void setReceiveTimes(int id);

  // ---- rewards ------------------------------------------------------------------------------
  // The reward task `taskId` pays now: its pool's first reward while that may still be given,
  // else the fallback while it may; none when neither may, or the tables don't know the task.
  const TaskConfig::TaskRewardStruct* getRewardConfig(int taskId) const;
};
