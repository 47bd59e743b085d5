// Sequences: placing children on the timeline and rendering ranges of it in either direction.
#include "engine/tween/SequenceCore.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEps = kTweenTimeSlack;
// A step across more loops than this replays only the last of them.
constexpr int64_t kMaxReplayedLoops = 64;
}  // namespace

// Linear ease lets SequenceTime map time exactly and InnerNextEvent predict boundaries; another
// ease gives up both.
SequenceCore::SequenceCore(TweenManager* manager) : TweenCore(manager) { SetEase(Ease::Linear); }

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------
bool SequenceCore::CanBuild(const char* operation) const {
  // The timeline is fixed once playing starts, because the rendered position and the children's
  // states depend on the layout.
  if (IsDead()) {
    Log::Warningf("Sequence: {} on a sequence that is over; ignored", operation);
    return false;
  }
  if (IsLocked()) {
    Log::Errorf("Sequence: {} after the sequence started playing; ignored", operation);
    return false;
  }
  return true;
}

bool SequenceCore::CanAdopt(const std::shared_ptr<TweenCore>& child) const {
  if (!child) {
    Log::Error("Sequence: cannot add an empty tween");
    return false;
  }
  if (child.get() == this) {
    Log::Error("Sequence: a sequence cannot contain itself");
    return false;
  }
  if (child->IsDead()) {
    Log::Error("Sequence: cannot add a tween that is over");
    return false;
  }
  if (child->IsNested()) {
    Log::Error("Sequence: the tween already belongs to a sequence");
    return false;
  }
  if (child->HasRendered()) {
    Log::Error("Sequence: cannot add a tween that has started playing");
    return false;
  }
  // Climbs from this sequence through its parents to stop cycles: if A contains B, adding A to B
  // finds A on the way up and is refused.
  for (const TweenCore* p = this; p; p = p->parent_) {
    if (p == child.get()) {
      Log::Error("Sequence: cannot add a sequence that contains this one");
      return false;
    }
  }
  return true;
}

// Keeps items_ sorted by start, which lets RenderRange and InnerNextEvent stop early. Items with
// equal starts keep the order they were added in, so a callback added after a tween at the same
// time is handled after it.
void SequenceCore::Place(double atTime, Item item) {
  atTime = std::max(0.0, atTime);
  item.start = atTime;
  const auto at =
      std::upper_bound(items_.begin(), items_.end(), atTime, [](double t, const Item& i) { return t < i.start; });
  double end = atTime;
  if (item.tween) {
    TweenCore& child = *item.tween;
    // Must come before Span() is read below, so that the end time is that of a single loop.
    if (child.Loops() < 0) {
      Log::Warning("Sequence: a tween with endless loops plays once inside a sequence");
      child.SetLoops(1, child.GetLoopType());
    }
    child.parent_ = this;
    child.paused_ = false;
    end = atTime + child.Span();
  }
  items_.insert(at, std::move(item));
  // The duration only grows here: a callback at 5 s stretches a 3 s sequence to 5 s, while an item
  // placed inside the timeline leaves it unchanged.
  SetDuration(std::max(Duration(), end));
}

void SequenceCore::Shift(double seconds) {
  for (auto& item : items_) item.start += seconds;
  // Moves along with the items so that a later Join still lines up with the same tween.
  lastStart_ += seconds;
  SetDuration(Duration() + seconds);
}

bool SequenceCore::Insert(double atTime, const std::shared_ptr<TweenCore>& child) {
  if (!CanBuild("Insert") || !CanAdopt(child)) return false;
  lastStart_ = std::max(0.0, atTime);
  Place(atTime, Item{0, child, nullptr});
  return true;
}

// Duration() includes trailing intervals, so a tween appended after a 0.2 s wait starts once the
// wait is over.
bool SequenceCore::Append(const std::shared_ptr<TweenCore>& child) { return Insert(Duration(), child); }

// Intervals and inserted callbacks leave lastStart_ alone when added at the end, so Join after
// AppendInterval still aligns with the last tween and not with the wait.
bool SequenceCore::Join(const std::shared_ptr<TweenCore>& child) { return Insert(lastStart_, child); }

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& child) {
  // Both checks run before Shift, so a refused child leaves the timeline as it was.
  if (!CanBuild("Prepend") || !CanAdopt(child)) return false;
  Shift(child->Span());
  lastStart_ = 0;
  Place(0, Item{0, child, nullptr});
  return true;
}

bool SequenceCore::AppendInterval(double seconds) {
  if (!CanBuild("AppendInterval")) return false;
  // An interval is no item, just extra duration for the next Append to start after.
  SetDuration(Duration() + std::max(0.0, seconds));
  return true;
}

bool SequenceCore::PrependInterval(double seconds) {
  if (!CanBuild("PrependInterval")) return false;
  Shift(std::max(0.0, seconds));
  return true;
}

bool SequenceCore::InsertCallback(double atTime, std::function<void()> callback) {
  if (!CanBuild("InsertCallback")) return false;
  // An empty callback adds no item and no duration. RenderRange takes an item without a callback
  // to hold a tween, so one with neither must not get in.
  if (!callback) return true;
  Place(atTime, Item{0, nullptr, std::move(callback)});
  return true;
}

int SequenceCore::ChildCount() const {
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.tween != nullptr; }));
}

// ---------------------------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------------------------
double SequenceCore::SequenceTime(int64_t loop, double local) const {
  const double d = Duration();
  if (d <= 0) return 0;
  if (HasLinearEase()) {  // exact: children must end on the very frame they are due
    const double t = std::clamp(local, 0.0, d);
    return IsReversedLoop(loop) ? d - t : t;
  }
  return std::clamp(Progress(loop, local), 0.0, 1.0) * d;
}

// Forward, callbacks in (from, to] fire, and inclusive adds those at from; backward, those in [to,
// from) fire. Consecutive ranges therefore share a boundary without firing it twice: 0 to 0.5 runs
// a callback at 0.5, and 0.5 to 1 does not.
TweenCore::GotoResult SequenceCore::RenderRange(double from, double to, bool inclusive, Mode mode) {
  GotoResult result;
  auto renderChild = [&](const Item& item) {
    TweenCore& child = *item.tween;
    // The clamp lands a child exactly on its end when a step jumps past it: start 1, span 0.5 and
    // to = 2 give position 0.5.
    const GotoResult r = child.Goto(std::clamp(to - item.start, 0.0, child.Span()), mode);
    if (!r.alive) return false;
    if (r.reachedEnd && mode == Mode::Play) child.Fire(child.onComplete);
    return true;
  };
  if (to >= from) {
    for (size_t i = 0; i < items_.size() && !IsDead(); ++i) {
      const Item& item = items_[i];
      if (item.start > to + kEps) break;
      if (item.callback) {
        const bool hit = item.start > from + kEps || (inclusive && item.start >= from - kEps);
        if (hit && mode == Mode::Play) {
          // Runs a copy, since the callback may end this sequence and ReleaseCallbacks would then
          // clear the stored function while it is running. The loop condition checks IsDead()
          // again afterwards.
          auto callback = item.callback;
          callback();
        }
        continue;
      }
      const TweenCore& child = *item.tween;
      const double end = item.start + child.Span();
      // A settled child is not rendered again, so it cannot overwrite a property that a later
      // child now drives. One that ended before from but never reached its end is still brought
      // there.
      const bool settled = child.HasRendered() && child.LastPosition() >= child.Span() - kEps;
      if (end < from - kEps && settled) continue;  // finished in an earlier range
      if (!inclusive && settled && end <= from + kEps) continue;
      if (!renderChild(item)) {
        result.alive = false;
        return result;
      }
    }
  } else {
    // Last to first, so that when children share a property the earlier one writes last.
    for (size_t n = items_.size(); n-- > 0 && !IsDead();) {
      const Item& item = items_[n];
      if (item.start > from + kEps) continue;
      if (item.callback) {
        if (item.start < from - kEps && item.start >= to - kEps && mode == Mode::Play) {
          auto callback = item.callback;
          callback();
        }
        continue;
      }
      if (item.start + item.tween->Span() < to - kEps) continue;  // stays at its end
      if (!renderChild(item)) {
        result.alive = false;
        return result;
      }
    }
  }
  // The next Apply continues from here. The early returns skip this because the sequence is then
  // reported as over.
  previousTime_ = to;
  return result;
}

void SequenceCore::RewindChildren() {
  // Reverse order leaves a shared property to the earliest child that has rendered.
  for (size_t n = items_.size(); n-- > 0;) {
    const Item& item = items_[n];
    if (item.tween && item.tween->HasRendered()) item.tween->Rewind();
  }
  previousTime_ = 0;
}

void SequenceCore::Rewind() {
  RewindChildren();
  // Makes the next Apply render time 0 again, including the callbacks placed there.
  innerStarted_ = false;
  ResetProgress();
}

TweenCore::GotoResult SequenceCore::Apply(int64_t loop, double local, int64_t previousLoop, double previousLocal,
                                          Mode mode) {
  (void)previousLocal;
  const double d = Duration();
  GotoResult r;
  // The inclusive range 0 to 0 starts children and fires callbacks at time 0, which the later
  // exclusive ranges would miss. Counting from loop 0 makes a first step across several loops
  // replay them.
  if (!innerStarted_) {
    innerStarted_ = true;
    previousTime_ = 0;
    previousLoop = 0;
    r = RenderRange(0, 0, true, mode);
    if (!r.alive) return r;
  }
  if (loop == previousLoop) return RenderRange(previousTime_, SequenceTime(loop, local), false, mode);

  if (loop > previousLoop) {
    // Finishes the loop being left before entering the next, so its remaining callbacks and
    // completions are not lost.
    r = RenderRange(previousTime_, SequenceTime(previousLoop, d), false, mode);
    int64_t first = previousLoop + 1;
    // From loop 0 to 64, loops 1 to 64 are all replayed; from 0 to 100, the difference 99 reaches
    // the limit and only loop 100 is.
    if (loop - first >= kMaxReplayedLoops) first = loop;  // too many to replay: go to the last
    for (int64_t l = first; l <= loop && r.alive && !IsDead(); ++l) {
      if (GetLoopType() == LoopType::Restart) {
        RewindChildren();
        r = RenderRange(0, 0, true, mode);
        if (!r.alive) return r;
      } else if (l == first && first != previousLoop + 1) {
        // After skipped loops the old position may be at the wrong end, so begin where this loop
        // begins: d when it is reversed, 0 otherwise.
        previousTime_ = SequenceTime(l, 0);
      }
      r = RenderRange(previousTime_, SequenceTime(l, l == loop ? local : d), false, mode);
    }
    return r;
  }

  // Backwards over a loop boundary (a parent's yoyo): rebuild quietly from the start.
  RewindChildren();
  r = RenderRange(0, 0, true, Mode::Silent);
  const double target = SequenceTime(loop, local);
  // A reversed loop is reached by going to the end and back: with d = 2 and local 0.5, the
  // children are taken from 0 to 2 and then to 1.5.
  if (r.alive && IsReversedLoop(loop)) {
    r = RenderRange(0, d, false, Mode::Silent);
    if (r.alive) r = RenderRange(d, target, false, Mode::Silent);
  } else if (r.alive) {
    r = RenderRange(0, target, false, Mode::Silent);
  }
  return r;
}

// Returns the loop-local time of the next start or end, or infinity when none is left or the ease
// is curved.
double SequenceCore::InnerNextEvent(int64_t loop, double local) const {
  if (!HasLinearEase()) return kInfinity;
  const double d = Duration();
  const bool reversed = IsReversedLoop(loop);
  const double now = reversed ? d - local : local;
  if (!reversed) {
    double best = kInfinity;
    for (const Item& item : items_) {
      if (item.start > now + kEps) {
        best = std::min(best, item.start);
        break;  // sorted: nothing later starts sooner
      }
      if (item.callback) continue;
      const double end = item.start + item.tween->Span();
      // The child answers in its own time, so its start is subtracted going in and added coming
      // out.
      if (end > now + kEps) best = std::min(best, item.start + item.tween->NextEvent(now - item.start));
    }
    return best;
  }
  // Playing backward, the next event is the latest boundary before now. With d = 3, a tween from 1
  // to 2 and local 0.5, now is 2.5, best is 2 and the result is 1.
  double best = -kInfinity;
  for (const Item& item : items_) {
    if (item.start >= now - kEps) break;
    best = std::max(best, item.start);
    if (item.tween) {
      const double end = item.start + item.tween->Span();
      if (end < now - kEps) best = std::max(best, end);
    }
  }
  return best == -kInfinity ? kInfinity : d - best;
}

void SequenceCore::ReleaseCallbacks() {
  TweenCore::ReleaseCallbacks();
  for (auto& item : items_) {
    item.callback = nullptr;
    // Nested sequences pass this on to their own children, so the whole tree lets go of its
    // captures.
    if (item.tween) item.tween->ReleaseCallbacks();
  }
}

}  // namespace engine
