// Wall-clock milliseconds since 1970-01-01 UTC and the local calendar, both injectable.
// Local dates follow the time-zone rules of each instant (the TZ environment variable), so
// day arithmetic stays right across daylight-saving changes.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct LocalDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool operator==(const LocalDate&) const = default;
  auto operator<=>(const LocalDate&) const = default;
};

struct LocalDateTime {
  LocalDate date;
  int hour = 0, minute = 0, second = 0;
  int weekday = 4;  // 0 = Sunday
  int yearDay = 0;  // 0..365
};

class WallClock {
 public:
  // Milliseconds since the epoch, from the current source (system clock by default).
  static int64_t NowMs();
  // Replace the source (tests, stepped runs). Pass nullptr to restore the system clock.
  static void SetSource(std::function<int64_t()> source);

  // The local calendar date and time of an instant.
  static LocalDateTime ToLocal(int64_t ms);
  static LocalDate LocalDateOf(int64_t ms) { return ToLocal(ms).date; }
  // Days since 1970-01-01 of the instant's local calendar date (a civil day number, so the
  // difference of two is the number of calendar days between them, whatever their length).
  static int64_t LocalDayNumber(int64_t ms);
  // The instant of local midnight that begins the instant's local day.
  static int64_t LocalMidnightMs(int64_t ms);
  // The instant of the next local midnight after the instant.
  static int64_t NextLocalMidnightMs(int64_t ms);
  // Civil day number of a calendar date.
  static int64_t DayNumber(const LocalDate& date);
  // The instant of local time date/h:m:s: the first one when the local time repeats, the end
  // of the gap when it is skipped. Found from the zone's offsets, so no earlier call changes it.
  static int64_t FromLocal(const LocalDate& date, int hour = 0, int minute = 0, int second = 0);
};

}  // namespace engine
