// One scheduled timer of the ScheduleManager: an interval timer with a repeat count, a per-frame
// timer, or a countdown that ticks at an interval and ends after a duration, on game time or on
// real time. The scheduler calls Update() once per frame; the timer decides whether it ticks.
// Depends on the engine's clocks (engine::Time).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace Mox {

enum class TimerType { Timer = 0, Frame = 1, Countdown = 2 };

// Called on every tick with whether the timer is now done and its elapsed time in seconds.
using TickCallback = std::function<void(bool isDone, double elapsedTime)>;

class Timer {
 public:
  // ---- set-up -------------------------------------------------------------------------------
  // Stores the parameters (durations clamped below at 0) and starts the timer from now.
  Timer& SetData(TimerType type, TickCallback callback, double duration, double interval, double delay, int repeat,
                 bool realTime);
  // Starts again from now with the stored parameters: count 0, not paused, not completed.
  void ResetStart();

  // ---- the per-frame step -------------------------------------------------------------------
  // Ages or ticks the timer once (see ScheduleManager); a paused timer neither ticks nor ages.
  void Update();

  // ---- control ------------------------------------------------------------------------------
  // Freezes the elapsed time until Resume(); its end moves later by the time spent paused.
  void Pause();
  void Resume();
  // Marks the timer stopped (done) without a callback.
  void Stop();

  // ---- state --------------------------------------------------------------------------------
  // Seconds elapsed: the duration once completed, the value at the pause while paused, else
  // the time since the start (less the delay, except for frame timers).
  double GetElapsedTime() const;
  bool isDone() const { return isCompleted || isStopped; }
  bool isPaused() const { return timeElapsedBeforePause.has_value(); }
  // The reading of this timer's clock now: real time or game time.
  double Now() const;
  // For the stepped clock: the clock reading at which the timer next needs an update, or -1
  // for "the very next frame"; none when it waits on nothing (done or paused).
  std::optional<double> NextDueOnClock() const;

  // ---- fields -------------------------------------------------------------------------------
  int timerID = 0;
  TimerType timerType = TimerType::Timer;
  TickCallback tickCallback;
  double duration = 0;  // countdown length; interval x repeat once an interval timer completes
  double interval = 0;  // seconds between ticks; frames for a frame timer (1)
  double delay = 0;     // seconds before the first tick; frames (truncated) for a frame timer
  int repeat = 0;       // ticks after which an interval timer or a countdown completes; < 0 never
  bool usesRealTime = false;
  double startTime = 0;       // clock reading at the start, shifted while paused
  double lastUpdateTime = 0;  // clock reading at the last update
  double nextTime = 0;        // clock reading of the next interval tick
  int64_t nextFrame = 0;      // frame number of the next tick (frame timers)
  int count = 0;              // ticks so far (countdowns: completions)
  bool isCompleted = false;
  bool isStopped = false;
  std::optional<double> timeElapsedBeforePause;

 private:
  void Tick();
};

}  // namespace Mox
