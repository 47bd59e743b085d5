// The fluent settings and controls shared by the two tween handles (Tween and Sequence).
// A handle is weak: it reads empty once its tween has finished or been killed, and every
// call on an empty handle does nothing. Settings return the handle for chaining:
//   Tween::Scale(obj, {1, 1}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace engine {

template <class Self>
class TweenControls {
 public:
  // ---- settings ---------------------------------------------------------------------------
  // The curve of each loop (tweens default to OutQuad, sequences to Linear).
  Self& SetEase(Ease ease) {
    return With([&](TweenCore& c) { c.SetEase(ease); });
  }
  Self& SetEase(EaseFunction ease) {
    return With([&](TweenCore& c) { c.SetEase(std::move(ease)); });
  }
  // Seconds to wait before the first loop starts (set it before the tween starts).
  Self& SetDelay(float seconds) {
    return With([&](TweenCore& c) { c.SetDelay(FloatSeconds(seconds)); });
  }
  // Number of loops; -1 loops for ever. Yoyo runs every other loop backwards.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return With([&](TweenCore& c) { c.SetLoops(loops, type); });
  }
  // true: runs on unscaled time (ignores Time::SetTimeScale); false: game time (the default).
  Self& SetUpdate(bool unscaledTime) {
    return With([&](TweenCore& c) { c.SetUnscaled(unscaledTime); });
  }
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true) {
    return With([&](TweenCore& c) { c.SetRelative(relative); });
  }
  // Plays from the given value to the current one (shown at once, even during the delay).
  Self& From() {
    return With([](TweenCore& c) { c.SetFrom(); });
  }
  // An id to kill tweens by (Tween::KillById).
  Self& SetId(std::string id) {
    return With([&](TweenCore& c) { c.SetId(std::move(id)); });
  }
  // Files the tween under a target for Tween::KillTweensOf and friends.
  template <class T>
  Self& SetTarget(const T* target) {
    return With([&](TweenCore& c) { c.SetTargetId(TweenTargetId(target)); });
  }
  // Ends the tween silently when the object is destroyed (for value tweens that touch it).
  Self& SetLink(SceneObject* object) {
    return With([&](TweenCore& c) { c.LinkTo(object); });
  }
  Self& SetLink(Component* component) {
    return With([&](TweenCore& c) { c.LinkTo(component); });
  }
  // The player acts on this motion (a target that moves, a pointer to stop): it plays in full
  // even with reduced motion (engine/tween/Motion.h).
  Self& KeepMotion() {
    return With([](TweenCore& c) { c.KeepMotion(); });
  }

  // ---- callbacks --------------------------------------------------------------------------
  // When the first loop starts (after the delay); once.
  Self& OnStart(std::function<void()> f) {
    return With([&](TweenCore& c) { c.onStart = std::move(f); });
  }
  // After every frame's render while playing.
  Self& OnUpdate(std::function<void()> f) {
    return With([&](TweenCore& c) { c.onUpdate = std::move(f); });
  }
  // At the end of each loop.
  Self& OnStepComplete(std::function<void()> f) {
    return With([&](TweenCore& c) { c.onStepComplete = std::move(f); });
  }
  // When the tween reaches its end (or is killed with completion); exactly once.
  Self& OnComplete(std::function<void()> f) {
    return With([&](TweenCore& c) { c.onComplete = std::move(f); });
  }
  // When the tween ends for any reason: completion, kill, or its target's destruction.
  Self& OnKill(std::function<void()> f) {
    return With([&](TweenCore& c) { c.onKill = std::move(f); });
  }

  // ---- control ----------------------------------------------------------------------------
  // Stops the tween; with `complete`, first jumps to the end and fires OnComplete.
  void Kill(bool complete = false) {
    if (auto c = Live()) c->Manager()->Kill(*c, complete);
  }
  void Complete() { Kill(true); }
  // Pausing stops its clock, so the end moves later by the time spent paused.
  void Pause() {
    if (auto c = Live(); c && !c->IsNested()) c->Pause();
  }
  void Play() {
    if (auto c = Live(); c && !c->IsNested()) c->Play();
  }
  void TogglePause() {
    if (auto c = Live(); c && !c->IsNested()) c->IsPaused() ? c->Play() : c->Pause();
  }
  // Back to the start (values rewound) and playing; the delay waits again.
  void Restart() {
    if (auto c = Live(); c && !c->IsNested()) c->Restart();
  }

  // ---- state ------------------------------------------------------------------------------
  // False once the tween has finished or been killed (or for an empty handle).
  bool IsActive() const { return Live() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const {
    auto c = Live();
    return c && !c->IsPaused();
  }
  // Seconds of one loop, or of the whole timeline (delay and loops; -1 when endless).
  float Duration(bool includeLoops = true) const {
    auto c = Live();
    if (!c) return 0;
    if (!includeLoops) return static_cast<float>(c->Duration());
    const double span = c->Span();
    return span == std::numeric_limits<double>::infinity() ? -1.0f : static_cast<float>(span);
  }
  // Seconds played (delay included), pauses excluded.
  float Elapsed() const {
    auto c = Live();
    if (!c) return 0;
    return static_cast<float>(c->IsNested() ? c->LastPosition() : c->Position());
  }
  int CompletedLoops() const {
    auto c = Live();
    return c ? static_cast<int>(c->CompletedLoops()) : 0;
  }
  // The shared state (for sequences and the manager).
  std::shared_ptr<TweenCore> Lock() const { return Live(); }

 protected:
  TweenControls() = default;
  explicit TweenControls(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<TweenCore> Live() const {
    auto c = core_.lock();
    return c && !c->IsDead() ? c : nullptr;
  }
  template <class F>
  Self& With(F&& f) {
    if (auto c = Live()) f(*c);
    return static_cast<Self&>(*this);
  }
  std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
