// The Task model: its record key.
#include "game/features/TaskModel.h"

// Keeps the day's level count and claims beside the all-time reward counts, and saves after each
// change. A claim takes two steps: isReceive makes sure the task has an entry, then receiveTask
// turns its 0 into 1. Without a loaded record the methods change nothing and report false, 0 or no
// claim.
TaskModel::TaskModel() : BaseModel(Mox::ModelAttribute("TaskModel")) {}
