// Wall clock and local calendar on the C library's time-zone rules.
#include "engine/time/WallClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
std::mutex g_sourceMutex;
std::function<int64_t()> g_source;

// Days from civil (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int64_t WallClock::NowMs() {
  {
    std::lock_guard lock(g_sourceMutex);
    if (g_source) return g_source();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetSource(std::function<int64_t()> source) {
  std::lock_guard lock(g_sourceMutex);
  g_source = std::move(source);
}

LocalDateTime WallClock::ToLocal(int64_t ms) {
  const std::time_t secs = static_cast<std::time_t>(FloorDiv(ms, 1000));
  std::tm tm{};
  localtime_r(&secs, &tm);
  LocalDateTime out;
  out.date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.weekday = tm.tm_wday;
  out.yearDay = tm.tm_yday;
  return out;
}

int64_t WallClock::DayNumber(const LocalDate& date) {
  return DaysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
}

int64_t WallClock::LocalDayNumber(int64_t ms) { return DayNumber(LocalDateOf(ms)); }

// Local times are found from the zone's offsets alone (localtime_r of candidate instants),
// never through mktime's guess of daylight saving, which depends on the dates asked before.
namespace {

// Local seconds since the epoch ("wall time as if UTC") of an instant, and the instant's offset.
int64_t LocalSeconds(int64_t utcSeconds, int64_t* offset = nullptr) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  if (offset) *offset = tm.tm_gmtoff;
  return DaysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday)) *
             86400 +
         int64_t{tm.tm_hour} * 3600 + int64_t{tm.tm_min} * 60 + tm.tm_sec;
}

// The first instant (UTC seconds) whose local time is `local` (local seconds since the epoch),
// or, where that local time is skipped, the first instant after the gap.
int64_t FirstInstantOf(int64_t local) {
  // Every offset in force within a day of the time: each gives a candidate instant, which is
  // right when that offset is in force at it. A zone changes its offset at most a few times in
  // two days, so probes twelve hours apart see every offset.
  int64_t best = 0;
  bool found = false;
  int64_t lowest = 0, highest = 0;
  bool any = false;
  constexpr int64_t kHour = 3600;
  for (int64_t probe = local - 26 * kHour; probe <= local + 26 * kHour; probe += 12 * kHour) {
    int64_t offset = 0;
    LocalSeconds(probe, &offset);
    const int64_t candidate = local - offset;
    lowest = any ? std::min(lowest, candidate) : candidate;
    highest = any ? std::max(highest, candidate) : candidate;
    any = true;
    if (LocalSeconds(candidate) == local && (!found || candidate < best)) {
      best = candidate;
      found = true;
    }
  }
  if (found) return best;
  // A skipped local time: the gap's end is the first instant whose local time is past it.
  int64_t lo = lowest, hi = highest;  // local(lo) < local, local(hi) > local
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (LocalSeconds(mid) < local ? lo : hi) = mid;
  }
  return hi;
}

}  // namespace

int64_t WallClock::FromLocal(const LocalDate& date, int hour, int minute, int second) {
  const int64_t local = DayNumber(date) * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
  return FirstInstantOf(local) * 1000;
}

int64_t WallClock::LocalMidnightMs(int64_t ms) { return FromLocal(LocalDateOf(ms)); }

int64_t WallClock::NextLocalMidnightMs(int64_t ms) {
  const LocalDate d = LocalDateOf(ms);
  return FirstInstantOf((DayNumber(d) + 1) * 86400) * 1000;
}

}  // namespace engine
