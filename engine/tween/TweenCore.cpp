// Timeline mechanics shared by every tween: delay, loops (restart or yoyo), easing, the
// callbacks passed on the way, and pause-aware timing on the game or unscaled clock.
#include "engine/tween/TweenCore.h"

#include "engine/core/CharConv.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Motion.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A big step over many loops fires at most this many loop callbacks.
constexpr int64_t kMaxStepCallbacks = 64;
}  // namespace

double FloatSeconds(float seconds) {
  // Positive infinity passes through; NaN fails the comparison and, like negative infinity,
  // becomes 0.
  if (!std::isfinite(seconds)) return seconds > 0 ? kInfinity : 0.0;
  // The shortest decimal that reads back as this float, read as a double.
  char text[32];
  const auto end = engine::ToChars(text, text + sizeof(text), seconds).ptr;
  double out = seconds;
  engine::FromChars(text, end, out);
  return out;
}

// The motion switch is read once here, so toggling it later leaves this tween alone. The start
// time uses the scaled clock to match the default of unscaled_.
TweenCore::TweenCore(TweenManager* manager)
    : manager_(manager), reducedMotion_(Motion::Reduced()), runningSince_(Time::time()) {}

TweenCore::~TweenCore() = default;

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------
void TweenCore::SetLoops(int loops, LoopType type) {
  // 0 plays once, and any negative count means endless, stored as -1.
  loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
  loopType_ = type;
  Refit();
}

void TweenCore::MarkMotion() {
  motion_ = true;
  Refit();
}

void TweenCore::KeepMotion() {
  keepMotion_ = true;
  Refit();
}

void TweenCore::Refit() {
  const bool reduce = motion_ && !keepMotion_ && reducedMotion_;
  // An endless loop of no time would end at once on an arbitrary pose: it holds its start.
  still_ = reduce && loops_ < 0 && requestedDuration_ > 0;
  duration_ = reduce && !still_ ? 0 : requestedDuration_;
}

void TweenCore::SetUnscaled(bool unscaled) {
  if (unscaled == unscaled_) return;
  // The time played so far was measured on the old clock, so it is banked before the switch;
  // mixing readings of the two would make the position jump. A paused tween already banked its
  // time in Pause().
  if (!paused_) accumulated_ += Clock() - runningSince_;
  unscaled_ = unscaled;
  runningSince_ = Clock();
}

void TweenCore::LinkTo(SceneObject* object) {
  if (!object) return;
  linkObject_ = object->GetHandle();
  linkedObject_ = true;
}

void TweenCore::LinkTo(Component* component) {
  if (!component) return;
  linkComponent_ = component->GetHandle();
  linkedComponent_ = true;
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------
double TweenCore::Span() const {
  // Tested before the loops, so an endless tween of no duration still has a finite span, its
  // delay. With delay 1, duration 2 and 3 loops the span is 7.
  if (duration_ <= 0) return delay_;
  if (loops_ < 0) return kInfinity;
  return delay_ + duration_ * static_cast<double>(loops_);
}

bool TweenCore::TargetAlive() const {
  // An empty handle could also mean "never linked"; the flag tells that apart from a target that
  // has died.
  if (linkedObject_ && !linkObject_) return false;
  if (linkedComponent_ && !linkComponent_) return false;
  return true;
}

int64_t TweenCore::CompletedLoops() const {
  // At the end lastLoop_ is still the index of the final loop, so 3 finished loops would read as
  // 2.
  if (lastAtEnd_) return loops_ < 0 ? lastLoop_ : loops_;
  return lastLoop_;
}

double TweenCore::Clock() const { return unscaled_ ? Time::unscaledTime() : Time::time(); }

// ---------------------------------------------------------------------------------------------
// Root timing
// ---------------------------------------------------------------------------------------------
double TweenCore::Position() const { return accumulated_ + (paused_ ? 0.0 : Clock() - runningSince_); }

void TweenCore::Pause() {
  if (paused_) return;
  accumulated_ += Clock() - runningSince_;
  paused_ = true;
}

void TweenCore::Play() {
  if (!paused_) return;
  // Moving the start of the run to now drops the time spent paused; accumulated_ holds what played
  // before it.
  runningSince_ = Clock();
  paused_ = false;
}

void TweenCore::Restart() {
  accumulated_ = 0;
  runningSince_ = Clock();
  paused_ = false;
  Rewind();
}

// ---------------------------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------------------------
double TweenCore::Progress(int64_t loop, double local) const {
  // No duration counts as a finished loop. The yoyo flip still follows, so 2 yoyo loops of no time
  // land on loop 1 and give t = 0.
  double t = duration_ > 0 ? local / duration_ : 1.0;
  t = std::clamp(t, 0.0, 1.0);
  if (IsReversedLoop(loop)) t = 1.0 - t;
  if (customEase_) {
    // The ends are pinned, so a custom curve that misses 0 or 1 can't leave the value off its
    // endpoints.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return customEase_(static_cast<float>(t));
  }
  return EvaluateEase(ease_, static_cast<float>(t));
}

TweenCore::GotoResult TweenCore::Goto(double pos, Mode mode) {
  GotoResult result;
  if (dead_) return result;
  if (!TargetAlive()) {
    result.alive = false;
    return result;
  }
  const double span = Span();
  pos = std::clamp(pos, 0.0, span);
  double p = pos - delay_;
  if (p < -kTweenTimeSlack && !startedUp_ && !from_) {  // still waiting out the delay
    lastPos_ = pos;
    // Counts as rendered although nothing is drawn: TweenManager::NextDue() treats an unrendered
    // tween as due at once, which would hide the rest of the delay.
    rendered_ = true;
    return result;
  }
  if (p < 0 || still_) p = 0;
  if (!startedUp_) {
    startedUp_ = true;
    Startup();
  }
  // From tweens get here during the delay too, so onStart, onUpdate and a zero-duration end wait
  // for this.
  const bool pastDelay = pos >= delay_ - kTweenTimeSlack;

  int64_t loop = 0;
  double local = 0;
  bool atEnd = false;
  if (duration_ <= 0) {
    atEnd = pastDelay;
    loop = loops_ > 0 ? loops_ - 1 : 0;
  } else {
    const double total = loops_ < 0 ? kInfinity : duration_ * static_cast<double>(loops_);
    if (p >= total - kTweenTimeSlack) {
      // The end stays in the last loop at full length; moving on to index loops_ would put a
      // Restart tween back at its start.
      loop = loops_ - 1;
      local = duration_;
      atEnd = true;
    } else {
      // The slack moves a time just short of a boundary into the next loop: with duration 0.5, p =
      // 0.9999999999 gives loop 2, and max() lifts the tiny negative local time to 0.
      loop = static_cast<int64_t>(std::floor((p + kTweenTimeSlack) / duration_));
      local = std::max(0.0, p - static_cast<double>(loop) * duration_);
    }
  }

  const int64_t previousLoop = lastLoop_;
  const double previousLocal = lastLocal_;
  const bool previousAtEnd = lastAtEnd_;
  const int64_t previousCompleted = CompletedLoops();
  // Stored before Apply(), so a callback run from there that queries this tween sees the new
  // position; the old one travels as arguments.
  lastPos_ = pos;
  lastLoop_ = loop;
  lastLocal_ = local;
  lastAtEnd_ = atEnd;
  rendered_ = true;

  result = Apply(loop, local, previousLoop, previousLocal, mode);
  if (!result.alive || dead_) return result;

  if (mode == Mode::Play) {
    // Only Play sets startFired_, so a silent jump past the delay leaves onStart for the next
    // played render.
    if (pastDelay && !startFired_) {
      startFired_ = true;
      Fire(onStart);
      if (dead_) return result;
    }
    if (pastDelay) Fire(onUpdate);
    if (dead_) return result;
    // Going from loop 0 to the end of 3 loops fires 3 times. Moving backwards makes the count
    // negative and fires nothing.
    const int64_t steps = std::min(CompletedLoops() - previousCompleted, kMaxStepCallbacks);
    for (int64_t i = 0; i < steps && !dead_; ++i) Fire(onStepComplete);
    if (dead_) return result;
  }
  // Set only on the render that arrives at the end; staying there does not report it again.
  result.reachedEnd = atEnd && !previousAtEnd;
  return result;
}

void TweenCore::Rewind() {
  // Before Startup() there are no captured start values to draw, so a tween still in its delay
  // only has its progress cleared.
  if (startedUp_ && rendered_ && TargetAlive()) Apply(0, 0, lastLoop_, lastLocal_, Mode::Silent);
  ResetProgress();
}

void TweenCore::ResetProgress() {
  lastPos_ = 0;
  lastLoop_ = 0;
  lastLocal_ = 0;
  lastAtEnd_ = false;
}

double TweenCore::NextEvent(double pos) const {
  if (dead_) return kInfinity;
  const double span = Span();
  if (pos >= span - kTweenTimeSlack) return kInfinity;
  if (pos < delay_ - kTweenTimeSlack) return delay_;
  // A still tween stays at its start, so it must not wake the stepped clock at loop ends.
  if (duration_ <= 0 || still_) return kInfinity;
  const double p = std::max(0.0, pos - delay_);
  const auto loop = static_cast<int64_t>(std::floor((p + kTweenTimeSlack) / duration_));
  const double loopStart = delay_ + static_cast<double>(loop) * duration_;
  // With delay 1, duration 2 and 3 loops, pos 3.5 lies in loop 1, which starts at 3, so the next
  // event is at 5.
  double next = std::min(loopStart + duration_, span);
  const double inner = InnerNextEvent(loop, std::max(0.0, pos - loopStart));
  if (std::isfinite(inner)) {
    const double at = loopStart + inner;
    // An inner event at pos itself is not ahead any more; returning it would make NextDue() report
    // no wait.
    if (at > pos + kTweenTimeSlack) next = std::min(next, at);
  }
  return next;
}

// ---------------------------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------------------------
void TweenCore::Fire(std::function<void()>& callback) {
  if (!callback) return;
  auto copy = callback;  // the callback may replace or drop itself
  copy();
}

void TweenCore::ReleaseCallbacks() {
  onStart = nullptr;
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
  customEase_ = nullptr;
}

}  // namespace engine
