// SDK timer tables and their two passes.
#include "sdk/infra/SDKTimerManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <limits>

namespace Mox::SDK {

namespace {
// Due times are compared with a little slack so that 50 fixed steps of 0.02 s make 1 s.
constexpr double kSlack = 1e-6;
}  // namespace

// Reads the clocks at once, because due times are counted from the stored readings and a timer may
// be made before the first pass.
SDKTimerManager::SDKTimerManager() { UpdateTimeStamp(); }

SDKTimerManager& SDKTimerManager::Instance() { return engine::Current<SDKTimerManager>(); }

// ---------------------------------------------------------------------------------------------
// Making timers
// ---------------------------------------------------------------------------------------------
SDKTimer SDKTimerManager::CallActionDelay(std::function<void()> func, float interval, int count, float start) {
  // Replaced before the check, so that 0 means one interval. The due time counts from the last
  // stored reading: at 10 with start 0 and interval 2, the first call is due at 12.
  if (start == 0) start = interval;
  if (interval < 0 || count < 0 || start < 0) {
    engine::Log::Error(fmt::format("error add timer args:{}{}{}", interval, count, start));
    return {};
  }
  // Incremented before use, so ids begin at 1 and 0 can mark an empty handle. Both tables draw on
  // this counter, which lets an id alone identify a timer.
  const int id = ++timerid;
  tickDict[id] = Tick{id, unscaledTime + start, count, interval, std::move(func), false, false};
  return SDKTimer(this, alive_, id);
}

SDKTimer SDKTimerManager::CallActionDelta(std::function<void()> func, float interval, int count, float start) {
  if (interval < 0 || count < 0) {
    engine::Log::Error(fmt::format("error add timer args:{0},{1},{2}", interval, count, start));
    return {};
  }
  const int id = ++timerid;
  // Unlike the delay variant, start is not checked: -1 at reading 10 gives a due time of 9, which
  // the next pass already finds in the past.
  deltaTickDic[id] =
      Tick{id, (start != 0 ? start : interval) + deltaTime, count, interval, std::move(func), false, false};
  return SDKTimer(this, alive_, id);
}

// ---------------------------------------------------------------------------------------------
// Managing timers
// ---------------------------------------------------------------------------------------------
Tick* SDKTimerManager::Find(int tid) {
  // The pointer leads into a map node, so it survives changes to other timers but not the deletion
  // of this one.
  if (auto it = tickDict.find(tid); it != tickDict.end()) return &it->second;
  if (auto it = deltaTickDic.find(tid); it != deltaTickDic.end()) return &it->second;
  return nullptr;
}

void SDKTimerManager::DeleteTimer(int tid) {
  if (tickDict.erase(tid)) return;
  deltaTickDic.erase(tid);
}

bool SDKTimerManager::ContainTimer(int tid) const { return tickDict.count(tid) || deltaTickDic.count(tid); }

// The due time stays put during a pause. A timer due at 11 with interval 1, recovered at 15, is
// called once at the next pass and then about a second later; missed calls are not made up.
void SDKTimerManager::PauseTimer(int tid) {
  if (Tick* t = Find(tid))
    t->pause = true;
  else
    engine::Log::Error(fmt::format("pause timer no id:{}", tid));
}

void SDKTimerManager::RecoverTimer(int tid) {
  if (Tick* t = Find(tid))
    t->pause = false;
  else
    engine::Log::Error(fmt::format("recover timer no id:{}", tid));
}

void SDKTimerManager::SetFixTimerStatus(int tid, bool value) {
  if (Tick* t = Find(tid))
    t->fix = value;
  else
    engine::Log::Error(fmt::format("pause timer no id:{}", tid));
}

void SDKTimerManager::PauseAllTimer() {
  for (auto& [id, t] : tickDict) t.pause = true;
  for (auto& [id, t] : deltaTickDic) t.pause = true;
}

// Also resumes timers that were paused one by one, as nothing records who paused them.
void SDKTimerManager::RecoverAllTimer() {
  for (auto& [id, t] : tickDict) t.pause = false;
  for (auto& [id, t] : deltaTickDic) t.pause = false;
}

void SDKTimerManager::CancelAllTime() {
  // The ids are collected first because erasing an entry would invalidate the iterator of the loop
  // that stands on it.
  std::vector<int> ids;
  for (auto& [id, t] : tickDict)
    if (!t.fix) ids.push_back(id);
  for (auto& [id, t] : deltaTickDic)
    if (!t.fix) ids.push_back(id);
  for (int id : ids) DeleteTimer(id);
}

// ---------------------------------------------------------------------------------------------
// Driving
// ---------------------------------------------------------------------------------------------
bool SDKTimerManager::Init() {
  timerid = 0;
  UpdateTimeStamp();
  return true;
}

// Despite its name, deltaTime holds a reading of the game clock, not the length of a frame.
void SDKTimerManager::UpdateTimeStamp() {
  unscaledTime = engine::Time::unscaledTime();
  deltaTime = engine::Time::time();
}

void SDKTimerManager::DoUpdate() {
  // The reading is stored before the pass, so timers made inside a callback count from the same
  // moment the pass uses.
  deltaTime = engine::Time::time();
  RunPass(deltaTickDic, deltaTime, templistInUpdate, dellistInUpdate);
}

void SDKTimerManager::DoFixUpdate() {
  unscaledTime = engine::Time::unscaledTime();
  RunPass(tickDict, unscaledTime, tempListInFixedUpdate, delListInFixedUpdate);
}

// Calls each due timer of one table at most once, in id order. The two lists are members reused
// between passes, so a callback must not start the same pass again.
void SDKTimerManager::RunPass(Table& table, double now, std::vector<int>& snapshot, std::vector<int>& deletions) {
  if (table.empty()) return;
  snapshot.clear();
  deletions.clear();
  for (auto& [id, t] : table) snapshot.push_back(id);
  for (int id : snapshot) {
    auto it = table.find(id);
    // Looking the id up afresh skips timers that an earlier callback deleted. With the slack, a
    // timer due at 1.0 is called at a reading of 0.9999999.
    if (it == table.end() || it->second.pause || it->second.start > now + kSlack) continue;
    // The callback may add or delete timers (never this map node's memory while we hold a
    // copy of the callback), so it is called through a copy and the timer is looked up again.
    std::function<void()> callback = it->second.cbfunc;
    // Count and due time are settled before the call, since the callback may delete this timer and
    // leave the iterator dangling. A count of 2 goes to 1, then 0, and is removed; an unlimited 0
    // goes to -1, -2 and on, past the test for 1.
    const int before = it->second.count;
    it->second.count = before - 1;
    // Counted from this pass, not from the old due time: due at 1.0 with interval 1 but reached at
    // 1.3, the next call is due at 2.3.
    it->second.start = now + it->second.interval;
    if (before == 1) deletions.push_back(id);
    if (callback) {
      // An exception ends only this call: the remaining timers still run, and the failing one
      // keeps its schedule.
      try {
        callback();
      } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{}\n(no stack trace)", e.what()));
      } catch (...) {
        engine::Log::Error("SDK timer callback failed with an unknown exception\n(no stack trace)");
      }
    }
  }
  // A finished timer stays in the table until here, so Running() is still true inside its last
  // call. Erasing by id tolerates one that its own callback has already deleted.
  for (int id : deletions) table.erase(id);
}

// Each table is measured against its own clock's last reading. A timer due at 12.5 with the
// reading at 12 gives 0.5; an overdue one gives 0, not a negative wait.
std::optional<double> SDKTimerManager::NextDue() const {
  double best = std::numeric_limits<double>::infinity();
  for (auto& [id, t] : tickDict)
    if (!t.pause) best = std::min(best, t.start - unscaledTime);
  for (auto& [id, t] : deltaTickDic)
    if (!t.pause) best = std::min(best, t.start - deltaTime);
  if (best == std::numeric_limits<double>::infinity()) return std::nullopt;
  return std::max(0.0, best);
}

// ---------------------------------------------------------------------------------------------
// SDKTimer
// ---------------------------------------------------------------------------------------------
void SDKTimer::Reset() {
  // Manager() yields null once the manager is gone, so its pointer is not used after that.
  // Emptying the handle makes a second Reset() harmless.
  if (SDKTimerManager* m = Manager()) m->DeleteTimer(tid_);
  Forget();
}

// A paused timer still counts as running, because only its presence in a table is checked.
bool SDKTimer::Running() const {
  const SDKTimerManager* m = Manager();
  return m && m->ContainTimer(tid_);
}

void SDKTimer::Pause() const {
  if (SDKTimerManager* m = Manager()) m->PauseTimer(tid_);
}

void SDKTimer::Recover() const {
  if (SDKTimerManager* m = Manager()) m->RecoverTimer(tid_);
}

void SDKTimer::SetFix(bool value) const {
  if (SDKTimerManager* m = Manager()) m->SetFixTimerStatus(tid_, value);
}

}  // namespace Mox::SDK
