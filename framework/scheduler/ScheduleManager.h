// The game's timer service: a component (on "GameRoot/Manager/Schedule", made by Startup) whose
// per-frame update drives every Timer. Callers get an id back and use it to pause, resume or
// stop the timer. New timers wait until the next update; stopped and finished ones leave at the
// start of the update after. It also runs frame routines for code that has no component of its
// own. With a stepped clock, the scheduler tells the application when its next tick is due, so
// that jumps to the next due time land on it. Depends on Timer and the engine's scene, routines
// and application.
//
//   int id = Mox::ScheduleManager::AddCountdown([](bool done, double elapsed) { ... }, 3, 1);
//   Mox::ScheduleManager::Pause(id);  ...  Mox::ScheduleManager::Stop(id);
#pragma once

#include "engine/core/Services.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"
#include "framework/scheduler/Timer.h"

#include <memory>
#include <optional>
#include <vector>

namespace Mox {

class ScheduleManager : public engine::Component {
 public:
  // The id counter: each new timer takes the counter plus one, so the first id is 101. Ids are
  // never reused within a run (tests may rewind it between runs).
  static inline int StartSerial = 100;

  // The current game's one scheduler component, or none before the bootstrap made it.
  static ScheduleManager* instance() { return engine::Announced<ScheduleManager>(); }

  // ---- creation (each returns the id, or -1 when no scheduler exists) -----------------------
  // An interval timer: ticks every `interval` after `delay`, completes after `repeat` ticks
  // (never when negative).
  static int AddTimer(TickCallback onComplete, double interval, double delay = 0, int repeat = -1,
                      bool useRealTime = false);
  // A per-frame timer: ticks every frame after `delay` frames (truncated); never completes.
  static int AddFrame(TickCallback onComplete, double delay = 0, bool useRealTime = false);
  // A countdown: ticks every `interval` (every frame for 0) and once more, done, after
  // `duration`, all after `delay`.
  static int AddCountdown(TickCallback onComplete, double duration, double interval, double delay = 0,
                          bool usesRealTime = false);

  // ---- control by id (unknown ids are ignored) ----------------------------------------------
  // The timer, waiting or running; none for an unknown id.
  static std::shared_ptr<Timer> GetTimer(int id);
  // The same without sharing ownership (for hot paths that only look): valid until the next
  // update or a Stop of it.
  static Timer* PeekTimer(int id);
  // Removes the timer without a final callback; it never ticks again.
  static void Stop(int id);
  static void StopAll();
  static void Pause(int id);
  static void Resume(int id);
  static void PuaseAll();
  static void PauseAll() { PuaseAll(); }  // the same, spelled plainly
  static void ResumeAll();
  // Restarts a running timer from now with its stored parameters.
  static void ResetStart(int id);

  // ---- frame routines -----------------------------------------------------------------------
  // Runs a frame routine on the scheduler's component (it stops with the scheduler); none when
  // there is no scheduler.
  static engine::RoutineId AddRoutine(engine::Routine routine);
  static void RemoveRoutine(engine::RoutineId id);

  // ---- driving without a frame loop ---------------------------------------------------------
  // The timers' per-frame update, run now: for a caller that moves the clock itself and needs
  // nothing else of a frame (the simulator). Does nothing when there is no scheduler.
  static void UpdateTimers() {
    if (ScheduleManager* s = instance()) s->Update();
  }

  // ---- inspection ---------------------------------------------------------------------------
  // Timers waiting or running (finished ones count until they leave).
  static int TimerCount();
  // For the stepped clock: real seconds until the next timer needs an update; none if none.
  static std::optional<double> NextDue();
  // The same as an out-parameter (older callers): false when none.
  static bool NextDue(double& outDelaySeconds) {
    const std::optional<double> due = NextDue();
    if (due) outDelaySeconds = *due;
    return due.has_value();
  }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static int Add(TimerType type, TickCallback callback, double duration, double interval, double delay, int repeat,
                 bool realTime);
  void ClearState();

  // A running timer; `leaving` once stopped or finished: it leaves at the next update.
  struct Entry {
    std::shared_ptr<Timer> timer;
    bool leaving = false;
  };
  using List = std::vector<Entry>;
  // The entry of `id` in a list kept in id order, or none.
  static Entry* Find(List& list, int id);
  // Puts an entry in its place by id, replacing one of the same id (ids are never reused within
  // a run, so new timers go at the end).
  static void Place(List& list, Entry entry);

  List timers;      // running, in id order
  List addWait;     // added since the last update, in id order
  List goneBuffer;  // the update's leaving timers, before they are dropped
  // Timers that left and that nobody else holds, kept for new ones (a level adds one a ball).
  static constexpr size_t kMaxSpare = 32;
  std::vector<std::shared_ptr<Timer>> spare;
  int dueProvider_ = 0;
  bool removed_ = false;
};

}  // namespace Mox
