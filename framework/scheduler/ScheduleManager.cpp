// The scheduler's update, its id-based operations and its due time for the stepped clock.
#include "framework/scheduler/ScheduleManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace Mox {

// ---------------------------------------------------------------------------------------------
// Component life
// ---------------------------------------------------------------------------------------------
void ScheduleManager::Awake() {
  if (ScheduleManager* first = instance(); first && first != this) {
    // The first scheduler stays in charge; a later one takes itself away.
    removed_ = true;
    // The flag above must be set before Destroy(): OnDestroy() reads it and returns without
    // touching the state of the scheduler in charge.
    engine::Log::Warning("ScheduleManager: a scheduler already exists; the new component removes itself");
    engine::Component::Destroy(this);
    return;
  }
  // Handles carry the run number they were made under. Raising it here makes those of an earlier
  // scheduler fail Live(), even if a timer here has the same id.
  engine::Announce(this);
  ++s_run;
  if (engine::Application* app = engine::Application::Current())
    dueProvider_ = app->AddDueTimeProvider([] { return ScheduleManager::NextDue(); });
}

void ScheduleManager::OnDestroy() {
  if (removed_ || instance() != this) return;
  if (dueProvider_)
    if (engine::Application* app = engine::Application::Current()) app->RemoveDueTimeProvider(dueProvider_);
  dueProvider_ = 0;
  // Cleared while this scheduler is still announced, so handles dropped by dying callbacks still
  // resolve and simply find empty lists.
  ClearState();
  engine::Withdraw(this);
}

void ScheduleManager::ClearState() {
  // Moved out first: a timer's callback may own objects whose destruction calls back in here.
  auto a = std::move(timers);
  auto b = std::move(addWait);
  // The timers themselves are released when the two locals go out of scope, after the member lists
  // are empty.
  timers.clear();
  addWait.clear();
  spare.clear();
}

ScheduleManager::Entry* ScheduleManager::Find(List& list, int id) {
  // The binary search relies on ascending ids, an order that Place() keeps and the compaction in
  // Update() preserves.
  auto it = std::lower_bound(list.begin(), list.end(), id, [](const Entry& e, int v) { return e.timer->timerID < v; });
  return it != list.end() && it->timer->timerID == id ? &*it : nullptr;
}

// Ids rise with each new timer, so the append is the usual path. Otherwise the entry is inserted
// in order: with 101 and 103 in the list, 102 goes between them.
void ScheduleManager::Place(List& list, Entry entry) {
  const int id = entry.timer->timerID;
  if (list.empty() || list.back().timer->timerID < id) {
    list.push_back(std::move(entry));
    return;
  }
  auto it = std::lower_bound(list.begin(), list.end(), id, [](const Entry& e, int v) { return e.timer->timerID < v; });
  if (it != list.end() && it->timer->timerID == id)
    *it = std::move(entry);
  else
    list.insert(it, std::move(entry));
}

// ---------------------------------------------------------------------------------------------
// The per-frame update
// ---------------------------------------------------------------------------------------------
void ScheduleManager::Update() {
  if (instance() != this) return;
  // The leaving timers are taken out first and dropped once the list is whole again: a
  // timer's callback may own objects whose destruction calls back in here.
  if (std::any_of(timers.begin(), timers.end(), [](const Entry& e) { return e.leaving; })) {
    List gone = std::move(goneBuffer);  // its room kept from update to update
    // Compacts in place: kept counts the survivors and is also the next free slot. With three
    // timers of which the second is leaving, the third moves from slot 2 to slot 1 and the list
    // shrinks to two. The index comparison avoids moving an entry onto itself.
    size_t kept = 0;
    for (size_t i = 0; i < timers.size(); ++i) {
      if (timers[i].leaving)
        gone.push_back(std::move(timers[i]));
      else if (kept++ != i)
        timers[kept - 1] = std::move(timers[i]);
    }
    timers.resize(kept);
    for (Entry& e : gone) {
      std::shared_ptr<Timer> timer = std::move(e.timer);
      timer->tickCallback = nullptr;  // what the callback owns goes now, as it would with the timer
      // A count of one means that nobody kept the pointer from GetTimer(). A timer still held
      // elsewhere must not be recycled, or its holder would see it turn into a different timer.
      if (timer.use_count() == 1 && spare.size() < kMaxSpare) spare.push_back(std::move(timer));
    }
    gone.clear();
    goneBuffer = std::move(gone);
  }
  // Merged before the tick loop, so a timer added by a callback gets its first update in the next
  // pass, not in this one.
  for (Entry& e : addWait) Place(timers, std::move(e));
  addWait.clear();
  // Callbacks only touch addWait and the entries' flags and timers' own fields, never the
  // running list's order or length.
  for (size_t i = 0; i < timers.size(); ++i) {
    // Stopped by an earlier callback of this same update: no further tick.
    if (timers[i].leaving) continue;
    Timer& timer = *timers[i].timer;
    // A throwing callback is logged and the loop goes on to the other timers. The timer advanced
    // its own state before calling back, so the same tick is not repeated.
    try {
      timer.Update();
    } catch (const std::exception& e) {
      engine::Log::Errorf("ScheduleManager: the callback of timer {} failed: {}", timer.timerID, e.what());
    } catch (...) {
      engine::Log::Errorf("ScheduleManager: the callback of timer {} failed", timer.timerID);
    }
    // A finished timer is only flagged here. It can still be found by id until the next update
    // takes it out.
    if (i < timers.size() && timer.isDone()) timers[i].leaving = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------
TimerHandle ScheduleManager::Add(TimerType type, TickCallback callback, double duration, double interval, double delay,
                                 int repeat, bool realTime) {
  ScheduleManager* s = instance();
  if (!s) return {};
  std::shared_ptr<Timer> timer;
  if (!s->spare.empty()) {
    // Reuses a retired timer to save an allocation; it is reset to defaults so that nothing of its
    // former life remains.
    timer = std::move(s->spare.back());
    s->spare.pop_back();
    *timer = Timer{};
  } else {
    timer = std::make_shared<Timer>();
  }
  timer->timerID = ++StartSerial;
  timer->SetData(type, std::move(callback), duration, interval, delay, repeat, realTime);
  // Read before the next line moves the pointer into the entry.
  const int id = timer->timerID;
  Place(s->addWait, {std::move(timer), false});
  return TimerHandle(id, s_run);
}

TimerHandle ScheduleManager::AddTimer(TickCallback onComplete, double interval, double delay, int repeat,
                                      bool useRealTime) {
  return Add(TimerType::Timer, std::move(onComplete), 0, interval, delay, repeat, useRealTime);
}

TimerHandle ScheduleManager::AddFrame(TickCallback onComplete, double delay, bool useRealTime) {
  // The interval is one frame and the negative repeat means no end. Added at frame 10 with a delay
  // of 2, it ticks at frames 12, 13 and so on, given an update on each.
  return Add(TimerType::Frame, std::move(onComplete), 0, 1, delay, -1, useRealTime);
}

TimerHandle ScheduleManager::AddCountdown(TickCallback onComplete, double duration, double interval, double delay,
                                          bool usesRealTime) {
  // The repeat of 1 counts completions, not interval ticks, so the countdown ends the first time
  // its duration is reached.
  return Add(TimerType::Countdown, std::move(onComplete), duration, interval, delay, 1, usesRealTime);
}

// ---------------------------------------------------------------------------------------------
// Control by id
// ---------------------------------------------------------------------------------------------
std::shared_ptr<Timer> ScheduleManager::GetTimer(int id) {
  ScheduleManager* s = instance();
  if (!s) return nullptr;
  // A timer sits in one list at a time, because Update() moves it from waiting to running, so the
  // order of the two searches does not affect the result.
  if (Entry* e = Find(s->addWait, id)) return e->timer;
  if (Entry* e = Find(s->timers, id)) return e->timer;
  return nullptr;
}

Timer* ScheduleManager::PeekTimer(int id) {
  ScheduleManager* s = instance();
  if (!s) return nullptr;
  if (Entry* e = Find(s->addWait, id)) return e->timer.get();
  if (Entry* e = Find(s->timers, id)) return e->timer.get();
  return nullptr;
}

void ScheduleManager::Stop(int id) {
  ScheduleManager* s = instance();
  if (!s) return;
  // Running entries are only flagged, because this may be called from a callback while Update()
  // walks the list, and erasing would shift the entries under it.
  if (Entry* e = Find(s->timers, id)) e->leaving = true;
  // The waiting list is not walked while callbacks run, so its entry can go at once. The pointer
  // difference gives its index.
  if (Entry* e = Find(s->addWait, id)) s->addWait.erase(s->addWait.begin() + (e - s->addWait.data()));
}

void ScheduleManager::StopAll() {
  ScheduleManager* s = instance();
  if (!s) return;
  for (Entry& e : s->timers) e.leaving = true;
  s->addWait.clear();
}

void ScheduleManager::Pause(int id) {
  if (Timer* t = PeekTimer(id)) t->Pause();
}

void ScheduleManager::Resume(int id) {
  if (Timer* t = PeekTimer(id)) t->Resume();
}

void ScheduleManager::PuaseAll() {
  ScheduleManager* s = instance();
  if (!s) return;
  // Waiting timers are included, so one added since the last update is paused as well.
  for (Entry& e : s->addWait) e.timer->Pause();
  for (Entry& e : s->timers) e.timer->Pause();
}

void ScheduleManager::ResumeAll() {
  ScheduleManager* s = instance();
  if (!s) return;
  for (Entry& e : s->addWait) e.timer->Resume();
  for (Entry& e : s->timers) e.timer->Resume();
}

void ScheduleManager::ResetStart(int id) {
  ScheduleManager* s = instance();
  if (!s) return;
  // Only the running list is searched: a timer still waiting keeps the start time it got when it
  // was added.
  if (Entry* e = Find(s->timers, id)) e->timer->ResetStart();
}

// ---------------------------------------------------------------------------------------------
// Routines and inspection
// ---------------------------------------------------------------------------------------------
RoutineHandle ScheduleManager::AddRoutine(engine::Routine routine) {
  ScheduleManager* s = instance();
  if (!s) return {};
  return RoutineHandle(s->StartRoutine(std::move(routine)), s_run);
}

int ScheduleManager::TimerCount() {
  const ScheduleManager* s = instance();
  return s ? static_cast<int>(s->timers.size() + s->addWait.size()) : 0;
}

std::optional<double> ScheduleManager::NextDue() {
  engine::Application* app = engine::Application::Current();
  const ScheduleManager* s = instance();
  if (!s || !app) return std::nullopt;
  const double gameNow = engine::Time::time();
  const double realNow = engine::Time::realtimeSinceStartup();
  const double scale = engine::Time::timeScale();
  // Also guards the division below, since a scale of zero never reaches it.
  const bool gameClockRuns = !app->Suspended() && scale > 0;
  double best = std::numeric_limits<double>::infinity();
  auto consider = [&](const Timer& t) {
    const std::optional<double> due = t.NextDueOnClock();
    if (!due) return;
    const double at = *due;
    double delay = 0;
    // A negative reading is the timer's sign for "the very next frame", so it is due at once
    // whichever clock it uses.
    if (at < 0) {
      delay = 0;
    } else if (t.usesRealTime) {
      delay = at - realNow;
    } else {
      if (!gameClockRuns) return;
      // Converts game seconds to real ones: due at 10 with the game clock at 7 and a scale of 2
      // gives 1.5 seconds.
      delay = (at - gameNow) / scale;
    }
    // An overdue timer counts as due now, not as a negative wait.
    best = std::min(best, std::max(0.0, delay));
  };
  for (const Entry& e : s->addWait) consider(*e.timer);
  for (const Entry& e : s->timers)
    if (!e.leaving) consider(*e.timer);
  // Still infinite means that no timer set a due time: there are none, or they are done, paused,
  // leaving or on a halted game clock.
  if (best == std::numeric_limits<double>::infinity()) return std::nullopt;
  return best;
}

// ---------------------------------------------------------------------------------------------
// TimerHandle
// ---------------------------------------------------------------------------------------------
void TimerHandle::Reset() {
  // Stops first, since the id is needed for that. The -1 then makes Live() false, so a second
  // Reset() does nothing.
  if (Live()) ScheduleManager::Stop(id_);
  id_ = -1;
  run_ = 0;
}

void TimerHandle::Pause() const {
  if (Live()) ScheduleManager::Pause(id_);
}

void TimerHandle::Resume() const {
  if (Live()) ScheduleManager::Resume(id_);
}

void TimerHandle::ResetStart() const {
  if (Live()) ScheduleManager::ResetStart(id_);
}

std::shared_ptr<Timer> TimerHandle::Get() const { return Live() ? ScheduleManager::GetTimer(id_) : nullptr; }

// ---------------------------------------------------------------------------------------------
// RoutineHandle
// ---------------------------------------------------------------------------------------------
void RoutineHandle::Reset() {
  // The run must match, because a routine id means something only to the scheduler that issued it.
  if (id_ && ScheduleManager::instance() && ScheduleManager::s_run == run_)
    ScheduleManager::instance()->StopRoutine(id_);
  id_ = {};
  run_ = 0;
}

}  // namespace Mox
