// The task controller: owns the TaskModel, created once by the controller registry. At start
// on a later calendar day than the last reset or claim it resets the day; the level controller
// counts every level start here; claims store the task and credit its reward in one step.
// Depends on the task model and tables, and FeatureRewards.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/common/config/TaskConfig.h"
#include "game/features/tasks/TaskModel.h"

class TaskCtrl : public Mox::ModelController<TaskModel> {
 public:
  TaskCtrl() = default;

  // The registered controller, or none before the controllers are made.
  static TaskCtrl* Get();

  // One more level started today (the argument is not used).
  void RecordBingoTimes(int times);
  // Levels started today reach the task's conditions.
  bool IsFinished(const TaskConfig::TaskItemStruct& task) const;
  // Claims a finished, unclaimed task that has a reward: stores the claim (counting one
  // GameTask completion) and credits the reward; the reward paid, or none (nothing paid).
  const TaskConfig::TaskRewardStruct* ClaimTask(const TaskConfig::TaskItemStruct& task);

 protected:
  void OnInit() override;
};
