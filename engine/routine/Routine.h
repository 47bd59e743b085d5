// Frame routines: C++20 coroutines that run over several frames on the main thread.
//
//   engine::Routine Blink(Image* img) {
//     for (int i = 0; i < 3; ++i) {
//       co_await engine::WaitSeconds(0.5);
//       co_await engine::NextFrame();
//     }
//     co_await OtherRoutine();          // runs another routine to its end
//   }
//   component->StartRoutine(Blink(img));
//
// A routine is owned by the component that started it and stops (its frame is destroyed)
// when that component is destroyed or its object is deactivated. Started routines run at
// once up to their first wait, then resume in the frame loop's routine step (end-of-frame
// waits in the end-of-frame step).
#pragma once

#include "engine/routine/CoroutineSupport.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition, Child };
  Kind kind = Kind::None;
  double until = 0;   // GameSeconds: game time; RealSeconds: real time
  int64_t frame = 0;  // NextFrame: the frame in which it was set
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;   // the routine this one awaits
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
    bool failed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto parent = h.promise().parent) return parent;  // continue the awaiting routine
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await another routine: it starts at once and the awaiting routine continues after it.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    parent.promise().child = handle_;
    parent.promise().wait = {RoutineWait::Kind::Child};
    handle_.promise().parent = parent;
    return handle_;
  }
  void await_resume() noexcept;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
  friend class RoutineAwaiterAccess;
};

// ---- waits ----------------------------------------------------------------------------------
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
// Resume on the next frame's routine step.
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const noexcept;
};
// Resume in this frame's end-of-frame step (after late updates, before destroys and render).
struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const noexcept;
};
// Resume on the first routine step at or after `seconds` of game time from now.
struct WaitSeconds : WaitBase {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  void await_suspend(Routine::Handle h) const noexcept;
};
// The same on real time (not scaled, not paused).
struct WaitRealSeconds : WaitBase {
  explicit WaitRealSeconds(double s) : seconds(s) {}
  double seconds;
  void await_suspend(Routine::Handle h) const noexcept;
};
// Resume on the first routine step at which the condition holds (checked once a frame).
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  void await_suspend(Routine::Handle h) noexcept;
};

}  // namespace engine
