// The task controller: the daily reset, level starts and claims.
#include "game/features/tasks/TaskCtrl.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "framework/registry/Ctrls.h"
#include "framework/utilities/TimeUtils.h"
#include "game/features/FeatureRewards.h"

// Decides when the task day resets and whether a task may be paid, leaving the stored state to the
// model.
TaskCtrl* TaskCtrl::Get() { return Mox::Ctrls::Get<TaskCtrl>(); }

void TaskCtrl::OnInit() {
  if (model().data && Mox::TimeUtils::isAfterDay(model().data->lastTime)) model().Reset();
}

void TaskCtrl::RecordBingoTimes(int) { model().AddFinshTimes(); }

bool TaskCtrl::IsFinished(const TaskConfig::TaskItemStruct& task) const {
  // The limit is inclusive: with Conditions 3, the third level start finishes the task.
  return model().data && model().data->finshTimes >= task.Conditions;
}

const TaskConfig::TaskRewardStruct* TaskCtrl::ClaimTask(const TaskConfig::TaskItemStruct& task) {
  if (!IsFinished(task)) {
    engine::Log::Warningf("TaskCtrl: task {} is not finished; nothing is paid", task.Key);
    return nullptr;
  }
  // Looked up before anything is stored, so a task with nothing to pay stays unclaimed.
  const TaskConfig::TaskRewardStruct* reward = model().getRewardConfig(task.Key);
  if (!reward) {
    engine::Log::Warningf("TaskCtrl: task {} has no reward to give; it can't be claimed", task.Key);
    return nullptr;
  }
  // The claim, its cash-out completion and the reward land in one commit.
  engine::PreferenceTransaction txn;
  // The order matters: isReceive creates the missing 0 entry that receiveTask insists on, so
  // calling receiveTask alone would refuse a first claim.
  if (model().isReceive(task.Key) || !model().receiveTask(task.Key)) return nullptr;
  (void)FeatureRewards::Credit(reward->RewardType, reward->Reward);
  // Points at a row of the task tables; the caller doesn't own it.
  return reward;
}
