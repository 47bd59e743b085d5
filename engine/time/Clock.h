// Clock sources: where the frame loop reads "now" from. The real source follows the steady
// clock; the stepped source moves only when told to (tests, --fast runs, the simulator).
#pragma once

#include <chrono>
#include <cmath>

namespace engine {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Seconds since the source was made; never decreases.
  virtual double Now() const = 0;
  // True when the loop may jump the clock forward instead of waiting for it.
  virtual bool IsStepped() const = 0;
  // Moves a stepped source forward; a real source ignores it.
  virtual void Advance(double seconds) = 0;
};

class RealClockSource final : public ClockSource {
 public:
  RealClockSource() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  bool IsStepped() const override { return false; }
  void Advance(double) override {}

 private:
  std::chrono::steady_clock::time_point start_;
};

class SteppedClockSource final : public ClockSource {
 public:
  double Now() const override { return now_; }
  bool IsStepped() const override { return true; }
  // Only finite, positive steps move it: the clock never becomes infinite or NaN.
  void Advance(double seconds) override {
    if (seconds > 0 && std::isfinite(seconds)) now_ += seconds;
  }

 private:
  double now_ = 0;
};

}  // namespace engine
