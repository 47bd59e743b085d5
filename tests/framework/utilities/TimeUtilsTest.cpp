// Time stamps, local days and countdown text, in a zone with daylight saving and in fixed
// zones. The wall clock is injected; TZ is set per test.
#include "engine/time/WallClock.h"
#include "framework/utilities/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

using engine::LocalDate;
using engine::WallClock;
using Mox::TimeUtils;

namespace {

constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;

// Sets TZ for one test and puts the previous value back afterwards; the wall clock is fixed.
class ZoneTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ASSERT_TRUE(std::filesystem::exists(std::string("/usr/share/zoneinfo/") + GetParam()))
        << "time-zone data is missing (tools/install-deps.sh installs tzdata)";
    setenv("TZ", GetParam(), 1);
    tzset();
  }
  void TearDown() override {
    WallClock::SetSource(nullptr);
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void SetNow(int64_t ms) {
    WallClock::SetSource([ms] { return ms; });
  }
  static int64_t Local(LocalDate d, int h, int m = 0) { return WallClock::FromLocal(d, h, m); }

 private:
  std::optional<std::string> previous_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// In every zone
// ---------------------------------------------------------------------------------------------
INSTANTIATE_TEST_SUITE_P(Zones, ZoneTest, ::testing::Values("America/New_York", "Asia/Shanghai", "UTC"),
                         [](const auto& param) {
                           std::string name = param.param;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

TEST_P(ZoneTest, TimeStampIsTheWallClockInUtcMilliseconds) {
  SetNow(1'700'000'000'123);
  EXPECT_EQ(TimeUtils::GetLocalTimeStamp(), 1'700'000'000'123);
}

TEST_P(ZoneTest, IsAfterDayAroundLocalMidnight) {
  const LocalDate jan9{2024, 1, 9}, jan10{2024, 1, 10}, jul9{2024, 7, 9}, jul10{2024, 7, 10};
  for (auto [before, after] : {std::pair{jan9, jan10}, std::pair{jul9, jul10}}) {
    SCOPED_TRACE(before.month);
    SetNow(Local(after, 0, 1));
    EXPECT_TRUE(TimeUtils::isAfterDay(Local(before, 23, 59))) << "one minute before midnight, seen after it";
    EXPECT_TRUE(TimeUtils::isAfterDay(Local(before, 0, 0)));
    EXPECT_FALSE(TimeUtils::isAfterDay(Local(after, 0, 0)));
    EXPECT_FALSE(TimeUtils::isAfterDay(Local(after, 0, 1)));
    SetNow(Local(before, 23, 59));
    EXPECT_FALSE(TimeUtils::isAfterDay(Local(before, 0, 1))) << "earlier today";
    EXPECT_FALSE(TimeUtils::isAfterDay(Local(after, 12))) << "the future";
  }
}

TEST_P(ZoneTest, LocalDateTimeFollowsTheRulesOfTheInstant) {
  // Half past midnight in summer and in winter: the date is the local one in both seasons.
  for (LocalDate d : {LocalDate{2024, 1, 15}, LocalDate{2024, 7, 1}}) {
    const engine::LocalDateTime t = TimeUtils::TimeSpanToDateTime(Local(d, 0, 30) + 999);
    EXPECT_EQ(t.date, d);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 0);
  }
}

TEST_P(ZoneTest, EveryDayOfAYearStartsOnceAtItsLocalMidnight) {
  // Hourly stamps through 2024 (a leap year): 366 distinct day starts, each a local midnight,
  // never later than the stamp and less than a day before it.
  const int64_t start = Local({2024, 1, 1}, 0);
  const int64_t end = Local({2025, 1, 1}, 0);
  std::set<int64_t> starts;
  for (int64_t t = start; t < end; t += kHour + 7 * kMinute) {
    const int64_t zero = TimeUtils::GetZeroTimeByTimeStamp(t);
    ASSERT_LE(zero, t);
    ASSERT_LT(t - zero, 25 * kHour);
    ASSERT_EQ(WallClock::LocalDateOf(zero), WallClock::LocalDateOf(t));
    const engine::LocalDateTime z = TimeUtils::TimeSpanToDateTime(zero);
    ASSERT_EQ(z.hour * 60 + z.minute, 0);
    starts.insert(zero);
  }
  EXPECT_EQ(starts.size(), 366u);
}

TEST_P(ZoneTest, GetZeroTimeIsNeverLaterAndLessThanADayEarlier) {
  for (int64_t t :
       {int64_t{0}, int64_t{1}, int64_t{86'399'999}, int64_t{1'700'000'000'000}, int64_t{1'710'054'000'000}})
    EXPECT_TRUE(TimeUtils::GetZeroTimeByTimeStamp(t) <= t && t - TimeUtils::GetZeroTimeByTimeStamp(t) < 86'400'000)
        << t;
}

TEST_P(ZoneTest, WholeMinutesAndDaysBetweenDateTimes) {
  const auto at = [](LocalDate d, int h, int m, int s = 0) {
    engine::LocalDateTime t;
    t.date = d;
    t.hour = h;
    t.minute = m;
    t.second = s;
    return t;
  };
  const LocalDate a{2024, 2, 28}, b{2024, 3, 1};
  EXPECT_EQ(TimeUtils::GetSubMinutes(at(a, 10, 0), at(a, 10, 59, 59)), 59);
  EXPECT_EQ(TimeUtils::GetSubMinutes(at(a, 11, 0), at(a, 10, 0)), 60) << "absolute";
  EXPECT_EQ(TimeUtils::GetSubDays(at(a, 0, 0), at(b, 0, 0)), 2) << "through the leap day";
  EXPECT_EQ(TimeUtils::GetSubDays(at(a, 12, 0), at(b, 11, 59)), 1) << "fraction dropped";
  EXPECT_EQ(TimeUtils::GetSubDays(at(b, 0, 0), at(a, 0, 0)), 2);
}

// ---------------------------------------------------------------------------------------------
// Across daylight-saving changes (America/New_York: 2024-03-10 has 23 hours, 2024-11-03 has 25)
// ---------------------------------------------------------------------------------------------
class DaylightSavingTest : public ZoneTest {};
INSTANTIATE_TEST_SUITE_P(NewYork, DaylightSavingTest, ::testing::Values("America/New_York"),
                         [](const auto&) { return std::string("America_New_York"); });

TEST_P(DaylightSavingTest, ShortAndLongDaysCountOnce) {
  const LocalDate mar9{2024, 3, 9}, mar10{2024, 3, 10}, mar11{2024, 3, 11};
  const LocalDate nov2{2024, 11, 2}, nov3{2024, 11, 3}, nov4{2024, 11, 4};
  ASSERT_EQ(Local(mar11, 0) - Local(mar10, 0), 23 * kHour);
  ASSERT_EQ(Local(nov4, 0) - Local(nov3, 0), 25 * kHour);

  // The day after the short day: yesterday is an earlier day although its midnight is only 23
  // hours back.
  SetNow(Local(mar11, 0, 1));
  EXPECT_TRUE(TimeUtils::isAfterDay(Local(mar10, 23, 59)));
  EXPECT_TRUE(TimeUtils::isAfterDay(Local(mar10, 0, 0)));
  SetNow(Local(mar10, 23, 59));
  EXPECT_FALSE(TimeUtils::isAfterDay(Local(mar10, 0, 1)));
  EXPECT_TRUE(TimeUtils::isAfterDay(Local(mar9, 23, 59)));

  // The long day: a stamp 24 hours and more back on the same date is still today.
  SetNow(Local(nov3, 23, 30));
  EXPECT_FALSE(TimeUtils::isAfterDay(Local(nov3, 0, 10)));
  EXPECT_TRUE(TimeUtils::isAfterDay(Local(nov2, 23, 59)));
  SetNow(Local(nov4, 0, 1));
  EXPECT_TRUE(TimeUtils::isAfterDay(Local(nov3, 23, 59)));

  // Midnight to midnight is one day on both.
  EXPECT_EQ(TimeUtils::GetSubDays(TimeUtils::TimeSpanToDateTime(Local(mar10, 0)),
                                  TimeUtils::TimeSpanToDateTime(Local(mar11, 0))),
            1);
  EXPECT_EQ(TimeUtils::GetSubDays(TimeUtils::TimeSpanToDateTime(Local(nov3, 0)),
                                  TimeUtils::TimeSpanToDateTime(Local(nov4, 0))),
            1);
}

TEST_P(DaylightSavingTest, SummerDatesUseTheSummerOffset) {
  // 00:30 on 1 July (UTC-4) is still 1 July; under the winter offset it would read 30 June.
  const int64_t t = Local({2024, 7, 1}, 0, 30);
  EXPECT_EQ(TimeUtils::TimeSpanToDateTime(t).date, (LocalDate{2024, 7, 1}));
  EXPECT_EQ(TimeUtils::GetZeroTimeByTimeStamp(t), t - 30 * kMinute);
  SetNow(t);
  EXPECT_FALSE(TimeUtils::isAfterDay(t - 20 * kMinute));
  EXPECT_TRUE(TimeUtils::isAfterDay(t - 40 * kMinute));
}

// ---------------------------------------------------------------------------------------------
// Countdown text
// ---------------------------------------------------------------------------------------------
TEST(FormatSecondTest, HoursMinutesSeconds) {
  struct Case {
    int second;
    bool needHour;
    const char* text;
  };
  const Case cases[] = {
      {0, false, "00:00"},      {0, true, "00:00:00"},          {35999, true, "09:59:59"},   {36000, true, "10:00:00"},
      {3725, true, "01:02:05"}, {39'999 + 1, true, "11:06:40"}, {65, false, "01:05"},        {6000, false, "100:00"},
      {59, false, "00:59"},     {600, false, "10:00"},          {360000, true, "100:00:00"}, {3599, true, "00:59:59"},
      {-1, false, "00:00"},     {-3600, true, "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeUtils::FormatSecond(c.second, c.needHour), c.text) << c.second;
}
