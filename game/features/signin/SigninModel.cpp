// The sign-in model: today's index, the claimed days.
#include "game/features/signin/SigninModel.h"

#include "engine/core/Log.h"
#include "engine/time/WallClock.h"

#include <algorithm>

SigninModel::SigninModel() : BaseModel(Mox::ModelAttribute("SigninModel")) {}

int SigninModel::getSigninDay() {
  if (todayDays < 0 && data) {
    const int64_t days = engine::WallClock::LocalDayNumber(Mox::TimeUtils::GetLocalTimeStamp()) -
                         engine::WallClock::LocalDayNumber(data->startTime);
    // A clock set back before the first launch shows the first day, never a negative one.
    todayDays = static_cast<int>(std::clamp<int64_t>(days, 0, 1'000'000));
  }
  return todayDays;
}

bool SigninModel::isSignin(int day) const {
  return data && std::find(data->record.begin(), data->record.end(), day) != data->record.end();
}

bool SigninModel::Signin(int day) {
  if (!data || day < 0) return false;
  if (isSignin(day)) {
    engine::Log::Warningf("SigninModel: day {} is claimed already; nothing is paid twice", day);
    return false;
  }
  data->record.push_back(day);
  data->lastSigninTime = Mox::TimeUtils::GetLocalTimeStamp();
  Save();
  return true;
}
