// MoxSDKUtils: time, texts, random picks and count-up animations.
#include "sdk/core/MoxSDKUtils.h"

#include "engine/app/Application.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "sdk/core/SDKStartup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Mox::SDK {

namespace {
// Wraps the engine's clock, random source and frame routines in static helpers that keep no state
// of their own. Time stamps are in milliseconds, and the day check measures them against
// GetLocalTimeStamp. Both count-up overloads feed one routine, CountUp, which works in double and
// leaves rounding and conversion to the lambda it is given. That routine is run by the SDKStartup
// root, so the root must exist before a count-up is asked for.
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// C++ division rounds towards zero, so one is taken off when there is a remainder and the signs
// differ: -1500 / 1000 is -1 and becomes -2, while -2000 / 1000 stays -2. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Runs a value from `from` to `to` over `seconds` of game time, reporting each frame.
engine::Routine CountUp(double from, double to, double seconds, std::function<void(double)> report) {
  const double start = engine::Time::time();
  while (true) {
    const double elapsed = engine::Time::time() - start;
    // Tested before the division below, so a time of 0 or less goes straight to the target. Going
    // from 0 to 100 in 2 s, an elapsed 0.5 s reports 25.
    if (seconds <= 0 || elapsed >= seconds) break;
    report(from + (to - from) * (elapsed / seconds));
    co_await engine::NextFrame();
  }
  // Frames rarely land exactly on the end, so the target itself is passed on here.
  report(to);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Device and time
// ---------------------------------------------------------------------------------------------
bool MoxSDKUtils::IsPhone() {
  engine::Application* app = engine::Application::Current();
  if (!app) return false;
  const engine::Vec2 size = app->GetScene().ScreenSize();
  if (size.x <= 0) return false;
  // 1080 x 1920 gives about 1.78 and counts as a phone; 1536 x 2048 gives 1.33 and does not, nor
  // does exactly 1.5.
  return static_cast<double>(size.y) / static_cast<double>(size.x) > 1.5;
}

int64_t MoxSDKUtils::GetLocalTimeStamp() { return engine::WallClock::NowMs(); }

engine::LocalDateTime MoxSDKUtils::TimeSpanToDateTime(int64_t timeMs) {
  // Drops the milliseconds downwards, before 1970 too: 1999 becomes 1000, and -1 becomes -1000
  // where plain division would give 0.
  return engine::WallClock::ToLocal(FloorDiv(timeMs, 1000) * 1000);
}

bool MoxSDKUtils::isAfterDay(int64_t timeMs) {
  // A stamp from today or from a later day gives false, for instance after the clock was set back.
  return engine::WallClock::LocalDayNumber(GetLocalTimeStamp()) > engine::WallClock::LocalDayNumber(timeMs);
}

// ---------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------
std::string MoxSDKUtils::ParseSecond(int second, bool needHour) {
  // 3725 seconds give "01:02:05" here and "62:05" without the hour.
  if (needHour) return fmt::format("{:02}:{:02}:{:02}", second / 3600, second % 3600 / 60, second % 60);
  return fmt::format("{:02}:{:02}", second / 60, second % 60);
}

std::string MoxSDKUtils::RandomString(int length) {
  std::string out;
  if (length <= 0) return out;
  out.reserve(static_cast<size_t>(length));
  // Range gets the alphabet's size, 62, as its upper bound; the last valid index is 61, so this
  // relies on the bound being left out.
  for (int i = 0; i < length; ++i)
    out.push_back(
        kAlphabet[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(kAlphabet.size())))]);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Random picks
// ---------------------------------------------------------------------------------------------
size_t MoxSDKUtils::PickWeighted(const std::vector<int64_t>& weights, int64_t total) {
  return engine::Random::Shared().Weighted(weights, total);
}

// ---------------------------------------------------------------------------------------------
// Count-up animations
// ---------------------------------------------------------------------------------------------
engine::RoutineId MoxSDKUtils::IncreaseAnim(int startValue, int targetValue, std::function<void(int)> callback,
                                            float time) {
  SDKStartup* root = SDKStartup::instance();
  // In this case the callback is never called, not even with the target.
  if (!root || !callback) return {};
  return root->AddRoutine(CountUp(startValue, targetValue, time, [callback = std::move(callback)](double v) {
    // floor, unlike the cast alone, also rounds negative values down: -2.5 is reported as -3.
    callback(static_cast<int>(std::floor(v)));
  }));
}

engine::RoutineId MoxSDKUtils::IncreaseAnim(float startValue, float targetValue, std::function<void(float)> callback,
                                            float time) {
  SDKStartup* root = SDKStartup::instance();
  if (!root || !callback) return {};
  // A float widens to double exactly, which lets both overloads share CountUp.
  return root->AddRoutine(CountUp(startValue, targetValue, time, [callback = std::move(callback)](double v) {
    callback(static_cast<float>(std::floor(v)));
  }));
}

}  // namespace Mox::SDK
