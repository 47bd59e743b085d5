// Tweens that drive one value between a start and an end: a float, a 2D vector or a colour,
// read and written through a getter and a setter (a transform field, an image's fill, a
// colour). Also the timer core that drives nothing (delayed calls).
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <utility>

namespace engine {

// ---- value arithmetic -----------------------------------------------------------------------
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
inline Color TweenLerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
inline float TweenAdd(float a, float b) { return a + b; }
inline Vec2 TweenAdd(Vec2 a, Vec2 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <class T>
class PropertyTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  PropertyTween(TweenManager* manager, Getter getter, Setter setter, T end, double duration)
      : TweenCore(manager), getter_(std::move(getter)), setter_(std::move(setter)), given_(end) {
    SetDuration(duration);
  }

  // A fixed start value instead of reading the property when the tween starts.
  void SetStartValue(T value) {
    fixedStart_ = true;
    start_ = value;
  }
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void Startup() override {
    const T current = fixedStart_ ? start_ : (getter_ ? getter_() : given_);
    if (from_) {
      start_ = relative_ ? TweenAdd(current, given_) : given_;
      end_ = current;
    } else {
      start_ = current;
      end_ = relative_ ? TweenAdd(current, given_) : given_;
    }
  }
  GotoResult Apply(int64_t loop, double local, int64_t, double, Mode) override {
    if (setter_) setter_(TweenLerp(start_, end_, static_cast<float>(Progress(loop, local))));
    return {};
  }
  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  Getter getter_;
  Setter setter_;
  T given_;
  T start_{};
  T end_{};
  bool fixedStart_ = false;
};

// Runs out its time and drives nothing: delayed calls and plain waits.
class TimerTween final : public TweenCore {
 public:
  TimerTween(TweenManager* manager, double duration) : TweenCore(manager) { SetDuration(duration); }

 protected:
  GotoResult Apply(int64_t, double, int64_t, double, Mode) override { return {}; }
};

}  // namespace engine
