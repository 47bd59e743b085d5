// Local days in zones whose clocks change at or next to midnight: the day's first instant
// is the first moment of that local date, whatever was asked before.
#include "engine/time/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using engine::LocalDate;
using engine::WallClock;

namespace {

class WallClockZoneTest : public ::testing::Test {
 protected:
  void TearDown() override { UseZone(previous_); }
  void UseZone(const std::string& zone) {
    if (zone.empty())
      unsetenv("TZ");
    else
      setenv("TZ", zone.c_str(), 1);
    tzset();
  }

 private:
  std::string previous_ = std::getenv("TZ") ? std::getenv("TZ") : "";
};

constexpr int64_t kS = 1000;

}  // namespace

TEST_F(WallClockZoneTest, DaysBeginAtTheirFirstInstantWhateverWasAskedBefore) {
  struct Case {
    const char* zone;
    const char* what;
    int64_t inside;    // an instant of the day (UTC seconds)
    int64_t midnight;  // its first instant
    int64_t next;      // the next day's first instant
  };
  const Case cases[] = {
      // 01:00 CDT goes back to 00:00 CST: the first hour repeats; the day starts at the first 00:00.
      {"America/Havana", "the first hour repeats", 1699162200 /* 00:30 CST, the second time */, 1699156800, 1699246800},
      {"America/Havana", "the first hour repeats (its first pass)", 1699158600, 1699156800, 1699246800},
      // 00:00 CST goes forward to 01:00 CDT: the day starts at 01:00.
      {"America/Havana", "midnight is skipped", 1678597200 + 3600, 1678597200, 1678597200 + 23 * 3600},
      {"America/Sao_Paulo", "midnight is skipped", 1541300400 + 7200, 1541300400, 1541300400 + 23 * 3600},
      // 24:00 CLST goes back to 23:00 CLT: the hour before midnight repeats, midnight comes once.
      {"America/Santiago", "the hour before midnight repeats", 1680408000 + 3600, 1680408000, 1680408000 + 86400},
  };
  const LocalDate earlier[] = {{2023, 7, 1}, {2023, 12, 1}, {2018, 1, 15}, {2023, 11, 5}};
  for (const Case& c : cases) {
    UseZone(c.zone);
    // mktime's daylight-saving guess follows the previous call; the answer must not.
    for (const LocalDate& before : earlier) {
      (void)WallClock::FromLocal(before, 12);
      (void)WallClock::LocalMidnightMs(WallClock::FromLocal(before));
      EXPECT_EQ(WallClock::LocalMidnightMs(c.inside * kS), c.midnight * kS) << c.zone << ": " << c.what;
      EXPECT_EQ(WallClock::NextLocalMidnightMs(c.inside * kS), c.next * kS) << c.zone << ": " << c.what;
    }
    EXPECT_LE(WallClock::LocalMidnightMs(c.inside * kS), c.inside * kS);
    EXPECT_EQ(WallClock::LocalDateOf(c.midnight * kS), WallClock::LocalDateOf(c.inside * kS)) << c.zone;
    EXPECT_NE(WallClock::LocalDateOf(c.midnight * kS - kS), WallClock::LocalDateOf(c.inside * kS))
        << c.zone << ": the second before belongs to the day before";
  }
}

TEST_F(WallClockZoneTest, ALocalTimeThatRepeatsIsItsFirstInstantAndASkippedOneTheEndOfTheGap) {
  UseZone("America/Havana");
  EXPECT_EQ(WallClock::FromLocal({2023, 11, 5}, 0, 30), 1699158600 * kS) << "00:30 CDT, not 00:30 CST";
  EXPECT_EQ(WallClock::FromLocal({2023, 3, 12}, 0, 30), 1678597200 * kS) << "00:30 does not exist: 01:00 CDT";
  EXPECT_EQ(WallClock::FromLocal({2023, 3, 12}, 12), 1678597200 * kS + 11 * 3600 * kS);
  UseZone("UTC");
  EXPECT_EQ(WallClock::FromLocal({1970, 1, 2}), 86400 * kS);
  EXPECT_EQ(WallClock::LocalMidnightMs(-1), -86400 * kS) << "before the epoch";
}
