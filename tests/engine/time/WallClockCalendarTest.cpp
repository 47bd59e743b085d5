// The wall clock's local calendar in a zone with daylight saving: days of 23 and 25 hours,
// midnights, and local times that do not exist or repeat.
#include "engine/time/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Checks local dates, midnights and day numbers in one fixed zone, whatever zone the machine uses.
// Setup saves TZ and replaces it; teardown restores it and clears the injected source, since both
// outlive a test and would affect later ones. Day lengths are compared in elapsed milliseconds, so
// nothing here takes a day to be 24 hours.
class WallClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", "America/New_York", 1);
    // Changing the variable is not enough: tzset makes the C library take up the new zone.
    tzset();
  }
  void TearDown() override {
    if (previous_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", previous_.c_str(), 1);
    tzset();
    engine::WallClock::SetSource(nullptr);
  }
  std::string previous_;
};

constexpr int64_t kHour = 3600 * 1000;

TEST_F(WallClockTest, DaysAroundDaylightSavingChangesCountAsOneEach) {
  using engine::WallClock;
  // 2024: clocks go forward on 10 March and back on 3 November.
  struct Case {
    engine::LocalDate day;
    int64_t hours;
  };
  const Case cases[] = {{{2024, 3, 9}, 24}, {{2024, 3, 10}, 23}, {{2024, 11, 3}, 25}, {{2024, 11, 4}, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.day);
    const int64_t midnight = WallClock::FromLocal(c.day);
    EXPECT_EQ(WallClock::LocalDateOf(midnight), c.day);
    EXPECT_EQ(WallClock::NextLocalMidnightMs(midnight) - midnight, c.hours * kHour);
    // The last millisecond of the 25-hour day lies 89,999,999 ms after midnight, beyond 24 hours
    // (86,400,000), and must still map to the same midnight.
    EXPECT_EQ(WallClock::LocalMidnightMs(midnight + c.hours * kHour - 1), midnight);
    EXPECT_EQ(WallClock::LocalDayNumber(midnight + c.hours * kHour - 1), WallClock::DayNumber(c.day));
    EXPECT_EQ(WallClock::LocalDayNumber(WallClock::NextLocalMidnightMs(midnight)), WallClock::DayNumber(c.day) + 1);
  }
}

TEST_F(WallClockTest, RepeatedLocalTimesGiveTheFirstInstant) {
  using engine::WallClock;
  // 01:30 comes 90 and again 150 minutes after this midnight; the earlier one is expected.
  const int64_t first = WallClock::FromLocal({2024, 11, 3}, 1, 30);
  const engine::LocalDateTime local = WallClock::ToLocal(first);
  EXPECT_EQ(local.hour, 1);
  EXPECT_EQ(local.minute, 30);
  EXPECT_EQ(WallClock::ToLocal(first + kHour).hour, 1) << "the same local time again, an hour later";
  EXPECT_EQ(first - WallClock::FromLocal({2024, 11, 3}), 90 * 60 * 1000);
}

TEST_F(WallClockTest, TheSourceIsInjectable) {
  engine::WallClock::SetSource([] { return int64_t{1700000000123}; });
  EXPECT_EQ(engine::WallClock::NowMs(), 1700000000123);
  engine::WallClock::SetSource(nullptr);
  EXPECT_GT(engine::WallClock::NowMs(), 1700000000123);
}

}  // namespace
