// The SDK's own callback timers, apart from the game's scheduler. Delay timers are examined
// at every fixed step against the unscaled clock, delta timers at every frame against the
// game clock; the SDK root drives both passes. Everything runs on the main thread: callers
// add and remove timers there, and callbacks run inside the passes. A pass walks a snapshot
// of the ids, so timers added during it wait for the next pass and timers deleted during it
// are skipped. A caller holds each timer through the SDKTimer handle it gets back: dropping
// the handle deletes the timer. Depends on: engine time and log.
#pragma once

#include "sdk/infra/SDKTimer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Mox::SDK {

// One timer.
struct Tick {
  int tid = 0;          // unique across both tables
  double start = 0;     // clock reading at which the next call is due
  int count = 0;        // calls left; 0 (or less) = unlimited
  double interval = 0;  // seconds between calls
  std::function<void()> cbfunc;
  bool pause = false;  // not called while set; its due time doesn't move
  bool fix = false;    // spared by CancelAllTime()
};

class SDKTimerManager {
 public:
  SDKTimerManager();

  // The one manager of the running application.
  static SDKTimerManager& Instance();

  // ---- making timers ------------------------------------------------------------------------
  // A timer on the fixed-step pass and the unscaled clock: first call after `start` seconds
  // (0: one interval), then every `interval`, `count` times (0: forever). Returns its handle
  // (id from 1 on), or an empty one (with a log line) for negative arguments.
  [[nodiscard]] SDKTimer CallActionDelay(std::function<void()> func, float interval, int count, float start);
  // The same on the per-frame pass and the game clock. A negative start makes the first call
  // due at once.
  [[nodiscard]] SDKTimer CallActionDelta(std::function<void()> func, float interval, int count, float start);

  // ---- managing timers ----------------------------------------------------------------------
  bool ContainTimer(int tid) const;
  void PauseAllTimer();
  void RecoverAllTimer();
  // Deletes every timer that isn't fixed.
  void CancelAllTime();

  // ---- driving ------------------------------------------------------------------------------
  // Restarts the id sequence and reads both clocks.
  bool Init();
  void UpdateTimeStamp();
  // The per-frame pass over delta timers (the SDK root's Update).
  void DoUpdate();
  // The fixed-step pass over delay timers (the SDK root's FixedUpdate).
  void DoFixUpdate();

  // Seconds until the earliest unpaused timer is due (for a stepped clock); false if none.
  std::optional<double> NextDue() const;
  int Count() const { return static_cast<int>(tickDict.size() + deltaTickDic.size()); }

 private:
  friend class SDKTimer;
  // ---- one timer by id, for the handles -----------------------------------------------------
  // Removes the timer from whichever table holds it; unknown ids are ignored.
  void DeleteTimer(int tid);
  // Stop / resume calls of one timer; unknown ids are logged.
  void PauseTimer(int tid);
  void RecoverTimer(int tid);
  // Marks a timer as spared by CancelAllTime(); unknown ids are logged.
  void SetFixTimerStatus(int tid, bool value);

  using Table = std::map<int, Tick>;
  Tick* Find(int tid);
  void RunPass(Table& table, double now, std::vector<int>& snapshot, std::vector<int>& deletions);

  Table tickDict;      // delay timers
  Table deltaTickDic;  // delta timers
  double unscaledTime = 0;
  double deltaTime = 0;
  int timerid = 0;
  std::vector<int> templistInUpdate, dellistInUpdate, tempListInFixedUpdate, delListInFixedUpdate;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');  // the handles watch it
};

}  // namespace Mox::SDK
