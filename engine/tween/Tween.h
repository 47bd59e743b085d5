// Tweens: animate a value of a scene object (or anything) over time. Each factory starts the
// tween at once, on this frame's time, and returns a weak handle to set it up and control it:
//
//   Tween::Scale(obj, {1, 1}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween::Move(icon, target, 0.35f).SetEase(Ease::Linear);
//   Tween::Fade(image, 0, 0.2f).SetDelay(1);
//   Tween::KillTweensOf(obj);                     // every tween aimed at obj
//
// A tween aimed at a scene object (or a component) stops silently once that object is
// destroyed, paused or not: its OnKill still runs. Tweens run in the frame loop's Animate
// stage (TweenManager).
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenControls.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<TweenCore> core) : TweenControls(std::move(core)) {}

  // ---- scene object transforms (anchored position, scale, rotation) -----------------------
  static Tween Move(SceneObject* object, Vec2 to, float duration);
  static Tween MoveX(SceneObject* object, float x, float duration);
  static Tween MoveY(SceneObject* object, float y, float duration);
  // Through the waypoints, starting from where the object is when the tween starts.
  static Tween Path(SceneObject* object, std::vector<Vec2> waypoints, float duration, PathType type = PathType::Linear);
  static Tween Scale(SceneObject* object, Vec2 to, float duration);
  static Tween Scale(SceneObject* object, float to, float duration);
  // Degrees, counter-clockwise; interpolated as a number (720 turns twice).
  static Tween Rotate(SceneObject* object, float degrees, float duration);

  // ---- colours (images, labels: anything that is a ColorTarget) ---------------------------
  static Tween Fade(ColorTarget* target, float alpha, float duration);
  static Tween ToColor(ColorTarget* target, Color to, float duration);

  // ---- values -----------------------------------------------------------------------------
  // A float property of a component (an image's fill amount); stops when `owner` dies.
  static Tween Fill(Component* owner, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
  // Any float through a getter and a setter (link it with SetLink when they touch an object).
  static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
  // A float run from `from` to `to`, handed to `onValue` every frame.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  // Calls `callback` once `seconds` have passed (a tween: it can be paused, killed, unscaled).
  static Tween DelayedCall(float seconds, std::function<void()> callback);

  // ---- by target or id --------------------------------------------------------------------
  // Targets: the scene object of a transform tween, the ColorTarget, a Fill's owner, or what
  // SetTarget named. Each returns how many tweens it touched. Tweens inside a sequence are
  // controlled through their sequence (give it SetTarget to reach it this way).
  template <class T>
  static int KillTweensOf(const T* target, bool complete = false) {
    auto* m = TweenManager::Current();
    return m && target ? m->KillTarget(TweenTargetId(target), complete) : 0;
  }
  template <class T>
  static int PauseTweensOf(const T* target) {
    auto* m = TweenManager::Current();
    return m && target ? m->PauseTarget(TweenTargetId(target)) : 0;
  }
  template <class T>
  static int PlayTweensOf(const T* target) {
    auto* m = TweenManager::Current();
    return m && target ? m->PlayTarget(TweenTargetId(target)) : 0;
  }
  template <class T>
  static bool IsTweening(const T* target, bool playingOnly = false) {
    auto* m = TweenManager::Current();
    return m && target && m->CountTarget(TweenTargetId(target), playingOnly) > 0;
  }
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
};

}  // namespace engine
