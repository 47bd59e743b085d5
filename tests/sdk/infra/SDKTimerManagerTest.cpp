// SDK timers driven by the SDK root on a stepped clock: call counts and due times, argument
// checks, ids, deletion during a pass, pause and resume, fixed timers, failing callbacks, and
// timers that end with the handles their starters hold.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/time/Time.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/SDKTimerManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Mox::SDK;

namespace {

class SDKTimerTest : public ::testing::Test {
 protected:
  // The SDK root drives the timer passes, so it has to exist before a test starts a timer and runs
  // the clock.
  void SetUp() override { SDKStartup::CreateRoot(SDKStartupSettings{}); }
  // Frames of 1/60 s until `seconds` of clock time have passed.
  void Run(double seconds) { app.RunFor(seconds, 1.0 / 60.0); }
  SDKTimerManager& timers() { return SDKTimerManager::Instance(); }
  // Holds a timer for the rest of the test.
  void Keep(SDKTimer timer) { kept.push_back(std::move(timer)); }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  // Declared after app, so these handles are destroyed first, while the application is still
  // there.
  std::vector<SDKTimer> kept;
};

}  // namespace

TEST_F(SDKTimerTest, DelayTimerForeverCallsOnceASecondFromOneSecondOn) {
  std::vector<double> at;
  // Interval 1, count 0 for no end, start 0. On a delay timer a start of 0 is replaced by the
  // interval, so the first call comes at 1 s and not at once.
  const SDKTimer id = timers().CallActionDelay([&] { at.push_back(engine::Time::unscaledTime()); }, 1, 0, 0);
  Run(0.95);
  EXPECT_TRUE(at.empty());
  // 0.95 + 9.1 = 10.05 s in total, just past the tenth call at 10 s.
  Run(9.1);
  ASSERT_EQ(at.size(), 10u);
  EXPECT_NEAR(at.front(), 1.0, 1.0 / 60 + 1e-6);
  // A call can come up to one frame after its due time, hence the tolerance of 1/60 s plus a
  // little for rounding.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.0, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(id.Running()) << "count 0 never ends";
}

TEST_F(SDKTimerTest, CountedTimersEndAfterTheirLastCall) {
  int delayCalls = 0, deltaCalls = 0;
  double deltaAt = -1;
  // Three calls, at about 1, 2 and 3 s; the delta timer next to it is called once, at its start of
  // 2.5 s, so its interval never comes into play.
  const SDKTimer delay = timers().CallActionDelay([&] { ++delayCalls; }, 1, 3, 0);
  const SDKTimer delta = timers().CallActionDelta(
      [&] {
        ++deltaCalls;
        deltaAt = engine::Time::time();
      },
      1, 1, 2.5f);
  // Stops just short of 2.5 s to show that the delta timer is not early; the next second takes the
  // clock to 3.45 s and past it.
  Run(2.45);
  EXPECT_EQ(deltaCalls, 0);
  Run(1.0);
  EXPECT_EQ(deltaCalls, 1);
  EXPECT_NEAR(deltaAt, 2.5, 1.0 / 60 + 1e-6) << "a delta timer is examined every frame";
  EXPECT_FALSE(delta.Running());
  // Five more seconds, long after both counts are used up, would reveal a call too many.
  Run(5);
  EXPECT_EQ(delayCalls, 3);
  EXPECT_EQ(deltaCalls, 1);
  EXPECT_FALSE(delay.Running());
}

TEST_F(SDKTimerTest, BadArgumentsAreRefusedWithTheirLogLines) {
  struct Case {
    bool delay;
    float interval;
    int count;
    float start;
    const char* line;  // nullptr: accepted
  };
  // The two kinds write the refused values differently: a delay timer runs them together, a delta
  // timer puts commas between them. Delay with interval 1, count -1 and start 0 logs "1-11", which
  // is 1, -1 and the start replaced by 1; delta with -1, 1, 0 logs "-1,1,0".
  const Case cases[] = {
      {true, -1, 1, 0, "error add timer args:-11-1"},  // the start of 0 became the interval
      {false, -1, 1, 0, "error add timer args:-1,1,0"},
      {true, 1, -1, 0, "error add timer args:1-11"},
      {true, 1, 1, -2, "error add timer args:11-2"},
      {false, 1, -2, 3, "error add timer args:1,-2,3"},
      {false, 1, 1, -1, nullptr},  // a negative start on a delta timer means "due at once"
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a line logged by an earlier one cannot satisfy this check.
    engine::LogCapture log;
    const SDKTimer id = c.delay ? timers().CallActionDelay([] {}, c.interval, c.count, c.start)
                                : timers().CallActionDelta([] {}, c.interval, c.count, c.start);
    if (c.line) {
      // A refused call returns a handle with id 0 that tests false. Accepted timers count from 1,
      // so 0 can't be mistaken for one of them.
      EXPECT_EQ(id.Id(), 0) << c.line;
      EXPECT_FALSE(id);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.line;
    } else {
      EXPECT_GT(id.Id(), 0);
      EXPECT_FALSE(log.Contains("error add timer args"));
    }
  }
}

TEST_F(SDKTimerTest, IdsCountAcrossBothTablesFromOne) {
  const SDKTimer a = timers().CallActionDelay([] {}, 1, 0, 0);
  SDKTimer b = timers().CallActionDelta([] {}, 1, 0, 0);
  const SDKTimer c = timers().CallActionDelay([] {}, 1, 0, 0);
  // The calls alternate between delay and delta, yet the ids run on as 1, 2, 3: both tables draw
  // from one counter.
  EXPECT_EQ(a.Id(), 1);
  EXPECT_EQ(b.Id(), 2);
  EXPECT_EQ(c.Id(), 3);
  // Frees id 2 before the next timer is added; that one still gets 4, so an old id cannot come to
  // mean a different timer.
  b.Reset();
  EXPECT_FALSE(timers().ContainTimer(2));
  EXPECT_EQ(timers().CallActionDelta([] {}, 1, 0, 0).Id(), 4) << "ids are never reused";
}

TEST_F(SDKTimerTest, ATimerDeletedByAnotherInTheSamePassIsNotCalled) {
  int victimCalls = 0;
  SDKTimer victim;
  // Both timers fall due at 1 s and this one was added first, so it deletes the other in the pass
  // that would have called it. The lambda captures victim by reference because its timer is
  // assigned only afterwards.
  Keep(timers().CallActionDelay([&] { victim.Reset(); }, 1, 1, 0));
  victim = timers().CallActionDelay([&] { ++victimCalls; }, 1, 1, 0);
  // Noted while victim still holds its timer, so the manager can be asked about that id after the
  // deletion.
  const int victimId = victim.Id();
  Run(3);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_FALSE(timers().ContainTimer(victimId));
}

TEST_F(SDKTimerTest, ATimerAddedDuringAPassWaitsForTheNextPass) {
  std::vector<int64_t> frames;
  Keep(timers().CallActionDelta(
      [&] {
        frames.push_back(engine::Time::frameCount());
        // The start of -1 makes the inner timer due as soon as it is added, so only the rule about
        // the current pass can hold it back. It goes through Keep because a dropped handle would
        // delete it before the next frame.
        Keep(timers().CallActionDelta([&] { frames.push_back(engine::Time::frameCount()); }, 1, 1, -1));
      },
      1, 1, 0.5f));
  Run(1);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1) << "due at once, but only on the next frame's pass";
}

TEST_F(SDKTimerTest, PauseKeepsTheDueTimeAndResumeCallsAtTheNextPass) {
  std::vector<double> at;
  const SDKTimer id = timers().CallActionDelay([&] { at.push_back(engine::Time::unscaledTime()); }, 1, 0, 0);
  id.Pause();
  // The due times at 1, 2 and 3 s all pass while the timer is paused. Resuming gives one late
  // call, not three.
  Run(3.5);
  EXPECT_TRUE(at.empty());
  id.Recover();
  Run(0.04);  // two frames: at least one fixed step, where delay timers are examined
  ASSERT_EQ(at.size(), 1u) << "overdue: called at the first pass after resuming, only once";
  EXPECT_NEAR(at[0], 3.5, 0.05);
  Run(1.1);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], 1.0, 1.0 / 60 + 1e-6) << "the next call is one interval after the late call";

  // The last call was at about 4.5 s, so the next falls due at about 5.5 s, inside the three
  // paused seconds. It is made right after RecoverAllTimer, which brings the total to 3.
  timers().PauseAllTimer();
  Run(3);
  EXPECT_EQ(at.size(), 2u);
  timers().RecoverAllTimer();
  Run(0.1);
  EXPECT_EQ(at.size(), 3u);
}

TEST_F(SDKTimerTest, CancelAllTimeSparesFixedTimers) {
  int fixedCalls = 0, plainCalls = 0;
  // One timer of each kind: the delay timer is marked as fixed and survives CancelAllTime, the
  // delta timer is not and goes.
  const SDKTimer fixedId = timers().CallActionDelay([&] { ++fixedCalls; }, 1, 0, 0);
  const SDKTimer plainId = timers().CallActionDelta([&] { ++plainCalls; }, 1, 0, 0);
  fixedId.SetFix(true);
  timers().CancelAllTime();
  EXPECT_TRUE(fixedId.Running());
  EXPECT_FALSE(plainId.Running());
  // 2.05 s covers the fixed timer's calls at 1 and 2 s, so the cancellation did not shift its due
  // times either.
  Run(2.05);
  EXPECT_EQ(fixedCalls, 2);
  EXPECT_EQ(plainCalls, 0);
}

TEST_F(SDKTimerTest, TheHandleOfATimerThatHasEndedLogsOrIgnores) {
  SDKTimer once = timers().CallActionDelay([] {}, 1, 1, 0);
  // The log lines checked below spell out this id, and the ended timer's handle still has to
  // report under it.
  ASSERT_EQ(once.Id(), 1);
  Run(1.1);
  ASSERT_FALSE(once.Running());
  engine::LogCapture log;
  // Four calls on an ended timer, three log records: Pause and SetFix share the pause text,
  // Recover has its own, and Reset logs nothing.
  once.Pause();
  once.Recover();
  once.SetFix(true);
  once.Reset();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pause timer no id:1"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "recover timer no id:1"));
  EXPECT_EQ(log.Count("pause timer no id:1"), 2) << "the fix switch logs with the pause text";
  EXPECT_EQ(log.Records().size(), 3u) << "deleting a timer that has left is silent";
}

TEST_F(SDKTimerTest, AFailingCallbackIsLoggedAndTheTimerGoesOn) {
  int failing = 0, other = 0;
  // Added before the healthy timer and due at the same times, so an exception that escaped would
  // end the pass before the second callback ran. Three calls to each by 3.05 s show that neither
  // is affected.
  Keep(timers().CallActionDelay(
      [&] {
        ++failing;
        throw std::runtime_error("boom");
      },
      1, 0, 0));
  Keep(timers().CallActionDelay([&] { ++other; }, 1, 0, 0));
  engine::LogCapture log;
  Run(3.05);
  EXPECT_EQ(failing, 3);
  EXPECT_EQ(other, 3);
  EXPECT_EQ(log.Count("boom"), 3);
}

TEST_F(SDKTimerTest, SteppedClockJumpsToTheNextDueTimer) {
  int calls = 0;
  const SDKTimer timer = timers().CallActionDelay([&] { ++calls; }, 30, 1, 0);
  // Adds up the seconds StepToNextDue returns and serves as a guard: if the timer never fired, the
  // loop would give up at 100 instead of hanging.
  double waited = 0;
  while (calls == 0 && waited < 100) waited += app.StepToNextDue(1.0 / 60, 60);
  EXPECT_EQ(calls, 1);
  EXPECT_LT(waited, 31) << "the loop jumps straight to the due time instead of stepping frames";
}

TEST_F(SDKTimerTest, ATimerWhoseOwnerIsDestroyedNeverFires) {
  // The callback captures this, so the timer must not outlive the owner. Holding the handle as a
  // member ensures that, since destroying the owner destroys tick and with it the timer.
  struct Owner {
    explicit Owner(int& calls) : calls_(calls) {
      tick = SDKTimerManager::Instance().CallActionDelay([this] { ++calls_; }, 1, 0, 0);
    }
    // A reference to the test's own counter, which can still be read once the owner is gone.
    int& calls_;
    SDKTimer tick;
  };
  int calls = 0;
  auto owner = std::make_unique<Owner>(calls);
  Run(2.05);
  EXPECT_EQ(calls, 2);
  owner.reset();
  Run(3);
  EXPECT_EQ(calls, 2);
  // The timer has left the manager altogether; it isn't merely kept from calling.
  EXPECT_EQ(timers().Count(), 0);
}

TEST_F(SDKTimerTest, MovedHandlesKeepTheirTimerAndForgottenOnesRunOn) {
  int moved = 0, forgotten = 0, replaced = 0;
  SDKTimer first = timers().CallActionDelay([&] { ++moved; }, 1, 0, 0);
  // After the move the timer belongs to holder, and first no longer has a claim on it.
  const SDKTimer holder = std::move(first);
  {
    SDKTimer starter = timers().CallActionDelta([&] { ++forgotten; }, 1, 0, 0);
    // Without this the end of the block would destroy starter and delete its timer; afterwards the
    // timer runs with no handle at all.
    starter.Forget();
  }
  SDKTimer reassigned = timers().CallActionDelay([&] { ++replaced; }, 1, 0, 0);
  reassigned = timers().CallActionDelay([] {}, 1, 0, 0);  // the first one is deleted
  Run(2.05);
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(forgotten, 2);
  EXPECT_EQ(replaced, 0);
}

// A plain TEST, because the fixture's application would live until the end of the test, and here
// the manager has to go first.
TEST(SDKTimerHandle, AHandleOutlivingItsManagerDoesNothing) {
  SDKTimer outliving;
  {
    // Declared before app, so on leaving the block the application is destroyed first and the
    // services after it.
    engine::Services game;  // a game of its own: its timer manager goes with it
    engine::Application app{std::make_unique<engine::SteppedClockSource>()};
    SDKStartup::CreateRoot(SDKStartupSettings{});
    outliving = SDKTimerManager::Instance().CallActionDelay([] {}, 1, 0, 0);
    ASSERT_TRUE(outliving.Running());
  }
  // The manager is gone from here on, so each of these calls has to notice that by itself instead
  // of reaching for the timer table.
  EXPECT_FALSE(outliving.Running());
  outliving.Pause();
  outliving.Reset();
  EXPECT_FALSE(outliving);
}
