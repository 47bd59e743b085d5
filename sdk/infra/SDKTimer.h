// One timer of the SDKTimerManager as its starter holds it: the timer is deleted when the
// handle is dropped (destroyed, reassigned or Reset), so a timer whose callback calls into an
// object ends with that object. Move-only. A handle outliving its manager does nothing.
//
//   cooldown_ = SDKTimerManager::Instance().CallActionDelay([this] { Tick(); }, 1, spinCd, 0);
#pragma once

#include <memory>
#include <utility>

namespace Mox::SDK {

class SDKTimerManager;

class SDKTimer {
 public:
  SDKTimer() = default;
  SDKTimer(SDKTimer&& other) noexcept
      : manager_(std::exchange(other.manager_, nullptr)),
        alive_(std::move(other.alive_)),
        tid_(std::exchange(other.tid_, 0)) {}
  SDKTimer& operator=(SDKTimer&& other) noexcept {
    if (this != &other) {
      Reset();
      manager_ = std::exchange(other.manager_, nullptr);
      alive_ = std::move(other.alive_);
      tid_ = std::exchange(other.tid_, 0);
    }
    return *this;
  }
  SDKTimer(const SDKTimer&) = delete;
  SDKTimer& operator=(const SDKTimer&) = delete;
  ~SDKTimer() { Reset(); }

  // Deletes the timer (if it is still there) and empties the handle.
  void Reset();
  // The timer is still in its table (a counted timer leaves after its last call).
  bool Running() const;
  // Stop and resume its calls; spare it from CancelAllTime(). A timer that has left is logged.
  void Pause() const;
  void Recover() const;
  void SetFix(bool value) const;

  // The manager's id of the timer; 0 for an empty handle.
  int Id() const { return tid_; }
  explicit operator bool() const { return tid_ != 0; }

  // Lets the timer run on with nobody holding it: for a timer that must outlive the one who
  // started it. The handle is empty afterwards.
  void Forget() {
    manager_ = nullptr;
    alive_.reset();
    tid_ = 0;
  }

 private:
  friend class SDKTimerManager;
  SDKTimer(SDKTimerManager* manager, std::weak_ptr<const char> alive, int tid)
      : manager_(manager), alive_(std::move(alive)), tid_(tid) {}
  // The manager, while it lives.
  SDKTimerManager* Manager() const { return tid_ != 0 && !alive_.expired() ? manager_ : nullptr; }

  SDKTimerManager* manager_ = nullptr;
  std::weak_ptr<const char> alive_;  // expires with the manager
  int tid_ = 0;
};

}  // namespace Mox::SDK
