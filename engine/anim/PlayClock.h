// A stopwatch on the frame clocks for animations: it runs on game or unscaled time, at a
// speed, and can be paused (time spent paused does not count). Reads are exact at any
// moment of the frame, so an event due at t fires on the first frame at or after t.
#pragma once

#include "engine/time/Time.h"

#include <optional>

namespace engine {

class PlayClock {
 public:
  // Starts again from `offset` seconds (of animation time), running.
  void Restart(double offset = 0) {
    accumulated_ = offset;
    since_ = Now();
    running_ = true;
  }
  // Animation seconds played (speed applied).
  double Elapsed() const { return accumulated_ + (running_ ? (Now() - since_) * speed_ : 0.0); }
  void Pause() {
    if (!running_) return;
    accumulated_ = Elapsed();
    running_ = false;
  }
  void Resume() {
    if (running_) return;
    since_ = Now();
    running_ = true;
  }
  bool Running() const { return running_; }
  void SetSpeed(double speed) {
    accumulated_ = Elapsed();
    since_ = Now();
    speed_ = speed < 0 ? 0 : speed;
  }
  double Speed() const { return speed_; }
  void SetUnscaled(bool unscaled) {
    if (unscaled == unscaled_) return;
    accumulated_ = Elapsed();
    unscaled_ = unscaled;
    since_ = Now();
  }
  bool Unscaled() const { return unscaled_; }
  // Real seconds until the clock reads `elapsed` (0 once past); none when it never will
  // (paused or stopped time).
  std::optional<double> DelayUntil(double elapsed) const {
    if (!running_ || speed_ <= 0) return std::nullopt;
    double d = (elapsed - Elapsed()) / speed_;
    if (!unscaled_) {
      if (Time::timeScale() <= 0) return std::nullopt;
      d /= Time::timeScale();
    }
    return d > 0 ? d : 0.0;
  }

 private:
  double Now() const { return unscaled_ ? Time::unscaledTime() : Time::time(); }
  double accumulated_ = 0;
  double since_ = 0;
  double speed_ = 1;
  bool running_ = false;
  bool unscaled_ = false;
};

}  // namespace engine
