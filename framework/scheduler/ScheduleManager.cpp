// The scheduler's update, its id-based operations and its due time for the stepped clock.
#include "framework/scheduler/ScheduleManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <exception>
#include <limits>

namespace Mox {

// ---------------------------------------------------------------------------------------------
// Component life
// ---------------------------------------------------------------------------------------------
void ScheduleManager::Awake() {
  if (s_instance && s_instance != this) {
    // The first scheduler stays in charge; a later one takes itself away.
    removed_ = true;
    engine::Log::Warning("ScheduleManager: a scheduler already exists; the new component removes itself");
    engine::Component::Destroy(this);
    return;
  }
  s_instance = this;
  if (engine::Application* app = engine::Application::Current())
    dueProvider_ = app->AddDueTimeProvider([] { return ScheduleManager::NextDue(); });
}

void ScheduleManager::OnDestroy() {
  if (removed_ || s_instance != this) return;
  if (dueProvider_)
    if (engine::Application* app = engine::Application::Current()) app->RemoveDueTimeProvider(dueProvider_);
  dueProvider_ = 0;
  ClearState();
  s_instance = nullptr;
}

void ScheduleManager::ClearState() {
  // Moved out first: a timer's callback may own objects whose destruction calls back in here.
  auto a = std::move(timers);
  auto b = std::move(addWait);
  auto c = std::move(removeWait);
  timers.clear();
  addWait.clear();
  removeWait.clear();
}

// ---------------------------------------------------------------------------------------------
// The per-frame update
// ---------------------------------------------------------------------------------------------
void ScheduleManager::Update() {
  if (s_instance != this) return;
  for (auto& [id, timer] : addWait) timers.insert_or_assign(id, std::move(timer));
  addWait.clear();
  for (auto& [id, timer] : removeWait) timers.erase(id);
  removeWait.clear();
  // Callbacks only touch addWait, removeWait and timers' own fields, never this map.
  for (auto& [id, timer] : timers) {
    // Stopped by an earlier callback of this same update: no further tick.
    if (removeWait.contains(id)) continue;
    try {
      timer->Update();
    } catch (const std::exception& e) {
      engine::Log::Errorf("ScheduleManager: the callback of timer {} failed: {}", id, e.what());
    } catch (...) {
      engine::Log::Errorf("ScheduleManager: the callback of timer {} failed", id);
    }
    if (timer->isDone() && !removeWait.contains(id)) removeWait.emplace(id, timer);
  }
}

// ---------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------
int ScheduleManager::Add(TimerType type, TickCallback callback, double duration, double interval, double delay,
                         int repeat, bool realTime) {
  if (!s_instance) return -1;
  auto timer = std::make_shared<Timer>();
  timer->timerID = ++StartSerial;
  timer->SetData(type, std::move(callback), duration, interval, delay, repeat, realTime);
  addWait.emplace(timer->timerID, timer);
  return timer->timerID;
}

int ScheduleManager::AddTimer(TickCallback onComplete, double interval, double delay, int repeat, bool useRealTime) {
  return Add(TimerType::Timer, std::move(onComplete), 0, interval, delay, repeat, useRealTime);
}

int ScheduleManager::AddFrame(TickCallback onComplete, double delay, bool useRealTime) {
  return Add(TimerType::Frame, std::move(onComplete), 0, 1, delay, -1, useRealTime);
}

int ScheduleManager::AddCountdown(TickCallback onComplete, double duration, double interval, double delay,
                                  bool usesRealTime) {
  return Add(TimerType::Countdown, std::move(onComplete), duration, interval, delay, 1, usesRealTime);
}

// ---------------------------------------------------------------------------------------------
// Control by id
// ---------------------------------------------------------------------------------------------
std::shared_ptr<Timer> ScheduleManager::GetTimer(int id) {
  if (auto it = addWait.find(id); it != addWait.end()) return it->second;
  if (auto it = timers.find(id); it != timers.end()) return it->second;
  return nullptr;
}

void ScheduleManager::Stop(int id) {
  if (auto it = timers.find(id); it != timers.end() && !removeWait.contains(id)) removeWait.emplace(id, it->second);
  addWait.erase(id);
}

void ScheduleManager::StopAll() {
  for (auto& [id, timer] : timers) removeWait.emplace(id, timer);
  addWait.clear();
}

void ScheduleManager::Pause(int id) {
  if (auto t = GetTimer(id)) t->Pause();
}

void ScheduleManager::Resume(int id) {
  if (auto t = GetTimer(id)) t->Resume();
}

void ScheduleManager::PuaseAll() {
  for (auto& [id, timer] : addWait) timer->Pause();
  for (auto& [id, timer] : timers) timer->Pause();
}

void ScheduleManager::ResumeAll() {
  for (auto& [id, timer] : addWait) timer->Resume();
  for (auto& [id, timer] : timers) timer->Resume();
}

void ScheduleManager::ResetStart(int id) {
  if (auto it = timers.find(id); it != timers.end()) it->second->ResetStart();
}

// ---------------------------------------------------------------------------------------------
// Routines and inspection
// ---------------------------------------------------------------------------------------------
engine::RoutineId ScheduleManager::AddRoutine(engine::Routine routine) {
  if (!s_instance) return {};
  return s_instance->StartRoutine(std::move(routine));
}

void ScheduleManager::RemoveRoutine(engine::RoutineId id) {
  if (s_instance && id) s_instance->StopRoutine(id);
}

int ScheduleManager::TimerCount() { return static_cast<int>(timers.size() + addWait.size()); }

std::optional<double> ScheduleManager::NextDue() {
  engine::Application* app = engine::Application::Current();
  if (!s_instance || !app) return std::nullopt;
  const double gameNow = engine::Time::time();
  const double realNow = engine::Time::realtimeSinceStartup();
  const double scale = engine::Time::timeScale();
  const bool gameClockRuns = !app->Suspended() && scale > 0;
  double best = std::numeric_limits<double>::infinity();
  auto consider = [&](const Timer& t) {
    const std::optional<double> due = t.NextDueOnClock();
    if (!due) return;
    const double at = *due;
    double delay = 0;
    if (at < 0) {
      delay = 0;
    } else if (t.usesRealTime) {
      delay = at - realNow;
    } else {
      if (!gameClockRuns) return;
      delay = (at - gameNow) / scale;
    }
    best = std::min(best, std::max(0.0, delay));
  };
  for (auto& [id, timer] : addWait) consider(*timer);
  for (auto& [id, timer] : timers)
    if (!removeWait.contains(id)) consider(*timer);
  if (best == std::numeric_limits<double>::infinity()) return std::nullopt;
  return best;
}

}  // namespace Mox
