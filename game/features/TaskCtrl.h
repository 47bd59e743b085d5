// The Task controller: owns the TaskModel, created once by the controller registry.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/features/TaskModel.h"

class TaskCtrl : public Mox::ModelController<TaskModel> {
 public:
  TaskCtrl() = default;
};
