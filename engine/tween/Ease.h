// The easing curves a tween can use, by name. The curves themselves come from tweeny
// (engine/tween/Easing.h); this header only names them so that callers need not include it.
#pragma once

#include <functional>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A custom curve: maps elapsed fraction (0..1) to progress (0 at 0, 1 at 1; may overshoot).
using EaseFunction = std::function<float(float)>;

// The ease a new tween gets when none is set (sequences default to Linear).
constexpr Ease kDefaultEase = Ease::OutQuad;

}  // namespace engine
