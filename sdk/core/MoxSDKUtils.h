// The SDK's static helpers: time stamps and the day check, clock texts, random texts and
// picks, and the count-up animation of amounts. Day logic is the engine's WallClock (the one
// local-calendar implementation the framework shares); draws use the shared random source.
// Depends on: engine time, random, scene (screen size), routines.
#pragma once

#include "engine/core/Random.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/WallClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Mox::SDK {

class MoxSDKUtils {
 public:
  // ---- device -------------------------------------------------------------------------------
  // A tall screen (height / width above 1.5): phones rather than tablets.
  static bool IsPhone();

  // ---- time ---------------------------------------------------------------------------------
  // Milliseconds since 1970-01-01 00:00:00 UTC (the engine's wall clock, injectable).
  static int64_t GetLocalTimeStamp();
  // The local date and time of a time stamp (whole seconds).
  static engine::LocalDateTime TimeSpanToDateTime(int64_t timeMs);
  // True when `timeMs` lies on an earlier local calendar day than now. Days are counted on the
  // calendar, so a 23- or 25-hour day (a clock change) neither hides nor doubles a day.
  static bool isAfterDay(int64_t timeMs);

  // ---- texts --------------------------------------------------------------------------------
  // "hh:mm:ss" (hours not capped) or "m..m:ss" (minutes not capped); fields padded to two digits.
  static std::string ParseSecond(int second, bool needHour);
  // `length` characters drawn uniformly from a-z, A-Z and 0-9 (empty for length <= 0).
  static std::string RandomString(int length);

  // ---- random picks -------------------------------------------------------------------------
  // A uniformly drawn element; the type's default for an empty list.
  template <class T>
  static T RandomItem(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::Random::Shared().Index(list.size()))];
  }
  // A draw in proportion to the weights: an element of weight 0 (or less) is never drawn. The
  // type's default for an empty list, a missing weight function or no positive weight.
  template <class T>
  static T RandomItem(const std::vector<T>& list, const std::function<int(const T&)>& weight) {
    if (list.empty() || !weight) return T{};
    std::vector<int64_t> weights;
    weights.reserve(list.size());
    int64_t total = 0;
    for (const T& item : list) {
      const int64_t w = std::max(0, weight(item));
      weights.push_back(w);
      total += w;
    }
    const size_t index = PickWeighted(weights, total);
    return index < list.size() ? list[index] : T{};
  }
  // The index drawn from the weights (their sum given), or weights.size() when none is positive
  // (engine::Random::Weighted on the shared stream).
  static size_t PickWeighted(const std::vector<int64_t>& weights, int64_t total);

  // ---- animation ----------------------------------------------------------------------------
  // Counts from startValue to targetValue over `time` seconds of game time (linear), calling
  // back every frame with the value rounded down (and once with the target at the end). Runs
  // on the SDK root; stop it early with SDKStartup::RemoveRoutine. Returns none without a root.
  static engine::RoutineId IncreaseAnim(int startValue, int targetValue, std::function<void(int)> callback, float time);
  static engine::RoutineId IncreaseAnim(float startValue, float targetValue, std::function<void(float)> callback,
                                        float time);
};

}  // namespace Mox::SDK
