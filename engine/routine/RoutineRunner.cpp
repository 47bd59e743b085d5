// Resumes frame routines whose waits are over and stops them with their owners.
#include "engine/routine/RoutineRunner.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Times are compared with a little slack so that 15 steps of 0.1 s count as 1.5 s.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// Destroying the root is enough: an awaited child belongs to a Routine object in its parent's
// frame and goes with it.
RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

// Follows the child links to the innermost routine, the one whose wait counts: if A awaits B and B
// awaits C, the answer for A is C.
Routine::Handle RoutineRunner::Leaf(Routine::Handle root) {
  Routine::Handle h = root;
  while (h && h.promise().child) h = h.promise().child;
  return h;
}

RoutineId RoutineRunner::Start(Routine routine, Component* owner) {
  if (!routine.Valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = RoutineId{nextId_++};
  e->root = routine.Release();
  e->owner = owner;
  if (owner) {
    e->ownerHandle = owner->GetHandle();
    e->hasOwner = true;
  }
  // The entry lives on the heap, so this pointer holds even if the routine starts others and
  // entries_ reallocates.
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  Resume(*raw);  // runs to its first wait
  // Copied before the sweep, which frees the entry if the routine already ended in its first run.
  const RoutineId id = raw->id;
  if (depth_ == 0) Sweep();
  return id;
}

// Resumes the leaf, not the root. If the leaf ends, its final awaiter continues the parent within
// this same call, so one resume can run through several levels.
void RoutineRunner::Resume(Entry& e) {
  Routine::Handle leaf = Leaf(e.root);
  if (!leaf || leaf.done()) return;
  e.running = true;
  // While depth_ is above zero no sweep runs, so a routine that stops itself or others leaves
  // every entry and frame in place.
  ++depth_;
  leaf.resume();
  --depth_;
  e.running = false;
}

// Marks the entry and leaves the destruction to Sweep. The empty id 0 matches nothing, since ids
// count from 1.
void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) e->stopped = true;
  if (depth_ == 0) Sweep();
}

void RoutineRunner::StopAll(const Component* owner) {
  bool any = false;
  // Routines without an owner have hasOwner false, so even a null argument does not match them.
  for (auto& e : entries_)
    if (e->hasOwner && e->owner == owner && !e->stopped) e->stopped = any = true;
  if (any && depth_ == 0) Sweep();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](auto& e) { return e->id == id && !e->stopped && e->root && !e->root.done(); });
}

int RoutineRunner::Count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](auto& e) { return !e->stopped && e->root && !e->root.done(); }));
}

void RoutineRunner::Sweep() {
  // Frames are destroyed only here, never while one of them is running.
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](std::unique_ptr<Entry>& e) {
    const bool over = e->stopped || !e->root || e->root.done() || (e->hasOwner && e->ownerHandle.Expired());
    // An entry still running is kept for a later sweep, even when it is stopped.
    if (over && !e->running) {
      if (e->root) e->root.destroy();
      e->root = {};
      return true;
    }
    return false;
  });
  entries_.erase(it, entries_.end());
}

void RoutineRunner::StepFrame() {
  // The clocks are read once, so all routines in this step are judged against the same times.
  const int64_t frame = Time::frameCount();
  const double game = Time::time();
  const double real = Time::realtimeSinceStartup();
  ++depth_;
  // Routines started during the walk have already run to their first wait in Start, so they are
  // left for the next step.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || !e.root || e.root.done()) continue;
    if (e.hasOwner && e.ownerHandle.Expired()) {
      e.stopped = true;
      continue;
    }
    Routine::Handle leaf = Leaf(e.root);
    RoutineWait& w = leaf.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
        due = true;
        break;
      case RoutineWait::Kind::NextFrame:
        // A wait set in frame 10 is due in frame 11, not in a later step of frame 10.
        due = frame > w.frame;
        break;
      case RoutineWait::Kind::EndOfFrame:
        due = false;
        break;
      case RoutineWait::Kind::GameSeconds:
        // With until at 1.5, a game time of 1.4999999999 already counts as due.
        due = game + kTimeSlack >= w.until;
        break;
      case RoutineWait::Kind::RealSeconds:
        due = real + kTimeSlack >= w.until;
        break;
      case RoutineWait::Kind::Condition:
        // An empty condition counts as met, because calling an empty std::function throws.
        due = !w.condition || w.condition();
        break;
      case RoutineWait::Kind::Child:
        due = false;
        break;
    }
    // Tested again because the condition just called may have stopped this very routine.
    if (due && !e.stopped) {
      // Must come before Resume: the routine stores its next wait while it runs, and its frame may
      // be gone afterwards, leaving w dangling.
      w = {};
      Resume(e);
    }
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

void RoutineRunner::StepEndOfFrame() {
  ++depth_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || !e.root || e.root.done()) continue;
    if (e.hasOwner && e.ownerHandle.Expired()) {
      e.stopped = true;
      continue;
    }
    Routine::Handle leaf = Leaf(e.root);
    // Looks at the leaf, so a parent is also held back until its child's end-of-frame wait is
    // over.
    if (leaf.promise().wait.kind != RoutineWait::Kind::EndOfFrame) continue;
    leaf.promise().wait = {};
    Resume(e);
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

std::optional<double> RoutineRunner::NextDue(double gameNow, double realNow) const {
  std::optional<double> any;
  double best = std::numeric_limits<double>::infinity();
  const double scale = Time::timeScale();
  for (auto& e : entries_) {
    if (e->stopped || !e->root || e->root.done()) continue;
    const RoutineWait& w = Leaf(e->root).promise().wait;
    double d = std::numeric_limits<double>::infinity();
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
      case RoutineWait::Kind::EndOfFrame:
        // Frame-based waits need no clock time to pass, so they answer a delay of zero.
        d = 0;
        break;
      case RoutineWait::Kind::GameSeconds:
        // Game time left is turned into real time: 2 s left at scale 0.5 takes 4 s. At scale 0 the
        // delay stays infinite.
        if (scale > 0) d = std::max(0.0, (w.until - gameNow) / scale);
        break;
      case RoutineWait::Kind::RealSeconds:
        d = std::max(0.0, w.until - realNow);
        break;
      case RoutineWait::Kind::Condition:  // polled every frame, whatever the step
      case RoutineWait::Kind::Child:
        break;
    }
    // Infinity is not below infinity, so entries without a known time leave the result empty.
    if (d < best) {
      best = d;
      any = d;
    }
  }
  return any;
}

}  // namespace engine
