// Frame routine waits and failure handling.
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <cmath>
#include <exception>

namespace engine {

// Each await_suspend here leaves a RoutineWait in the suspended routine's promise, which
// RoutineRunner reads later to decide when to resume it. When an awaited routine ends, its parent
// continues and await_resume unlinks the two. An exception is logged and goes no further, so an
// awaiting parent continues after a failed child too.
void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("Routine: stopped by an exception: {}", e.what());
  } catch (...) {
    Log::Error("Routine: stopped by an unknown exception");
  }
}

// Clearing child makes the parent the innermost routine again; otherwise the runner would keep
// finding the finished child.
void Routine::await_resume() noexcept {
  if (!handle_) return;
  if (auto parent = handle_.promise().parent) {
    parent.promise().child = {};
    parent.promise().wait = {};
  }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {RoutineWait::Kind::NextFrame, 0, Time::frameCount(), {}};
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0, Time::frameCount(), {}};
}

namespace {
// A wait that is not a number would never end yet always look due: it waits no time instead.
double SafeWait(double seconds) { return std::isnan(seconds) ? 0.0 : seconds; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  // Stored as an absolute time: 0.5 s awaited at 2.0 is due at 2.5.
  h.promise().wait = {RoutineWait::Kind::GameSeconds, Time::time() + SafeWait(seconds), Time::frameCount(), {}};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {
      RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup() + SafeWait(seconds), Time::frameCount(), {}};
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  h.promise().wait = {RoutineWait::Kind::Condition, 0, Time::frameCount(), std::move(condition)};
}

}  // namespace engine
