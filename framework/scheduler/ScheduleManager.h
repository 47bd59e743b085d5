// The game's timer service: a component (on "GameRoot/Manager/Schedule", made by Startup) whose
// per-frame update drives every Timer. Callers get a TimerHandle back and use it to pause,
// resume or stop the timer; the timer stops when the handle is dropped. New timers wait until the next update; stopped
// and finished ones leave at the start of the update after. It also runs frame routines for code that has no component
// of its own. With a stepped clock, the scheduler tells the application when its next tick is due, so that jumps to the
// next due time land on it. Depends on Timer and the engine's scene, routines and application.
//
//   countdown_ = Mox::ScheduleManager::AddCountdown([this](bool done, double elapsed) { ... }, 3, 1);
//   countdown_.Pause();  ...  countdown_.Reset();
#pragma once

#include "engine/core/Services.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"
#include "framework/scheduler/RoutineHandle.h"
#include "framework/scheduler/Timer.h"
#include "framework/scheduler/TimerHandle.h"

#include <cstdint>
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

  // ---- creation (each returns the timer's handle, empty when no scheduler exists) ----------
  // An interval timer: ticks every `interval` after `delay`, completes after `repeat` ticks
  // (never when negative).
  [[nodiscard]] static TimerHandle AddTimer(TickCallback onComplete, double interval, double delay = 0, int repeat = -1,
                                            bool useRealTime = false);
  // A per-frame timer: ticks every frame after `delay` frames (truncated); never completes.
  [[nodiscard]] static TimerHandle AddFrame(TickCallback onComplete, double delay = 0, bool useRealTime = false);
  // A countdown: ticks every `interval` (every frame for 0) and once more, done, after
  // `duration`, all after `delay`.
  [[nodiscard]] static TimerHandle AddCountdown(TickCallback onComplete, double duration, double interval,
                                                double delay = 0, bool usesRealTime = false);

  // ---- inspection by id ---------------------------------------------------------------------
  // The timer, waiting or running; none for an unknown id.
  static std::shared_ptr<Timer> GetTimer(int id);
  // The same without sharing ownership: valid until the next update or a stop of it.
  static Timer* PeekTimer(int id);

  // ---- control of all timers ----------------------------------------------------------------
  static void StopAll();
  static void PuaseAll();
  static void PauseAll() { PuaseAll(); }  // the same, spelled plainly
  static void ResumeAll();

  // ---- frame routines -----------------------------------------------------------------------
  // Runs a frame routine on the scheduler's component; it stops when the handle is dropped, or
  // with the scheduler. An empty handle when there is no scheduler.
  [[nodiscard]] static RoutineHandle AddRoutine(engine::Routine routine);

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
  friend class TimerHandle;
  friend class RoutineHandle;
  // ---- control by id, for the handles (unknown ids are ignored) -----------------------------
  // Removes the timer without a final callback; it never ticks again.
  static void Stop(int id);
  static void Pause(int id);
  static void Resume(int id);
  // Restarts a running timer from now with its stored parameters.
  static void ResetStart(int id);

  static TimerHandle Add(TimerType type, TickCallback callback, double duration, double interval, double delay,
                         int repeat, bool realTime);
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

  static inline uint64_t s_run = 0;  // counts the schedulers that took charge; handles carry it
  List timers;                       // running, in id order
  List addWait;                      // added since the last update, in id order
  List goneBuffer;                   // the update's leaving timers, before they are dropped
  // Timers that left and that nobody else holds, kept for new ones (a level adds one a ball).
  static constexpr size_t kMaxSpare = 32;
  std::vector<std::shared_ptr<Timer>> spare;
  int dueProvider_ = 0;
  bool removed_ = false;
};

// The handle's checks, inline: the simulator peeks at its countdowns between all its steps.
inline bool TimerHandle::Live() const {
  return id_ >= 0 && ScheduleManager::instance() && ScheduleManager::s_run == run_;
}

inline const Timer* TimerHandle::Peek() const { return Live() ? ScheduleManager::PeekTimer(id_) : nullptr; }

}  // namespace Mox
