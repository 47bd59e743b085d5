// Wall clock and local calendar on the C library's time-zone rules.
#include "engine/time/WallClock.h"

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

int64_t WallClock::FromLocal(const LocalDate& date, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = date.year - 1900;
  tm.tm_mon = date.month - 1;
  tm.tm_mday = date.day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const std::time_t t = mktime(&tm);
  return static_cast<int64_t>(t) * 1000;
}

int64_t WallClock::LocalMidnightMs(int64_t ms) {
  const LocalDate d = LocalDateOf(ms);
  int64_t m = FromLocal(d);
  // Where midnight does not exist (a zone that springs forward at 00:00), mktime moves it
  // forward; the day still begins at the first instant whose local date is d.
  if (LocalDateOf(m) != d) m = FromLocal(d, 1);
  return m;
}

int64_t WallClock::NextLocalMidnightMs(int64_t ms) {
  const LocalDate d = LocalDateOf(ms);
  // Noon of the day is never ambiguous; 24 hours later is the next day's late morning or
  // early afternoon whatever the daylight-saving change.
  const int64_t nextDay = FromLocal(d, 12) + 24LL * 3600 * 1000;
  return LocalMidnightMs(nextDay);
}

}  // namespace engine
