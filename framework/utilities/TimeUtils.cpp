// Time stamps, local days and countdown text on the engine's wall clock.
#include "framework/utilities/TimeUtils.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Mox {

namespace {
// Seconds of wall-clock time since 1970-01-01 00:00 of a local date-time, as if every day had
// 24 hours: differences of two are wall-clock differences.
int64_t WallSeconds(const engine::LocalDateTime& t) {
  return engine::WallClock::DayNumber(t.date) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}
}  // namespace

int64_t TimeUtils::GetLocalTimeStamp() { return engine::WallClock::NowMs(); }

engine::LocalDateTime TimeUtils::TimeSpanToDateTime(int64_t time) { return engine::WallClock::ToLocal(time); }

int64_t TimeUtils::GetZeroTimeByTimeStamp(int64_t time) { return engine::WallClock::LocalMidnightMs(time); }

bool TimeUtils::isAfterDay(int64_t time) {
  return engine::WallClock::LocalDayNumber(time) < engine::WallClock::LocalDayNumber(GetLocalTimeStamp());
}

int TimeUtils::GetSubMinutes(const engine::LocalDateTime& startTimer, const engine::LocalDateTime& endTimer) {
  return static_cast<int>(std::llabs(WallSeconds(endTimer) - WallSeconds(startTimer)) / 60);
}

int TimeUtils::GetSubDays(const engine::LocalDateTime& startTimer, const engine::LocalDateTime& endTimer) {
  return static_cast<int>(std::llabs(WallSeconds(endTimer) - WallSeconds(startTimer)) / 86400);
}

std::string TimeUtils::FormatSecond(int second, bool needHour) {
  if (second < 0) second = 0;
  if (needHour) {
    const int h = second / 3600, m = second % 3600 / 60, s = second % 60;
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
  }
  return fmt::format("{:02}:{:02}", second / 60, second % 60);
}

}  // namespace Mox
