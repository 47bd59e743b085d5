// The scheduler on a stepped clock: ids, the countdown callbacks, pause, stop, frame timers,
// interval timers, real time against game time, routines, the due time for clock jumps, and
// timers and routines that stop when their handles are dropped.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/scheduler/ScheduleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using Mox::ScheduleManager;

namespace {

// Drives the scheduler through its static functions on a clock that moves only when a test steps
// it, and compares the recorded callbacks with worked-out times. The fixture makes one scheduler
// per test and rewinds the shared id counter, so ids can be predicted. A test adds timers or
// routines, steps frames, then checks when callbacks came, whether they reported the end, and what
// elapsed time they carried. Handles own what they started, so a test must keep a handle for as
// long as its timer should run.
struct Call {
  double at;  // game time of the update that made the call
  bool done;
  double elapsed;
};

class SchedulerTest : public ::testing::Test {
 protected:
  // StartSerial is static and would carry over from the test before, so it is set back first. Ids
  // are handed out from the number after it: 100 here makes the first timer 101.
  void SetUp() override {
    ScheduleManager::StartSerial = 100;
    object = engine::SceneObject::Create("Schedule");
    scheduler = object->AddComponent<ScheduleManager>();
  }

  // A callback that records its calls.
  Mox::TickCallback Recorder(std::vector<Call>& calls) {
    // The lambda holds a reference to the caller's vector, which is usually a local of the test.
    // The clock must not be stepped once that vector is gone, even though `kept` still holds the
    // timer.
    return [&calls](bool done, double elapsed) { calls.push_back({engine::Time::time(), done, elapsed}); };
  }
  // Steps the clock in equal frames until `seconds` have passed.
  void Run(double seconds, double frame) {
    // Adding 0.5 before the cast rounds to the nearest frame count. A quotient of 14.999 from
    // inexact division would otherwise be cut to 14 and lose the last frame, often the very one a
    // timer ends in.
    const int frames = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < frames; ++i) app.Step(frame);
  }

  // Holds a timer for the rest of the test.
  void Keep(Mox::TimerHandle timer) { kept.push_back(std::move(timer)); }

  // Declared first so that it is built before the other members and destroyed after them: the
  // handles in `kept` are released while the application still exists.
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  // Plain pointers that do not follow the object's life. Tests that destroy the object go through
  // the static functions afterwards and leave both pointers alone.
  engine::SceneObject* object = nullptr;
  ScheduleManager* scheduler = nullptr;
  // A returned handle that nobody stores is destroyed at the end of its statement and takes its
  // timer with it, so tests park handles here.
  std::vector<Mox::TimerHandle> kept;
};

// The ASSERT on the sizes leaves only this helper, not the calling test, and keeps the loop from
// reading past the end of `got`. Times are compared with a tolerance because they are sums of many
// frame lengths.
void ExpectCalls(const std::vector<Call>& got, const std::vector<Call>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].at, want[i].at, 1e-6) << "call " << i;
    EXPECT_EQ(got[i].done, want[i].done) << "call " << i;
    EXPECT_NEAR(got[i].elapsed, want[i].elapsed, 1e-6) << "call " << i;
  }
}

}  // namespace

TEST_F(SchedulerTest, IdsStartAt101AndAreNeverReused) {
  Mox::TimerHandle a = ScheduleManager::AddCountdown(nullptr, 1, 1);
  const Mox::TimerHandle b = ScheduleManager::AddFrame(nullptr);
  EXPECT_EQ(a.Id(), 101);
  EXPECT_EQ(b.Id(), 102);
  // Frees id 101 and gives the scheduler an update to clear it out. The next timer must still get
  // 103, so a saved id cannot come to mean a later timer while the counter runs on.
  a.Reset();
  app.Step(0.1);
  EXPECT_EQ(ScheduleManager::AddTimer(nullptr, 1).Id(), 103);
}

TEST_F(SchedulerTest, WithoutASchedulerAddsReturnMinusOne) {
  object->Destroy();
  // Destroy takes effect with the step, so the checks below see a scene with no scheduler.
  app.Step(0.1);
  EXPECT_EQ(ScheduleManager::instance(), nullptr);
  EXPECT_EQ(ScheduleManager::AddCountdown(nullptr, 1, 1).Id(), -1);
  EXPECT_EQ(ScheduleManager::AddTimer(nullptr, 1).Id(), -1);
  EXPECT_EQ(ScheduleManager::AddFrame(nullptr).Id(), -1);
  // The lambda is called on the spot, so a real routine is handed over. With no scheduler to run
  // it, the returned handle tests false.
  EXPECT_FALSE(ScheduleManager::AddRoutine([]() -> engine::Routine { co_return; }()));
  Mox::TimerHandle empty;
  empty.Pause();  // an empty handle does nothing
  empty.Reset();
}

TEST_F(SchedulerTest, OneSecondCountdownCallsBackOnceWhenItEnds) {
  std::vector<Call> calls;
  // After the callback come duration, interval, delay and the real-time flag. Tick and end both
  // fall due at 1.0, the fourth 0.25 s frame, and must merge into one call with done set. The run
  // goes on to 2 s to show that no second call follows.
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 1, 1, 0, false));
  Run(2, 0.25);
  ExpectCalls(calls, {{1.0, true, 1.0}});
}

TEST_F(SchedulerTest, CountdownTicksEachIntervalThenEnds) {
  std::vector<Call> calls;
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 3, 1, 0, false));
  // Ten additions of 0.1 give slightly less than 1 in binary floating point. A strict comparison
  // would move the first tick to the eleventh frame, at 1.1, far outside the tolerance.
  Run(4, 0.1);  // 0.1 s frames: the sums must still reach the whole seconds
  ExpectCalls(calls, {{1.0, false, 1.0}, {2.0, false, 2.0}, {3.0, true, 3.0}});
}

TEST_F(SchedulerTest, CountdownDelayPostponesTicksAndEnd) {
  std::vector<Call> calls;
  // Duration 1, interval 0.5, delay 0.5. The tick lands on the fourth frame (0.5 + 0.5 = 1.0) and
  // the end on the sixth (0.5 + 1 = 1.5).
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 1, 0.5, 0.5, false));
  Run(2, 0.25);
  // Ticks at delay + interval; ends at delay + duration; elapsed is counted after the delay.
  ExpectCalls(calls, {{1.0, false, 0.5}, {1.5, true, 1.0}});
}

TEST_F(SchedulerTest, ZeroIntervalCountdownCallsBackEveryFrame) {
  std::vector<Call> calls;
  // With interval 0 there is no tick time to wait for, so the four 0.125 s frames up to 0.5 each
  // make a call and the fourth reports the end. The other four frames of the run must add nothing.
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 0.5, 0, 0, false));
  Run(1, 0.125);
  ExpectCalls(calls, {{0.125, false, 0.125}, {0.25, false, 0.25}, {0.375, false, 0.375}, {0.5, true, 0.5}});
}

TEST_F(SchedulerTest, PausedCountdownEndsLaterByThePause) {
  std::vector<Call> calls;
  const Mox::TimerHandle id = ScheduleManager::AddCountdown(Recorder(calls), 3, 1, 0, false);
  Run(1.5, 0.5);
  id.Pause();
  // The same timer object is read before and after the paused stretch, to show that its elapsed
  // time stands still while the clock moves from 1.5 to 6.5.
  auto timer = id.Get();
  ASSERT_TRUE(timer);
  EXPECT_TRUE(timer->isPaused());
  EXPECT_DOUBLE_EQ(timer->GetElapsedTime(), 1.5);
  Run(5, 0.5);
  EXPECT_DOUBLE_EQ(timer->GetElapsedTime(), 1.5) << "a paused timer does not age";
  // At 6.5 the timer is still 1.5 s old: its second tick is 0.5 s away, at 7.0, and its end 1.5 s
  // away, at 8.0.
  id.Resume();
  Run(3, 0.5);
  // Without the pause: ticks at 1, 2 and the end at 3; the pause moves the later ones by 5 s.
  ExpectCalls(calls, {{1.0, false, 1.0}, {7.0, false, 2.0}, {8.0, true, 3.0}});
}

TEST_F(SchedulerTest, TimerStoppedInTheFrameItWasAddedNeverTicks) {
  std::vector<Call> calls;
  // Interval 0 would make it tick in the very first frame, so a single call is enough to show that
  // the stop came too late.
  Mox::TimerHandle timer = ScheduleManager::AddCountdown(Recorder(calls), 1, 0, 0, false);
  const int id = timer.Id();
  timer.Reset();
  // Looked up before any step: a timer that has not had its first update is gone as soon as it is
  // stopped.
  EXPECT_EQ(ScheduleManager::GetTimer(id), nullptr);
  Run(2, 0.5);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SchedulerTest, TimerStoppedLaterNeverCallsBackAgain) {
  std::vector<Call> calls;
  Mox::TimerHandle timer = ScheduleManager::AddCountdown(Recorder(calls), 5, 1, 0, false);
  const int id = timer.Id();
  Run(2, 0.5);
  ASSERT_EQ(calls.size(), 2u);
  timer.Reset();
  // Long enough to pass the ticks that were due at 3 and 4 and the end at 5.
  Run(5, 0.5);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(ScheduleManager::GetTimer(id), nullptr) << "a stopped timer leaves at the next update";
}

TEST_F(SchedulerTest, TimerStoppedByAnotherCallbackOfTheSameUpdateDoesNotTick) {
  std::vector<Call> later;
  // Declared ahead of the first timer because that timer's callback captures it by reference. It
  // stays empty until the second timer is assigned to it.
  Mox::TimerHandle victim;
  // The first timer's callback stops the second one; both are due in the same update.
  Keep(ScheduleManager::AddCountdown([&](bool, double) { victim.Reset(); }, 1, 1));
  // Added second on purpose. Timers due in one update are called in id order, so the stopping
  // callback (101) runs before this one (102); the other way round, the victim would have ticked
  // already.
  victim = ScheduleManager::AddCountdown(Recorder(later), 1, 1);
  Run(2, 0.5);
  EXPECT_TRUE(later.empty());
}

TEST_F(SchedulerTest, StopAllFromACallbackStopsEveryTimer) {
  std::vector<Call> a, b;
  Keep(ScheduleManager::AddCountdown(
      [&](bool done, double e) {
        a.push_back({engine::Time::time(), done, e});
        // Called from inside the update loop and also stops the timer that is calling. At 1.0 the
        // first timer has made its only call, and the second, due in the same update, must be
        // skipped.
        ScheduleManager::StopAll();
      },
      5, 1));
  Keep(ScheduleManager::AddCountdown(Recorder(b), 5, 1));
  Run(3, 0.5);
  EXPECT_EQ(a.size(), 1u);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(ScheduleManager::TimerCount(), 0);
}

TEST_F(SchedulerTest, TimersAddedFromACallbackStartAtTheNextUpdate) {
  std::vector<Call> inner;
  // The inner handle has to be kept as well, or the new timer would stop when the callback
  // returns. Added at 1.0, it counts from there and ends 0.5 s later, at 1.5.
  Keep(ScheduleManager::AddCountdown(
      [&](bool, double) { Keep(ScheduleManager::AddCountdown(Recorder(inner), 0.5, 0.5)); }, 1, 1));
  Run(2, 0.25);
  ExpectCalls(inner, {{1.5, true, 0.5}});
}

TEST_F(SchedulerTest, FrameTimerDelayIsTruncatedToWholeFrames) {
  std::vector<int64_t> frames;
  // The expected numbers are frames counted from this point, so frames run earlier do not matter.
  const int64_t added = engine::Time::frameCount();
  Keep(ScheduleManager::AddFrame(
      [&](bool done, double) {
        EXPECT_FALSE(done);
        frames.push_back(engine::Time::frameCount() - added);
      },
      2.7));
  // The delay of 2.7 becomes 2, so calls come in frames 2 to 5; rounding up would start them at 3.
  // Frame timers have no end of their own, which is why done stays false.
  for (int i = 0; i < 5; ++i) app.Step(0.016);
  EXPECT_EQ(frames, (std::vector<int64_t>{2, 3, 4, 5}));
}

TEST_F(SchedulerTest, IntervalTimerCompletesAfterItsRepeats) {
  std::vector<Call> calls;
  // Here the order is interval, delay, repeat count and real-time flag, unlike a countdown, which
  // takes its duration first.
  Keep(ScheduleManager::AddTimer(Recorder(calls), 1, 0, 3, false));
  Run(5, 0.5);
  // The last tick reports done with interval x repeat as its elapsed time.
  ExpectCalls(calls, {{1.0, false, 1.0}, {2.0, false, 2.0}, {3.0, true, 3.0}});
}

TEST_F(SchedulerTest, LateIntervalTimerCatchesUpOneTickPerFrame) {
  std::vector<Call> calls;
  Keep(ScheduleManager::AddTimer(Recorder(calls), 1, 0, -1, false));
  // The ticks due at 1, 2 and 3 are all late at once. One is made in this frame and the others in
  // the next two, at 3.01 and 3.02. The last small step finds the backlog cleared, as the fourth
  // tick is not due until 4.0.
  app.Step(3.0);  // three intervals have passed in one frame
  for (int i = 0; i < 3; ++i) app.Step(0.01);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[0].at, 3.0, 1e-9);
  EXPECT_NEAR(calls[1].at, 3.01, 1e-9);
  EXPECT_NEAR(calls[2].at, 3.02, 1e-9);
}

TEST_F(SchedulerTest, IntervalTimerWithNegativeRepeatRunsUntilStopped) {
  std::vector<Call> calls;
  Mox::TimerHandle timer = ScheduleManager::AddTimer(Recorder(calls), 0.5, 0, -1, false);
  // Twenty frames of 0.5 s with a tick in each one.
  Run(10, 0.5);
  EXPECT_EQ(calls.size(), 20u);
  EXPECT_TRUE(ScheduleManager::GetTimer(timer.Id()));
  timer.Reset();
  Run(1, 0.5);
  EXPECT_EQ(calls.size(), 20u);
}

TEST_F(SchedulerTest, RealTimeCountdownRunsWhileTheGameIsSuspended) {
  std::vector<Call> game, real;
  Keep(ScheduleManager::AddCountdown(Recorder(game), 2, 1, 0, false));
  Keep(ScheduleManager::AddCountdown(
      [&](bool d, double e) {
        // Stamped with real time, since Recorder uses game time, which does not move while the
        // game is suspended.
        real.push_back({engine::Time::realtimeSinceStartup(), d, e});
      },
      2, 1, 0, true));
  app.SetSuspended(true);
  Run(3, 0.5);
  EXPECT_TRUE(game.empty()) << "game time stands still while suspended";
  ExpectCalls(real, {{1.0, false, 1.0}, {2.0, true, 2.0}});
  app.SetSuspended(false);
  // Game time was still 0 after the 3 s of suspension, so the game countdown ticks at game times 1
  // and 2 as if nothing had happened in between.
  Run(2, 0.5);
  ExpectCalls(game, {{1.0, false, 1.0}, {2.0, true, 2.0}});
}

TEST_F(SchedulerTest, ResetStartRestartsFromNowWithTheSameParameters) {
  std::vector<Call> calls;
  const Mox::TimerHandle id = ScheduleManager::AddCountdown(Recorder(calls), 2, 1);
  Run(1.5, 0.5);
  // At 1.5 one tick has been made and the end was due at 2.0. The restart counts again from 1.5,
  // so the next tick comes at 2.5 with elapsed 1, and the end at 3.5 with elapsed 2.
  id.ResetStart();
  Run(3, 0.5);
  ExpectCalls(calls, {{1.0, false, 1.0}, {2.5, false, 1.0}, {3.5, true, 2.0}});
}

TEST_F(SchedulerTest, CountdownRestartedFromItsFinalCallbackKeepsRunning) {
  std::vector<Call> calls;
  // Declared apart from its assignment because the callback needs the handle that AddCountdown is
  // about to return.
  Mox::TimerHandle id;
  id = ScheduleManager::AddCountdown(
      [&](bool done, double e) {
        calls.push_back({engine::Time::time(), done, e});
        // The call is recorded first, so the size is 1 and 2 at the two restarts. The third call
        // makes it 3 and lets the timer finish, and the run up to 5 s shows nothing after it.
        if (done && calls.size() < 3) id.ResetStart();
      },
      1, 1);
  Run(5, 0.5);
  ExpectCalls(calls, {{1.0, true, 1.0}, {2.0, true, 1.0}, {3.0, true, 1.0}});
}

TEST_F(SchedulerTest, PauseAllAndResumeAllCoverWaitingAndRunningTimers) {
  std::vector<Call> running, waiting;
  Keep(ScheduleManager::AddCountdown(Recorder(running), 2, 1));
  app.Step(0.5);
  Keep(ScheduleManager::AddCountdown(Recorder(waiting), 2, 1));  // still waiting for its first update
  // The first timer is 0.5 s old here and the second has not started. Paused from 0.5 to 4.5, they
  // continue from those ages: the first ticks after another 0.5 s, at 5.0, the second after a full
  // second, at 5.5.
  ScheduleManager::PuaseAll();
  Run(4, 0.5);
  EXPECT_TRUE(running.empty());
  EXPECT_TRUE(waiting.empty());
  ScheduleManager::ResumeAll();
  Run(2, 0.5);
  ExpectCalls(running, {{5.0, false, 1.0}, {6.0, true, 2.0}});
  ExpectCalls(waiting, {{5.5, false, 1.0}, {6.5, true, 2.0}});
}

TEST_F(SchedulerTest, SecondSchedulerRemovesItselfAndTheFirstStaysInCharge) {
  // Capturing has to begin before the second component is added, or its warning could be missed.
  engine::LogCapture log;
  engine::SceneObject* other = engine::SceneObject::Create("OtherSchedule");
  auto* second = other->AddComponent<ScheduleManager>();
  EXPECT_EQ(ScheduleManager::instance(), scheduler);
  // The component is removed during the steps below, so `second` must not be used after them. The
  // handle can still be asked whether it lives.
  engine::Handle<engine::Component> handle = second->GetHandle();
  std::vector<Call> calls;
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 1, 1));
  Run(1, 0.5);
  EXPECT_FALSE(handle) << "the second component is gone";
  EXPECT_EQ(ScheduleManager::instance(), scheduler);
  ExpectCalls(calls, {{1.0, true, 1.0}});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ScheduleManager"));
}

TEST_F(SchedulerTest, DestroyingTheSchedulerDropsItsTimers) {
  // The handle stays in `kept` beyond the scheduler's life, so this also covers a handle released
  // after its scheduler has gone.
  Keep(ScheduleManager::AddCountdown(nullptr, 10, 1));
  object->Destroy();
  app.Step(0.1);
  EXPECT_EQ(ScheduleManager::instance(), nullptr);
  EXPECT_EQ(ScheduleManager::TimerCount(), 0);
  EXPECT_EQ(ScheduleManager::GetTimer(101), nullptr);
}

TEST_F(SchedulerTest, FailingCallbackIsLoggedAndOtherTimersGoOn) {
  engine::LogCapture log;
  std::vector<Call> calls;
  // The throwing timer has the lower id and is called first. The second timer is due in the same
  // update and gets its call only if the exception is caught around each callback rather than
  // around the whole loop.
  Keep(ScheduleManager::AddCountdown([](bool, double) { throw std::runtime_error("boom"); }, 1, 1));
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 1, 1));
  Run(1, 0.5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, RoutinesRunOnTheSchedulerAndCanBeRemoved) {
  int steps = 0;
  // The captures live in the lambda object, not in the routine's own state, so `counter` must stay
  // in scope for as long as the routine may still run.
  auto counter = [&steps]() -> engine::Routine {
    for (;;) {
      ++steps;
      co_await engine::NextFrame();
    }
  };
  Mox::RoutineHandle id = ScheduleManager::AddRoutine(counter());
  ASSERT_TRUE(id);
  EXPECT_EQ(steps, 1) << "a routine runs at once up to its first wait";
  // One step on adding plus one for each of these two frames makes 3.
  app.Step(0.1);
  app.Step(0.1);
  EXPECT_EQ(steps, 3);
  id.Reset();
  app.Step(0.1);
  EXPECT_EQ(steps, 3);
}

TEST_F(SchedulerTest, SteppedClockJumpsLandOnCountdownTicks) {
  std::vector<Call> calls;
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 3, 1, 0.5, false));
  // A step of zero length gives the countdown its first update without moving the clock, so its
  // delay still counts from 0.
  app.Step(0.0);  // the countdown joins the running timers
  // One entry per jump. The limit of 20 in the loop keeps the test from hanging if the ticks never
  // come. With ticks at 1.5, 2.5 and 3.5, three jumps are enough only if none falls short.
  std::vector<double> steps;
  while (calls.size() < 3 && steps.size() < 20) steps.push_back(app.StepToNextDue(1.0 / 60.0, 10.0));
  ExpectCalls(calls, {{1.5, false, 1.0}, {2.5, false, 2.0}, {3.5, true, 3.0}});
  EXPECT_EQ(steps.size(), 3u) << "each jump reaches the next tick exactly";
}

TEST_F(SchedulerTest, DueTimeIgnoresPausedTimersAndScalesGameTime) {
  const Mox::TimerHandle id = ScheduleManager::AddCountdown(nullptr, 4, 2);
  // Starts at a value no due time can have, so the checks show that NextDue wrote it. No frame has
  // been stepped, so timers still waiting for their first update count too.
  double delay = -1;
  ASSERT_TRUE(ScheduleManager::NextDue(delay));
  EXPECT_DOUBLE_EQ(delay, 2.0);
  // The tick is 2 s of game time away, which passes in 1 s at double speed: NextDue answers in
  // unscaled seconds.
  engine::Time::SetTimeScale(2.0);
  ASSERT_TRUE(ScheduleManager::NextDue(delay));
  EXPECT_DOUBLE_EQ(delay, 1.0) << "game time runs twice as fast";
  engine::Time::SetTimeScale(1.0);
  id.Pause();
  // The paused countdown is the only timer, so there is nothing to wait for and no due time to
  // give.
  EXPECT_FALSE(ScheduleManager::NextDue(delay));
  Keep(ScheduleManager::AddFrame(nullptr));
  ASSERT_TRUE(ScheduleManager::NextDue(delay));
  EXPECT_DOUBLE_EQ(delay, 0.0) << "a frame timer needs the very next frame";
}

TEST_F(SchedulerTest, TimersKeepIdOrderAndStayFoundByIdWhenTheCounterIsRewound) {
  std::vector<int> order;
  ScheduleManager::StartSerial = 200;
  const Mox::TimerHandle late = ScheduleManager::AddCountdown([&](bool, double) { order.push_back(201); }, 1, 1);
  app.Step(0.1);
  // A test rewinding the counter between runs: the new timers have lower ids than running ones.
  ScheduleManager::StartSerial = 150;
  // Added at 0.1 with 0.9 s to run, so it is due at 1.0 like the timer added at 0. Frames end at
  // 0.7 and 1.2, so both are called in the update at 1.2, the lower id first although it was added
  // later.
  const Mox::TimerHandle early = ScheduleManager::AddCountdown([&](bool, double) { order.push_back(151); }, 0.9, 0.9);
  Mox::TimerHandle stopped = ScheduleManager::AddCountdown([&](bool, double) { order.push_back(152); }, 0.9, 0.9);
  EXPECT_EQ(early.Id(), 151);
  EXPECT_EQ(late.Id(), 201);
  // Moves the new timers in among the running ones, where 151 and 152 have to be placed ahead of
  // 201 for lookups by id to keep working.
  app.Step(0.1);
  ASSERT_NE(ScheduleManager::GetTimer(late.Id()), nullptr);
  ASSERT_NE(ScheduleManager::GetTimer(stopped.Id()), nullptr);
  EXPECT_EQ(ScheduleManager::GetTimer(stopped.Id())->timerID, stopped.Id());
  stopped.Reset();
  Run(1.5, 0.5);
  EXPECT_EQ(order, (std::vector<int>{151, 201})) << "both due in one update: called in id order";
  EXPECT_EQ(ScheduleManager::TimerCount(), 0);
}

TEST_F(SchedulerTest, ACallbackWhoseCapturesStopAnotherTimerWhenDroppedLeavesTheSchedulerWhole) {
  struct StopsWhenDropped {
    Mox::TimerHandle timer;  // stops its timer when dropped
  };
  auto owned = std::make_shared<StopsWhenDropped>();
  // The finished countdown comes first in the list, so the timers after it move up as it leaves.
  Keep(ScheduleManager::AddCountdown([owned](bool, double) {}, 1, 1));
  std::vector<Call> victim, bystander;
  // Assigned after the first countdown has copied `owned` into its callback, so the list order is
  // finished timer, victim, bystander.
  owned->timer = ScheduleManager::AddCountdown(Recorder(victim), 5, 1);
  Keep(ScheduleManager::AddCountdown(Recorder(bystander), 10, 1));
  owned.reset();  // the finished countdown's callback holds the last one
  // At 1.0 all three are called and the first ends. At 1.5 it leaves, its callback is destroyed,
  // and the handle inside stops the victim while the list is being tidied. The bystander must then
  // be neither skipped nor called twice.
  Run(3, 0.5);
  // Dropped when the finished countdown leaves, at the update after its end (1.5 s).
  ExpectCalls(victim, {{1.0, false, 1.0}});
  ExpectCalls(bystander, {{1.0, false, 1.0}, {2.0, false, 2.0}, {3.0, false, 3.0}});
  EXPECT_EQ(ScheduleManager::TimerCount(), 1);
}

// The owner of a timer or routine holds its handle as a member: when the owner goes, so does
// what would call into it.
TEST_F(SchedulerTest, ATimerWhoseOwnerIsDestroyedNeverFires) {
  struct Owner {
    explicit Owner(std::vector<Call>& calls) : calls_(calls) {
      // The callback holds `this`, so the owner must stay at one address, which is why the test
      // makes it on the heap. The handle being a member, destroying the owner stops the timer
      // before the pointer can go stale.
      countdown = ScheduleManager::AddCountdown([this](bool done, double e) { OnTick(done, e); }, 2, 1);
    }
    void OnTick(bool done, double e) { calls_.push_back({engine::Time::time(), done, e}); }
    std::vector<Call>& calls_;
    Mox::TimerHandle countdown;
  };
  std::vector<Call> calls;
  auto owner = std::make_unique<Owner>(calls);
  Run(1, 0.5);
  owner.reset();  // between its ticks
  Run(3, 0.5);
  ExpectCalls(calls, {{1.0, false, 1.0}});
  EXPECT_EQ(ScheduleManager::TimerCount(), 0);
}

TEST_F(SchedulerTest, MovingAHandleKeepsTheTimerAndForgettingLetsItRunOn) {
  std::vector<Call> moved, forgotten, replaced;
  Mox::TimerHandle first = ScheduleManager::AddCountdown(Recorder(moved), 1, 1);
  Mox::TimerHandle holder = std::move(first);
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
  first.Reset();        // and stops nothing
  {
    // This handle goes out of scope before any frame runs. Without Forget its timer would stop
    // there, and `forgotten` would stay empty.
    Mox::TimerHandle starter = ScheduleManager::AddCountdown(Recorder(forgotten), 1, 1);
    starter.Forget();
  }
  Mox::TimerHandle reassigned = ScheduleManager::AddCountdown(Recorder(replaced), 1, 1);
  // Assigning over a handle lets go of the timer it held, so the first countdown is stopped before
  // its only call at 1.0.
  reassigned = ScheduleManager::AddCountdown(nullptr, 1, 1);  // the first one stops
  Run(2, 0.5);
  ExpectCalls(moved, {{1.0, true, 1.0}});
  ExpectCalls(forgotten, {{1.0, true, 1.0}});
  EXPECT_TRUE(replaced.empty());
}

TEST_F(SchedulerTest, AHandleOfAGoneSchedulerLeavesTheNextOnesTimersAlone) {
  Mox::TimerHandle old = ScheduleManager::AddCountdown(nullptr, 10, 1);
  ASSERT_EQ(old.Id(), 101);
  object->Destroy();
  app.Step(0.1);
  // A new run with the counter rewound: its first timer has the old one's id.
  ScheduleManager::StartSerial = 100;
  // The new scheduler's first timer is 101 again, the same number the old handle carries. A handle
  // that went by its id alone would stop this stranger.
  engine::SceneObject::Create("Schedule")->AddComponent<ScheduleManager>();
  std::vector<Call> calls;
  Keep(ScheduleManager::AddCountdown(Recorder(calls), 1, 1));
  ASSERT_EQ(kept.back().Id(), 101);
  EXPECT_EQ(old.Peek(), nullptr);
  old.Reset();
  Run(1.5, 0.5);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, ARoutineStopsWhenItsHandleIsDropped) {
  int steps = 0;
  auto counter = [&steps]() -> engine::Routine {
    for (;;) {
      ++steps;
      co_await engine::NextFrame();
    }
  };
  {
    // Held in an inner scope so that the closing brace drops it: one step on adding, one for the
    // frame, and none afterwards.
    Mox::RoutineHandle running = ScheduleManager::AddRoutine(counter());
    app.Step(0.1);
    EXPECT_EQ(steps, 2);
  }
  app.Step(0.1);
  EXPECT_EQ(steps, 2) << "dropped with its handle";
  // Continues the same count: adding the second routine makes it 3 and the next frame 4, so the
  // dropped routine has added nothing.
  Mox::RoutineHandle forgotten = ScheduleManager::AddRoutine(counter());
  forgotten.Forget();
  app.Step(0.1);
  EXPECT_EQ(steps, 4) << "a forgotten routine runs on";
}
