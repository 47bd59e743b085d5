// The online-box model: countdown stage, lucky-card games and reward stock use.
// The record OnlineBoxData is stored as JSON under the key "OnlineBoxModel". Depends on the framework's
// model registry.
#pragma once

#include "framework/registry/BaseModel.h"
#include "framework/utilities/TimeUtils.h"

#include <cstdint>
#include <map>
#include <string>

// The persisted record, with the values of a new player.
struct OnlineBoxData : Mox::ModelData {
  int gears = 0;                                           // index of the current countdown stage
  int gameTimes = 0;                                       // lucky-card games played, all time
  int64_t lastTime = Mox::TimeUtils::GetLocalTimeStamp();  // time stamp of the last daily reset
  std::map<std::string, int> record;                       // receive count per reward key

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("gears", r.gears);
    v("gameTimes", r.gameTimes);
    v("lastTime", r.lastTime);
    v("record", r.record);
  }
};

class OnlineBoxModel : public Mox::BaseModel<OnlineBoxData> {
 public:
  OnlineBoxModel();
};
