// SDK timers driven by the SDK root on a stepped clock: call counts and due times, argument
// checks, ids, deletion during a pass, pause and resume, fixed timers, failing callbacks.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/SDKTimerManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Mox::SDK;

namespace {

// Each test gets its own application and SDK root, and stepping the application is what makes the
// root examine the timers. Tests rely on the fresh start: ids begin at 1 and due times count from
// clock zero.
class SDKTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { SDKStartup::CreateRoot(SDKStartupSettings{}); }
  // Frames of 1/60 s until `seconds` of clock time have passed.
  void Run(double seconds) { app.RunFor(seconds, 1.0 / 60.0); }
  SDKTimerManager& timers() { return SDKTimerManager::Instance(); }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
};

}  // namespace

// The arguments are interval 1, count 0 and start 0. A start of 0 is replaced by the interval, so
// the first call is due at 1 s, not at once.
TEST_F(SDKTimerTest, DelayTimerForeverCallsOnceASecondFromOneSecondOn) {
  std::vector<double> at;
  const int id = timers().CallActionDelay([&] { at.push_back(engine::Time::unscaledTime()); }, 1, 0, 0);
  Run(0.95);
  EXPECT_TRUE(at.empty());
  // The clock is now at about 10.05 s, just past the tenth due time, so the calls at 1, 2 and so
  // on up to 10 s give ten entries.
  Run(9.1);
  ASSERT_EQ(at.size(), 10u);
  // A timer is called on the first examined step at or after its due time, so it can be up to one
  // frame late; the small extra absorbs rounding.
  EXPECT_NEAR(at.front(), 1.0, 1.0 / 60 + 1e-6);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.0, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(timers().ContainTimer(id)) << "count 0 never ends";
}

TEST_F(SDKTimerTest, CountedTimersEndAfterTheirLastCall) {
  int delayCalls = 0, deltaCalls = 0;
  double deltaAt = -1;
  // Interval 1, count 3, start 0: calls at 1, 2 and 3 s, after which the id is gone.
  const int delay = timers().CallActionDelay([&] { ++delayCalls; }, 1, 3, 0);
  const int delta = timers().CallActionDelta(
      [&] {
        ++deltaCalls;
        deltaAt = engine::Time::time();
      },
      1, 1, 2.5f);
  // Stops just short of the 2.5 s start of the delta timer; the next Run takes the clock to about
  // 3.45 s, past it.
  Run(2.45);
  EXPECT_EQ(deltaCalls, 0);
  Run(1.0);
  EXPECT_EQ(deltaCalls, 1);
  EXPECT_NEAR(deltaAt, 2.5, 1.0 / 60 + 1e-6) << "a delta timer is examined every frame";
  EXPECT_FALSE(timers().ContainTimer(delta));
  Run(5);
  EXPECT_EQ(delayCalls, 3);
  EXPECT_EQ(deltaCalls, 1);
  EXPECT_FALSE(timers().ContainTimer(delay));
}

// The two kinds write their log line differently. A delay timer joins the numbers without
// separators, after a start of 0 has become the interval: -1, 1, 0 is logged as "-1", "1", "-1",
// which reads "-11-1". A delta timer logs them as given, with commas: "-1,1,0".
TEST_F(SDKTimerTest, BadArgumentsAreRefusedWithTheirLogLines) {
  struct Case {
    bool delay;
    float interval;
    int count;
    float start;
    const char* line;  // nullptr: accepted
  };
  const Case cases[] = {
      {true, -1, 1, 0, "error add timer args:-11-1"},  // the start of 0 became the interval
      {false, -1, 1, 0, "error add timer args:-1,1,0"},
      {true, 1, -1, 0, "error add timer args:1-11"},
      {true, 1, 1, -2, "error add timer args:11-2"},
      {false, 1, -2, 3, "error add timer args:1,-2,3"},
      {false, 1, 1, -1, nullptr},  // a negative start on a delta timer means "due at once"
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that a line logged for an earlier case cannot satisfy this
    // one.
    engine::LogCapture log;
    const int id = c.delay ? timers().CallActionDelay([] {}, c.interval, c.count, c.start)
                           : timers().CallActionDelta([] {}, c.interval, c.count, c.start);
    if (c.line) {
      // 0 can mean "refused" because real ids start at 1.
      EXPECT_EQ(id, 0) << c.line;
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.line;
    } else {
      EXPECT_GT(id, 0);
      EXPECT_FALSE(log.Contains("error add timer args"));
    }
  }
}

// Delay and delta timers draw from one counter, so an id names one timer whichever kind it is, and
// DeleteTimer needs no hint about the kind. Deleting 2 leaves a gap; the next id is still 4.
TEST_F(SDKTimerTest, IdsCountAcrossBothTablesFromOne) {
  EXPECT_EQ(timers().CallActionDelay([] {}, 1, 0, 0), 1);
  EXPECT_EQ(timers().CallActionDelta([] {}, 1, 0, 0), 2);
  EXPECT_EQ(timers().CallActionDelay([] {}, 1, 0, 0), 3);
  timers().DeleteTimer(2);
  EXPECT_EQ(timers().CallActionDelta([] {}, 1, 0, 0), 4) << "ids are never reused";
}

TEST_F(SDKTimerTest, ATimerDeletedByAnotherInTheSamePassIsNotCalled) {
  int victimCalls = 0;
  int victim = 0;
  // Both timers fall due at 1 s in the same pass, and this one, added first, runs first. The
  // lambda holds victim by reference, so at call time it sees the id assigned on the next line,
  // not the 0 of this moment.
  timers().CallActionDelay([&] { timers().DeleteTimer(victim); }, 1, 1, 0);
  victim = timers().CallActionDelay([&] { ++victimCalls; }, 1, 1, 0);
  Run(3);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_FALSE(timers().ContainTimer(victim));
}

// The outer timer fires once at 0.5 s and adds an inner one with start -1, which is due at once.
// If a pass also visited timers added during it, both frame numbers would be equal.
TEST_F(SDKTimerTest, ATimerAddedDuringAPassWaitsForTheNextPass) {
  std::vector<int64_t> frames;
  timers().CallActionDelta(
      [&] {
        frames.push_back(engine::Time::frameCount());
        timers().CallActionDelta([&] { frames.push_back(engine::Time::frameCount()); }, 1, 1, -1);
      },
      1, 1, 0.5f);
  Run(1);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1) << "due at once, but only on the next frame's pass";
}

TEST_F(SDKTimerTest, PauseKeepsTheDueTimeAndResumeCallsAtTheNextPass) {
  std::vector<double> at;
  const int id = timers().CallActionDelay([&] { at.push_back(engine::Time::unscaledTime()); }, 1, 0, 0);
  timers().PauseTimer(id);
  // Three due times, at 1, 2 and 3 s, pass while the timer is paused. They are not made up one by
  // one: resuming brings a single late call.
  Run(3.5);
  EXPECT_TRUE(at.empty());
  timers().RecoverTimer(id);
  Run(0.04);  // two frames: at least one fixed step, where delay timers are examined
  ASSERT_EQ(at.size(), 1u) << "overdue: called at the first pass after resuming, only once";
  EXPECT_NEAR(at[0], 3.5, 0.05);
  Run(1.1);
  ASSERT_EQ(at.size(), 2u);
  // The late call comes at about 3.5 s, so the next is due at about 4.5 s, not at 4 s as the
  // original rhythm would have it.
  EXPECT_NEAR(at[1] - at[0], 1.0, 1.0 / 60 + 1e-6) << "the next call is one interval after the late call";

  // The clock is at about 4.64 s and the next call is due near 5.5 s. The pause runs past that, so
  // resuming again brings exactly one overdue call.
  timers().PauseAllTimer();
  Run(3);
  EXPECT_EQ(at.size(), 2u);
  timers().RecoverAllTimer();
  Run(0.1);
  EXPECT_EQ(at.size(), 3u);
}

TEST_F(SDKTimerTest, CancelAllTimeSparesFixedTimers) {
  int fixedCalls = 0, plainCalls = 0;
  const int fixedId = timers().CallActionDelay([&] { ++fixedCalls; }, 1, 0, 0);
  const int plainId = timers().CallActionDelta([&] { ++plainCalls; }, 1, 0, 0);
  // The mark belongs to the single timer, so CancelAllTime removes the plain one and leaves this
  // one running with its rhythm unchanged: calls at 1 and 2 s.
  timers().SetFixTimerStatus(fixedId, true);
  timers().CancelAllTime();
  EXPECT_TRUE(timers().ContainTimer(fixedId));
  EXPECT_FALSE(timers().ContainTimer(plainId));
  Run(2.05);
  EXPECT_EQ(fixedCalls, 2);
  EXPECT_EQ(plainCalls, 0);
}

// SetFixTimerStatus reports an unknown id with the same "pause timer" wording as PauseTimer, so
// the number 44 is what tells its line apart. Three records for four calls show that DeleteTimer
// logs nothing.
TEST_F(SDKTimerTest, UnknownIdsAreLoggedOrIgnored) {
  engine::LogCapture log;
  timers().PauseTimer(42);
  timers().RecoverTimer(43);
  timers().SetFixTimerStatus(44, true);
  timers().DeleteTimer(45);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pause timer no id:42"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "recover timer no id:43"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pause timer no id:44"));
  EXPECT_EQ(log.Records().size(), 3u) << "deleting an unknown id is silent";
}

TEST_F(SDKTimerTest, AFailingCallbackIsLoggedAndTheTimerGoesOn) {
  int failing = 0, other = 0;
  // Added before the healthy timer, so in each pass the exception comes first. The other timer's
  // three calls show that the rest of the pass still runs, and the three "boom" lines that the
  // failing timer keeps its schedule.
  timers().CallActionDelay(
      [&] {
        ++failing;
        throw std::runtime_error("boom");
      },
      1, 0, 0);
  timers().CallActionDelay([&] { ++other; }, 1, 0, 0);
  engine::LogCapture log;
  Run(3.05);
  EXPECT_EQ(failing, 3);
  EXPECT_EQ(other, 3);
  EXPECT_EQ(log.Count("boom"), 3);
}

TEST_F(SDKTimerTest, SteppedClockJumpsToTheNextDueTimer) {
  int calls = 0;
  timers().CallActionDelay([&] { ++calls; }, 30, 1, 0);
  // Sums the clock time StepToNextDue reports. The limit of 100 in the loop keeps a timer that
  // never fires from hanging the test.
  double waited = 0;
  while (calls == 0 && waited < 100) waited += app.StepToNextDue(1.0 / 60, 60);
  EXPECT_EQ(calls, 1);
  EXPECT_LT(waited, 31) << "the loop jumps straight to the due time instead of stepping frames";
}
