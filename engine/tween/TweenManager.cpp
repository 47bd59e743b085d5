// Plays the root tweens each frame, ends them when they finish or their target dies, and
// tells the stepped clock when the next tween event is due.
#include "engine/tween/TweenManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Tweens made during the Animate stage play in it too; a chain that keeps making more (zero
// duration tweens completing into new ones) waits for the next frame past this many.
constexpr size_t kMaxAddedPerStage = 10000;
}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
  // Callbacks may hold handles to other tweens; drop them before the cores go.
  for (auto& t : roots_) t->ReleaseCallbacks();
}

TweenManager* TweenManager::Current() {
  Application* app = Application::Current();
  if (!app) {
    Log::Error("Tween: no application is running; the tween does not start");
    return nullptr;
  }
  return &app->Service<TweenManager>();
}

// ---------------------------------------------------------------------------------------------
// Ending tweens
// ---------------------------------------------------------------------------------------------
void TweenManager::MarkDead(TweenCore& tween) {
  tween.dead_ = true;
  if (auto* seq = dynamic_cast<SequenceCore*>(&tween)) seq->ForEachChild([](TweenCore& c) { MarkDead(c); });
}

void TweenManager::End(TweenCore& tween, bool completed) {
  auto keep = tween.shared_from_this();
  MarkDead(tween);
  if (completed) tween.Fire(tween.onComplete);
  tween.Fire(tween.onKill);
  tween.ReleaseCallbacks();
}

void TweenManager::Kill(TweenCore& tween, bool complete) {
  if (tween.dead_ || tween.ending_) return;
  if (tween.parent_) {
    Log::Warning("Tween: a tween inside a sequence is killed with its sequence; ignored");
    return;
  }
  auto keep = tween.shared_from_this();
  if (complete && tween.TargetAlive()) {
    double end = tween.Span();
    if (!std::isfinite(end)) {  // endless loops: finish the loop under way
      const double d = tween.Duration();
      const double p = std::max(0.0, tween.Position() - tween.Delay());
      end = tween.Delay() + (std::floor((p + kTweenTimeSlack) / d) + 1) * d;
    }
    tween.ending_ = true;  // callbacks on the way may ask again: the first request wins
    const auto r = tween.Goto(end, TweenCore::Mode::Play);
    if (tween.dead_) return;  // a callback on the way ended it
    End(tween, r.alive);
    return;
  }
  End(tween, false);
}

int TweenManager::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    auto t = roots_[i];
    if (!IsRoot(*t) || t->target_ != target) continue;
    // A tween whose target is gone must not be completed (its setter would touch freed memory).
    Kill(*t, complete && t->TargetAlive());
    ++n;
  }
  return n;
}

int TweenManager::KillId(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  int n = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    auto t = roots_[i];
    if (!IsRoot(*t) || t->id_ != id) continue;
    Kill(*t, complete);
    ++n;
  }
  return n;
}

int TweenManager::KillAll(bool complete) {
  int n = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    auto t = roots_[i];
    if (!IsRoot(*t)) continue;
    Kill(*t, complete);
    ++n;
  }
  return n;
}

int TweenManager::PauseTarget(const void* target) {
  int n = 0;
  for (auto& t : roots_) {
    if (!target || !IsRoot(*t) || t->target_ != target || t->paused_) continue;
    t->Pause();
    ++n;
  }
  return n;
}

int TweenManager::PlayTarget(const void* target) {
  int n = 0;
  for (auto& t : roots_) {
    if (!target || !IsRoot(*t) || t->target_ != target || !t->paused_) continue;
    t->Play();
    ++n;
  }
  return n;
}

int TweenManager::CountTarget(const void* target, bool playingOnly) const {
  if (!target) return 0;
  int n = 0;
  for (auto& t : roots_)
    if (IsRoot(*t) && t->target_ == target && t->TargetAlive() && !(playingOnly && t->paused_)) ++n;
  return n;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : roots_)
    if (IsRoot(*t)) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------
void TweenManager::RunStage(FrameStage stage) {
  if (stage != FrameStage::Animate) return;
  ++walking_;
  const size_t limit = roots_.size() + kMaxAddedPerStage;
  for (size_t i = 0; i < roots_.size() && i < limit; ++i) {
    std::shared_ptr<TweenCore> t = roots_[i];
    if (!IsRoot(*t)) continue;
    if (t->paused_) {
      // A paused tween still ends when its target goes, so that what waits on its end hears
      // of it (and it is not kept for ever).
      if (!t->TargetAlive()) End(*t, false);
      continue;
    }
    const auto r = t->Goto(t->Position(), TweenCore::Mode::Play);
    if (t->dead_) continue;  // its own callback ended it
    if (!r.alive)
      End(*t, false);
    else if (r.reachedEnd)
      End(*t, true);
  }
  --walking_;
  Sweep();
}

void TweenManager::Sweep() {
  if (walking_ > 0) return;
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](const auto& t) { return t->dead_ || t->parent_; }),
               roots_.end());
}

std::optional<double> TweenManager::NextDue() const {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& t : roots_) {
    if (!IsRoot(*t) || t->paused_) continue;
    if (!t->HasRendered()) return 0.0;  // made after this frame's tweens ran: due next frame
    const double pos = t->Position();
    const double next = t->NextEvent(pos);
    if (!std::isfinite(next)) continue;
    double delay = std::max(0.0, next - pos);
    if (!t->Unscaled()) {
      const double scale = Time::timeScale();
      if (scale <= 0) continue;
      delay /= scale;
    }
    best = std::min(best, delay);
  }
  if (!std::isfinite(best)) return std::nullopt;
  return best;
}

}  // namespace engine
