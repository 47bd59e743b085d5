// A timer of the ScheduleManager as its starter holds it: the timer stops when the handle is
// dropped (destroyed, reassigned or Reset), so a timer whose callback calls into an object
// ends with that object. Move-only. A handle made by a scheduler that has since gone (or been
// replaced) does nothing.
//
//   countdown_ = Mox::ScheduleManager::AddCountdown([this](bool done, double t) { ... }, 3, 1);
//   countdown_.Pause();  ...  countdown_.Reset();   // or just let countdown_ go with its owner
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace Mox {

class Timer;

class TimerHandle {
 public:
  TimerHandle() = default;
  TimerHandle(TimerHandle&& other) noexcept : id_(std::exchange(other.id_, -1)), run_(std::exchange(other.run_, 0)) {}
  TimerHandle& operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, -1);
      run_ = std::exchange(other.run_, 0);
    }
    return *this;
  }
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;
  ~TimerHandle() { Reset(); }

  // Stops the timer without a final callback and empties the handle.
  void Reset();
  // Pause, resume or restart from now (with its stored parameters, while it runs).
  void Pause() const;
  void Resume() const;
  void ResetStart() const;
  // The timer while it is waiting or running; none once it has left or for an empty handle.
  // Peek does not share ownership: valid until the scheduler's next update or a stop.
  std::shared_ptr<Timer> Get() const;
  const Timer* Peek() const;

  // The scheduler's id of the timer; -1 for an empty handle.
  int Id() const { return id_; }
  // Whether the handle holds a timer (it may have finished meanwhile: see Get).
  explicit operator bool() const { return id_ >= 0; }

  // Lets the timer run on to its end with nobody holding it: for a timer that must outlive
  // the one who started it. The handle is empty afterwards.
  void Forget() {
    id_ = -1;
    run_ = 0;
  }

 private:
  friend class ScheduleManager;
  TimerHandle(int id, uint64_t run) : id_(id), run_(run) {}
  // The timer's scheduler is still the one in charge.
  bool Live() const;

  int id_ = -1;
  uint64_t run_ = 0;  // which scheduler made it (ScheduleManager's run count)
};

}  // namespace Mox
