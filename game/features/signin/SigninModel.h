// The sign-in model: the day of the first launch and the days claimed. Day indices are
// 0-based and count local calendar dates from the first launch (the date of startTime is day
// 0), so a daylight-saving change never moves today's card. Today's index is taken once per
// run: a run that crosses midnight keeps the day it started on. The record SigninData is
// stored as JSON under the key "SigninModel". Depends on the framework's model registry and
// the engine's wall clock.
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

  // Times before 1970 start from now; claimed days must be day indices (0 onwards, one a day).
  void CheckRanges(Mox::JsonReadIssues& issues) {
    const int64_t now = Mox::TimeUtils::GetLocalTimeStamp();
    Mox::KeepInRange<int64_t>(lastSigninTime, 0, INT64_MAX, now, "lastSigninTime", issues);
    Mox::KeepInRange<int64_t>(startTime, 0, INT64_MAX, now, "startTime", issues);
    const size_t before = record.size();
    std::erase_if(record, [](int day) { return day < 0 || day > 1'000'000; });
    if (record.size() != before) issues.push_back("record out of range");
  }
};

class SigninModel : public Mox::BaseModel<SigninData> {
 public:
  SigninModel();

  // Today's 0-based day index, computed on the first call of the run and kept.
  int getSigninDay();
  // The day has been claimed.
  bool isSignin(int day) const;
  // Records the claim of `day` and stores it; false (nothing stored) when the day was claimed
  // already or is no day of the calendar (below 0), so that a claim is paid at most once.
  bool Signin(int day);

  int todayDays = -1;  // today's index, -1 until computed
};
