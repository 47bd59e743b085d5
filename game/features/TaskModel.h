// The task model: levels started today and the tasks claimed.
// The record TaskData is stored as JSON under the key "TaskModel". Depends on the framework's
// model registry.
#pragma once

#include "framework/registry/BaseModel.h"
#include "framework/utilities/TimeUtils.h"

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
};

class TaskModel : public Mox::BaseModel<TaskData> {
 public:
  TaskModel();
};
