// Cost of one scheduler update with many countdowns running: the frame cost that the level's
// ball timers, visible countdowns and ticket recovery add.
#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "framework/scheduler/ScheduleManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// One frame of the application with `count` countdowns that tick every `interval` seconds and
// never end during the run; the frame loop's own cost is measured alone in BM_EmptyFrame.
void RunFrames(benchmark::State& state, double interval, bool withTimers) {
  engine::Application app(std::make_unique<engine::SteppedClockSource>());
  engine::SceneObject::Create("Schedule")->AddComponent<Mox::ScheduleManager>();
  const int count = static_cast<int>(state.range(0));
  int64_t ticks = 0;
  std::vector<Mox::TimerHandle> timers;
  if (withTimers)
    for (int i = 0; i < count; ++i)
      timers.push_back(
          Mox::ScheduleManager::AddCountdown([&ticks](bool, double) { ++ticks; }, 1e9, interval, 0, i % 2 == 0));
  app.Step(1.0 / 60.0);
  for (auto _ : state) app.Step(1.0 / 60.0);
  state.counters["timers"] = withTimers ? count : 0;
  state.counters["callbacks/frame"] =
      benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(state.iterations() + 1));
}

void BM_CountdownsTickingEveryFrame(benchmark::State& state) { RunFrames(state, 0.0, true); }
void BM_CountdownsTickingTwentyTimesASecond(benchmark::State& state) { RunFrames(state, 0.05, true); }
void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, 0.0, false); }

// The stepped clock asks the scheduler for its next due time before each jump.
void BM_NextDueWithCountdowns(benchmark::State& state) {
  engine::Application app(std::make_unique<engine::SteppedClockSource>());
  engine::SceneObject::Create("Schedule")->AddComponent<Mox::ScheduleManager>();
  std::vector<Mox::TimerHandle> timers;
  for (int i = 0; i < state.range(0); ++i)
    timers.push_back(Mox::ScheduleManager::AddCountdown(nullptr, 1e9, 0.05 + i * 1e-4));
  app.Step(1.0 / 60.0);
  double delay = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Mox::ScheduleManager::NextDue(delay));
    benchmark::DoNotOptimize(delay);
  }
}

}  // namespace

BENCHMARK(BM_CountdownsTickingEveryFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountdownsTickingTwentyTimesASecond)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextDueWithCountdowns)->Arg(1000)->Unit(benchmark::kMicrosecond);
