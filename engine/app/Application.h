// The application: one frame loop over one scene, with its clock, routines and frame
// systems. Each Tick runs, in this order: input, pending starts, fixed steps (0.02 s),
// updates, frame routines, tweens and animators (Animate stage), late updates, end-of-frame
// waits, deferred destroys, render.
//
// With a stepped clock, tests call Step(seconds); --fast runs and the simulator call
// StepToNextDue(), which jumps the clock to the next due time of any routine or system.
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/core/Services.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

// Something outside the frame systems that the stepped clock must not skip past (the
// framework's scheduler registers one). Returns false when it waits on nothing.
using DueTimeProvider = std::function<std::optional<double>()>;

class Application {
 public:
  explicit Application(std::unique_ptr<ClockSource> clock = std::make_unique<RealClockSource>());
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application whose frame loop is running (the last one made and not yet destroyed).
  static Application* Current();

  Scene& GetScene() { return scene_; }
  RoutineRunner& Routines() { return routines_; }
  ClockSource& Clock() { return *clock_; }

  // ---- services ---------------------------------------------------------------------------
  // The one T of this application, made on first use; destroyed with the application in
  // reverse order of creation. A T that is a FrameSystem joins the frame loop.
  template <class T>
  T& Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second);
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    AdoptService(
        std::type_index(typeid(T)), raw, [p = owned.release()]() { delete p; }, AsFrameSystem(raw));
    return *raw;
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Installs a service made elsewhere (a backend chosen at start-up), owned by the application.
  template <class T, class Impl>
  Impl& InstallService(std::unique_ptr<Impl> impl) {
    Impl* raw = impl.get();
    AdoptService(
        std::type_index(typeid(T)), static_cast<T*>(raw), [p = impl.release()]() { delete p; }, AsFrameSystem(raw));
    return *raw;
  }
  int AddDueTimeProvider(DueTimeProvider provider);
  void RemoveDueTimeProvider(int id);

  // ---- the frame loop ---------------------------------------------------------------------
  // One frame at the clock's current time.
  void Tick();
  // Stepped clock: advance by seconds, then one frame.
  void Step(double seconds);
  // Stepped clock: advance by seconds and move the frame clock (Time) exactly as a frame
  // would, without running the frame's stages. For a caller that drives the one system it
  // needs itself (the simulator updates only the scheduler between its own actions).
  void StepTimeOnly(double seconds);
  // Stepped clock: advance to the next due time (at least minStep, at most maxStep), then
  // one frame. Returns the step taken.
  double StepToNextDue(double minStep = 1.0 / 60.0, double maxStep = 1.0);
  // Steps frames of `frameStep` until `seconds` of clock time have passed.
  void RunFor(double seconds, double frameStep = 1.0 / 60.0);
  // Real-seconds delay until the next due routine, system or provider; false if none.
  std::optional<double> NextDue() const;
  // The same as an out-parameter (older callers): false when nothing is due.
  bool NextDue(double& outDelay) const {
    const std::optional<double> due = NextDue();
    if (due) outDelay = *due;
    return due.has_value();
  }

  // While suspended, game and unscaled time stop (real time goes on).
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool Suspended() const { return suspended_; }

  void Quit(int exitCode = 0);
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exitCode_; }

 private:
  template <class T>
  static FrameSystem* AsFrameSystem(T* p) {
    if constexpr (std::is_base_of_v<FrameSystem, T>)
      return p;
    else
      return nullptr;
  }
  void AdoptService(std::type_index type, void* service, std::function<void()> deleter, FrameSystem* system);
  void RunStage(FrameStage stage);
  // The start of a frame: the clock's reading moves Time on by one frame.
  void AdvanceFrameTime();

  std::unique_ptr<ClockSource> clock_;
  Scene scene_;
  RoutineRunner routines_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::function<void()>> serviceDeleters_;
  std::vector<FrameSystem*> systems_;
  std::vector<std::pair<int, DueTimeProvider>> providers_;
  int nextProviderId_ = 1;
  double lastClock_ = 0;
  bool suspended_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
  Application* previous_ = nullptr;
};

// A frame system of the running application (made on first use, gone with the application);
// with no application running (tools, tests without a frame loop), the current game's own T,
// which no frame loop ticks.
template <class T>
T& FrameService() {
  if (Application* app = Application::Current()) return app->Service<T>();
  return Current<T>();
}

}  // namespace engine
