// The frame loop's clocks as the game reads them: game time (scaled, stops while the
// application is suspended), unscaled time, real time since start, delta times and the frame
// count. The Application writes them once per frame; everything else only reads.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  // Game time in seconds at the start of this frame (scaled by timeScale).
  static double time() { return s_.time; }
  // Unscaled time at the start of this frame (stops only while suspended).
  static double unscaledTime() { return s_.unscaledTime; }
  // Seconds since start on the clock source, read at call time (does not stop).
  static double realtimeSinceStartup();
  // Scaled and unscaled length of this frame.
  static double deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
  static double unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static double fixedDeltaTime() { return s_.fixedDeltaTime; }
  static double fixedTime() { return s_.fixedTime; }
  static int64_t frameCount() { return s_.frameCount; }
  static double timeScale() { return s_.timeScale; }
  static void SetTimeScale(double scale) { s_.timeScale = scale < 0 ? 0 : scale; }

  struct State {
    double time = 0, unscaledTime = 0, deltaTime = 0, unscaledDeltaTime = 0;
    double fixedTime = 0, fixedDeltaTime = 0.02, timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  // For the Application only.
  static State& Mutable() { return s_; }

 private:
  static State s_;
};

}  // namespace engine
