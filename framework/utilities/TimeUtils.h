// Time stamps and local-day arithmetic of the game: a time stamp is a 64-bit count of
// milliseconds since 1970-01-01 00:00:00 UTC; days are local calendar days, under the
// time-zone rules in force at each instant (so days of 23 or 25 hours count once each).
// Also the countdown text of the views. Depends on engine::WallClock (the clock and calendar
// shared with the SDK; tests inject the clock and set TZ).
#pragma once

#include "engine/time/WallClock.h"

#include <cstdint>
#include <string>

namespace Mox {

class TimeUtils {
 public:
  TimeUtils() = delete;

  // ---- time stamps --------------------------------------------------------------------------
  // The current time stamp (UTC milliseconds; the name notwithstanding, zone-independent).
  static int64_t GetLocalTimeStamp();
  // The local calendar date-time of a time stamp (milliseconds dropped).
  static engine::LocalDateTime TimeSpanToDateTime(int64_t time);

  // ---- days ---------------------------------------------------------------------------------
  // The time stamp of the local midnight that begins the local day of `time`.
  static int64_t GetZeroTimeByTimeStamp(int64_t time);
  // True when the local calendar date of `time` is before today's local date (a stamp of
  // yesterday or earlier); false for today and the future. Daily state resets on it.
  static bool isAfterDay(int64_t time);
  // Whole minutes between two local date-times (absolute, fraction dropped), as wall-clock time.
  static int GetSubMinutes(const engine::LocalDateTime& startTimer, const engine::LocalDateTime& endTimer);
  // Whole days between two local date-times (absolute, fraction dropped), as wall-clock time:
  // midnight to midnight is one day even across a daylight-saving change.
  static int GetSubDays(const engine::LocalDateTime& startTimer, const engine::LocalDateTime& endTimer);

  // ---- text ---------------------------------------------------------------------------------
  // A countdown as "hh:mm:ss" (needHour; hours may exceed two digits) or "mm:ss" (minutes not
  // limited to 59). A negative count shows as zero.
  static std::string FormatSecond(int second, bool needHour);
};

}  // namespace Mox
