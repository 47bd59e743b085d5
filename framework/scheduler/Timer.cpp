// The per-frame step of one timer, its pause and its elapsed time.
#include "framework/scheduler/Timer.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace Mox {

namespace {
// Clock readings are sums of frame steps: a little slack makes ten steps of 0.1 s reach 1 s.
constexpr double kSlack = 1e-9;
// Ten additions of 0.1 give 0.9999999999999999, which would miss a target of 1 without the slack.
bool Reached(double now, double target) { return now + kSlack >= target; }
}  // namespace

double Timer::Now() const { return usesRealTime ? engine::Time::realtimeSinceStartup() : engine::Time::time(); }

Timer& Timer::SetData(TimerType type, TickCallback callback, double duration_, double interval_, double delay_,
                      int repeat_, bool realTime) {
  timerType = type;
  tickCallback = std::move(callback);
  repeat = repeat_;
  duration = std::max(0.0, duration_);
  interval = std::max(0.0, interval_);
  delay = std::max(0.0, delay_);
  usesRealTime = realTime;
  // Now() picks its clock by usesRealTime, so that field must be set before this line.
  const double now = Now();
  startTime = lastUpdateTime = now;
  count = 0;
  timeElapsedBeforePause.reset();
  isCompleted = false;
  isStopped = false;
  if (timerType == TimerType::Frame)
    nextFrame = engine::Time::frameCount() + static_cast<int64_t>(delay);
  else
    nextTime = now + delay + interval;
  return *this;
}

void Timer::ResetStart() {
  TickCallback callback = tickCallback;
  SetData(timerType, std::move(callback), duration, interval, delay, repeat, usesRealTime);
}

void Timer::Update() {
  if (isDone()) return;
  const double now = Now();
  if (isPaused()) {
    // Start and next tick move by the same amount, so the time left is unchanged: a tick due at 5
    // is due at 7 after 2 seconds of pause. Frame timers move one frame per update instead.
    const double d = now - lastUpdateTime;
    startTime += d;
    if (timerType == TimerType::Frame)
      nextFrame += 1;
    else
      nextTime += d;
    lastUpdateTime = now;
    return;
  }
  lastUpdateTime = now;
  switch (timerType) {
    case TimerType::Timer:
      // At most one tick per frame: a timer that fell behind catches up one interval a frame.
      if (Reached(now, nextTime)) {
        count += 1;
        nextTime += interval;
        // Completion is judged by the clock, not by count. Started at 0 with interval 0.5, delay 1
        // and repeat 3, the timer ticks at 1.5, 2 and 2.5 and ends there. The flag is set before
        // Tick() so that the callback is told.
        if (repeat >= 0 && Reached(now, interval * repeat + startTime + delay)) {
          duration = interval * repeat;
          isCompleted = true;
        }
        Tick();
      }
      break;
    case TimerType::Frame:
      if (engine::Time::frameCount() >= nextFrame) {
        count += 1;
        nextFrame += static_cast<int64_t>(interval);
        Tick();
      }
      break;
    case TimerType::Countdown:
      // The end is tested before the interval, so when both fall together there is one tick,
      // marked done. A duration of 3 with interval 1 ticks at 1, 2 and 3.
      if (Reached(now, startTime + duration + delay)) {
        count += 1;
        if (repeat >= 0 && count >= repeat) isCompleted = true;
        startTime = now;
        nextTime += interval;
        Tick();
      } else if (Reached(now, nextTime)) {
        nextTime += interval;
        Tick();
      }
      break;
  }
}

void Timer::Tick() {
  if (tickCallback) tickCallback(isDone(), GetElapsedTime());
}

void Timer::Pause() {
  if (isPaused() || isDone()) return;
  // The elapsed time is worked out before the optional is filled, since a filled one marks the
  // timer as paused.
  timeElapsedBeforePause = GetElapsedTime();
}

void Timer::Resume() {
  if (isPaused() && !isDone()) timeElapsedBeforePause.reset();
}

void Timer::Stop() {
  if (isDone()) return;
  isStopped = true;
  timeElapsedBeforePause.reset();
}

double Timer::GetElapsedTime() const {
  if (isCompleted) return duration;
  if (timeElapsedBeforePause) return *timeElapsedBeforePause;
  const double elapsed = Now() - startTime;
  // Negative during the delay: half a second into a delay of 2 it gives -1.5.
  return timerType == TimerType::Frame ? elapsed : elapsed - delay;
}

std::optional<double> Timer::NextDueOnClock() const {
  if (isDone() || isPaused()) return std::nullopt;
  switch (timerType) {
    case TimerType::Frame:
      return -1.0;
    case TimerType::Timer:
      return nextTime;
    case TimerType::Countdown:
      // Whichever comes first, the next interval tick or the end, needs the update.
      return std::min(nextTime, startTime + duration + delay);
  }
  return std::nullopt;
}

}  // namespace Mox
