// The frame loop and the service registry.
#include "engine/app/Application.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
Application* g_current = nullptr;
// At most this many fixed steps run in one frame; beyond it fixed time skips ahead.
constexpr int kMaxFixedStepsPerFrame = 60;
}  // namespace

Application::Application(std::unique_ptr<ClockSource> clock) : clock_(std::move(clock)), previous_(g_current) {
  g_current = this;
  Time::Mutable() = Time::State{};
  lastClock_ = clock_->Now();
}

Application::~Application() {
  scene_.Clear();
  for (auto it = serviceDeleters_.rbegin(); it != serviceDeleters_.rend(); ++it) (*it)();
  serviceDeleters_.clear();
  services_.clear();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

Application* Application::Current() { return g_current; }

void Application::AdoptService(std::type_index type, void* service, std::function<void()> deleter,
                               FrameSystem* system) {
  services_[type] = service;
  serviceDeleters_.push_back(std::move(deleter));
  if (system) {
    // After every system of the same or a lower order: equal orders keep their install order.
    const int order = system->StageOrder();
    auto at =
        std::find_if(systems_.begin(), systems_.end(), [order](FrameSystem* s) { return s->StageOrder() > order; });
    systems_.insert(at, system);
  }
}

int Application::AddDueTimeProvider(DueTimeProvider provider) {
  const int id = nextProviderId_++;
  providers_.emplace_back(id, std::move(provider));
  return id;
}

void Application::RemoveDueTimeProvider(int id) {
  providers_.erase(std::remove_if(providers_.begin(), providers_.end(), [&](auto& p) { return p.first == id; }),
                   providers_.end());
}

void Application::RunStage(FrameStage stage) {
  const unsigned bit = StageBit(stage);
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i]->Stages() & bit) systems_[i]->RunStage(stage);
}

// ---------------------------------------------------------------------------------------------
// One frame
// ---------------------------------------------------------------------------------------------
void Application::AdvanceFrameTime() {
  Time::State& t = Time::Mutable();
  const double now = clock_->Now();
  const double raw = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  const double unscaled = suspended_ ? 0.0 : raw;
  t.unscaledDeltaTime = unscaled;
  t.deltaTime = unscaled * t.timeScale;
  t.unscaledTime += unscaled;
  t.time += t.deltaTime;
  t.frameCount += 1;
}

void Application::Tick() {
  AdvanceFrameTime();
  Time::State& t = Time::Mutable();
  RunStage(FrameStage::Input);
  scene_.RunStarts();

  // Fixed steps catch fixed time up with game time.
  int steps = 0;
  while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
    if (++steps > kMaxFixedStepsPerFrame) {
      t.fixedTime = t.time;
      break;
    }
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    scene_.RunFixedUpdates();
    t.inFixedStep = false;
  }

  scene_.RunUpdates();
  routines_.StepFrame();
  RunStage(FrameStage::Animate);
  scene_.RunLateUpdates();
  routines_.StepEndOfFrame();
  scene_.RunDestroys();
  RunStage(FrameStage::Render);
}

void Application::Step(double seconds) {
  // The clock only moves forward by a real amount of time.
  if (std::isfinite(seconds) && seconds > 0) clock_->Advance(seconds);
  Tick();
}

void Application::StepTimeOnly(double seconds) {
  if (std::isfinite(seconds) && seconds > 0) clock_->Advance(seconds);
  AdvanceFrameTime();
}

std::optional<double> Application::NextDue() const {
  std::optional<double> best;
  // Any reported delay is taken safely: a past one is due now, one that is not a number is
  // never due, and an infinite one counts as "nothing due".
  auto consider = [&best](std::optional<double> d) {
    if (!d || std::isnan(*d) || *d == std::numeric_limits<double>::infinity()) return;
    const double v = std::max(0.0, *d);
    if (!best || v < *best) best = v;
  };
  consider(routines_.NextDue(Time::time(), clock_->Now()));
  for (FrameSystem* s : systems_) consider(s->NextDue());
  for (auto& p : providers_) consider(p.second());
  return best;
}

double Application::StepToNextDue(double minStep, double maxStep) {
  if (!std::isfinite(maxStep) || maxStep <= 0) maxStep = 1.0;
  if (!std::isfinite(minStep) || minStep < 0 || minStep > maxStep) minStep = std::min(1.0 / 60.0, maxStep);
  const std::optional<double> due = NextDue();
  const double delay = due ? std::clamp(*due, minStep, maxStep) : maxStep;
  Step(delay);
  return delay;
}

void Application::RunFor(double seconds, double frameStep) {
  double left = seconds;
  while (left > 1e-12 && !quit_) {
    const double step = std::min(frameStep, left);
    Step(step);
    left -= step;
  }
}

void Application::Quit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

}  // namespace engine
