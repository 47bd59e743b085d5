// MoxSDKUtils: clock texts, random texts and picks (the weighted draw honours its weights
// exactly), the local-calendar day check across clock changes, and the count-up animation.
#include "engine/core/Random.h"
#include "sdk/core/MoxSDKUtils.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

using namespace Mox::SDK;
using engine::LocalDate;
using engine::WallClock;

namespace {

class MoxSDKUtilsTest : public sdktest::SdkTest {
 protected:
  // TZ belongs to the whole process, so the New York zone set by a test must be dropped here; left
  // in place, it would shift the local dates of tests that run later.
  void TearDown() override { SetZone(nullptr); }
  static void SetZone(const char* tz) {
    // A null zone means the system's own: the variable is removed, because setenv needs a real
    // string as its value.
    if (tz)
      setenv("TZ", tz, 1);
    else
      unsetenv("TZ");
    // The C library may keep the zone it read earlier; tzset makes it read TZ again, so the change
    // counts for the next conversion.
    tzset();
  }
  static void SetNow(int64_t ms) {
    // The time is captured by value, as the source is called long after this function has
    // returned.
    WallClock::SetSource([ms] { return ms; });
  }
};

}  // namespace

TEST_F(MoxSDKUtilsTest, ParseSecondPadsFieldsAndNeverCapsTheLeadingOne) {
  struct Case {
    int second;
    bool needHour;
    const char* text;
  };
  // 3661 s is 1 h + 1 min + 1 s. Without the hour field minutes don't carry over, so 6000 s reads
  // as 100 minutes; with it, 360000 s gives a three-digit hour instead of wrapping at 24 or 99.
  const Case cases[] = {{3661, true, "01:01:01"}, {36000, true, "10:00:00"}, {360000, true, "100:00:00"},
                        {59, false, "00:59"},     {6000, false, "100:00"},   {0, true, "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(MoxSDKUtils::ParseSecond(c.second, c.needHour), c.text) << c.second;
}

TEST_F(MoxSDKUtilsTest, RandomStringUsesTheWholeAlphabet) {
  engine::Random::Shared().Seed(7);
  const std::string s = MoxSDKUtils::RandomString(4000);
  ASSERT_EQ(s.size(), 4000u);
  // The set folds repeats, leaving the distinct characters. With 4000 draws over 62 characters one
  // is expected about 64 times, so a missing one points to a range that stops short.
  const std::set<char> seen(s.begin(), s.end());
  EXPECT_EQ(seen.size(), 62u);
  // Together with the count of 62 this pins the alphabet to 26 + 26 letters and 10 digits. The
  // cast is needed because isalnum is undefined for a negative char.
  for (char c : seen) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  EXPECT_EQ(MoxSDKUtils::RandomString(0), "");
  EXPECT_EQ(MoxSDKUtils::RandomString(-3), "");
}

TEST_F(MoxSDKUtilsTest, UniformPickOfOneAndOfNone) {
  EXPECT_EQ(MoxSDKUtils::RandomItem(std::vector<int>{42}), 42);
  // An empty list has nothing to return, so the item type's default comes back: 0 for int, the
  // empty text for string. A caller can't tell that 0 from a picked 0.
  EXPECT_EQ(MoxSDKUtils::RandomItem(std::vector<int>{}), 0);
  EXPECT_EQ(MoxSDKUtils::RandomItem(std::vector<std::string>{}), "");
}

TEST_F(MoxSDKUtilsTest, WeightedDrawNeverPicksAWeightOfZero) {
  engine::Random::Shared().Seed(99);
  const std::function<int(const int&)> weight = [](const int& w) { return w; };
  // Items are their own weights; the zero and negative items must never come out.
  const std::vector<int> items = {0, 5, 0, 15, -4};
  int fives = 0, fifteens = 0;
  for (int i = 0; i < 8000; ++i) {
    const int got = MoxSDKUtils::RandomItem(items, weight);
    // The assertion has to stop the test at a wrong pick, since the count below books whatever
    // isn't 5 as a fifteen.
    ASSERT_TRUE(got == 5 || got == 15) << got;
    (got == 5 ? fives : fifteens)++;
  }
  // Only 5 and 15 carry weight, so 5 is due 5 / 20 = 0.25 of the draws. The spread of that share
  // over 8000 draws is about 0.005, which puts the tolerance of 0.03 near six times it.
  EXPECT_NEAR(static_cast<double>(fives) / 8000, 0.25, 0.03) << "in proportion to the weights";
  EXPECT_EQ(MoxSDKUtils::RandomItem(std::vector<int>{0, 5}, weight), 5) << "the first item no longer wins a draw of 0";
}

TEST_F(MoxSDKUtilsTest, WeightedDrawWithNothingToDrawGivesTheDefault) {
  const std::function<int(const int&)> weight = [](const int& w) { return w; };
  EXPECT_EQ(MoxSDKUtils::RandomItem(std::vector<int>{}, weight), 0);
  EXPECT_EQ(MoxSDKUtils::RandomItem(std::vector<int>{0, 0}, weight), 0);
  // Calling an empty std::function would throw bad_function_call; the default of 0 shows that the
  // missing weight function is noticed first.
  EXPECT_EQ(MoxSDKUtils::RandomItem(std::vector<int>{3}, std::function<int(const int&)>{}), 0);
  // PickWeighted answers with an index. Three weights have the indices 0 to 2, so 3, one past the
  // end, means that none was picked.
  EXPECT_EQ(MoxSDKUtils::PickWeighted({0, 0, 0}, 0), 3u);
}

TEST_F(MoxSDKUtilsTest, DayCheckFollowsTheLocalCalendar) {
  SetZone("America/New_York");
  // 2024-03-11 follows the 23-hour day of the spring clock change; 2024-11-04 the 25-hour one.
  struct Case {
    LocalDate today;
    LocalDate day;
    int hour, minute;
    bool after;
    const char* what;
  };
  const Case cases[] = {
      {{2024, 6, 12}, {2024, 6, 12}, 0, 5, false, "earlier today"},
      {{2024, 6, 12}, {2024, 6, 11}, 23, 59, true, "23:59 yesterday"},
      {{2024, 6, 12}, {2024, 6, 13}, 0, 1, false, "tomorrow"},
      {{2024, 3, 11}, {2024, 3, 10}, 12, 0, true, "yesterday, a 23-hour day"},
      {{2024, 3, 11}, {2024, 3, 10}, 23, 30, true, "late yesterday, a 23-hour day"},
      {{2024, 11, 4}, {2024, 11, 3}, 0, 30, true, "yesterday, a 25-hour day"},
      {{2024, 11, 4}, {2024, 11, 3}, 23, 59, true, "late yesterday, a 25-hour day"},
      {{2024, 11, 4}, {2024, 11, 4}, 0, 0, false, "this midnight"},
  };
  for (const Case& c : cases) {
    // Now is 08:00 local time, so 23:59 yesterday lies only 8 h 1 min back and still counts as an
    // earlier day, while 00:05 today, 7 h 55 min back, doesn't. Elapsed hours can't decide this.
    // FromLocal converts in the current zone, hence SetZone before the loop.
    SetNow(WallClock::FromLocal(c.today, 8, 0, 0));
    EXPECT_EQ(MoxSDKUtils::isAfterDay(WallClock::FromLocal(c.day, c.hour, c.minute, 0)), c.after) << c.what;
  }
}

TEST_F(MoxSDKUtilsTest, LocalDateTimeUsesTheOffsetOfThatInstant) {
  SetZone("America/New_York");
  // 2024-07-03 09:46:40 UTC is 05:46:40 in summer time (UTC-4), not the UTC-5 of 1970.
  const engine::LocalDateTime t = MoxSDKUtils::TimeSpanToDateTime(1720000000999);
  EXPECT_EQ(t.date, (LocalDate{2024, 7, 3}));
  EXPECT_EQ(t.hour, 5);
  EXPECT_EQ(t.minute, 46);
  // The instant ends in 999 ms, which are cut off; rounding would give 41.
  EXPECT_EQ(t.second, 40);
}

TEST_F(MoxSDKUtilsTest, IsPhoneIsATallScreen) {
  // 2340 / 1080 is about 2.17 and 2048 / 1536 about 1.33; the test leaves open where between them
  // the limit lies.
  app.GetScene().SetScreenSize({1080, 2340});
  EXPECT_TRUE(MoxSDKUtils::IsPhone());
  app.GetScene().SetScreenSize({1536, 2048});
  EXPECT_FALSE(MoxSDKUtils::IsPhone());
}

TEST_F(MoxSDKUtilsTest, IncreaseAnimCountsUpToTheTargetOverItsTime) {
  std::vector<int> values;
  const auto id = MoxSDKUtils::IncreaseAnim(
      0, 100, [&](int v) { values.push_back(v); }, 1.0f);
  ASSERT_TRUE(id);
  app.RunFor(0.5);
  ASSERT_FALSE(values.empty());
  // Half of the time has passed. The wide band around 50 leaves room for frame steps and for a
  // curve that isn't straight.
  EXPECT_GT(values.back(), 30);
  EXPECT_LT(values.back(), 70);
  // 0.5 + 0.6 s runs past the one-second duration, so the last value must be the exact target and
  // not the one of the last frame before it.
  app.RunFor(0.6);
  EXPECT_EQ(values.back(), 100);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]);
  const size_t count = values.size();
  app.RunFor(0.5);
  EXPECT_EQ(values.size(), count) << "the animation ends at its target";

  std::vector<float> stopped;
  const auto other = MoxSDKUtils::IncreaseAnim(
      0.f, 10.f, [&](float v) { stopped.push_back(v); }, 1.0f);
  // The returned id is a routine of the SDK root, so the animation is stopped there. The count is
  // taken after the removal, which allows for a value delivered at the start.
  root->RemoveRoutine(other);
  const size_t before = stopped.size();
  app.RunFor(2);
  EXPECT_EQ(stopped.size(), before) << "a stopped animation calls back no more";
}
