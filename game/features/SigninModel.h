// The sign-in model: the day of the first launch and the days claimed.
// The record SigninData is stored as JSON under the key "SigninModel". Depends on the framework's
// model registry.
#pragma once

#include "framework/registry/BaseModel.h"
#include "framework/utilities/TimeUtils.h"

#include <cstdint>
#include <vector>

// The persisted record, with the values of a new player.
struct SigninData : Mox::ModelData {
  int64_t lastSigninTime = Mox::TimeUtils::GetLocalTimeStamp();
  int64_t startTime = Mox::TimeUtils::GetLocalTimeStamp();  // first launch: day index 0
  std::vector<int> record;                                  // claimed 0-based day indices

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("lastSigninTime", r.lastSigninTime);
    v("startTime", r.startTime);
    v("record", r.record);
  }
};

class SigninModel : public Mox::BaseModel<SigninData> {
 public:
  SigninModel();
};
