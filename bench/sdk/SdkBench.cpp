// SDK costs per frame and per request: one fixed-step pass over many SDK timers, and
// building and signing one request envelope.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "sdk/core/NetDataUtils.h"
#include "sdk/infra/SDKTimerManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace Mox::SDK;

static void BM_TimerPass(benchmark::State& state) {
  engine::Services game;  // this benchmark\'s own game
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  SDKTimerManager& timers = SDKTimerManager::Instance();
  int calls = 0;
  std::vector<SDKTimer> held;
  // The callback holds a reference to calls, so calls is declared before held and outlives the
  // timers kept there.
  for (int i = 0; i < state.range(0); ++i) held.push_back(timers.CallActionDelay([&] { ++calls; }, 1, 0, 0));
  for (auto _ : state) {
    // Both the application step and the timer pass are timed, so with 10 timers the step weighs
    // more on each item than with 1000.
    app.Step(0.02);
    timers.DoFixUpdate();
  }
  benchmark::DoNotOptimize(calls);
  // An item is one timer in one pass, whether or not its callback ran: 200 iterations over 1000
  // timers count as 200000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerPass)->Arg(10)->Arg(1000);

static void BM_SignEnvelope(benchmark::State& state) {
  engine::Services game;  // this benchmark\'s own game
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  // The final 1 overwrites a value already in the environment, and the setting outlasts this
  // benchmark.
  setenv("MOX_DEBUG_SECRET_KEY", "BenchSecretKey1234", 1);
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  for (auto _ : state) {
    // Built anew each iteration, so its allocations count in the time; ordered_json keeps the keys
    // in the order written.
    nlohmann::ordered_json data = {{"appId", "app1"}, {"afId", "0123456789abcdef0123456789abcdef"},
                                   {"country", "HK"}, {"androidID", "0123456789abcdef"},
                                   {"appVersion", 1}, {"os", "android"},
                                   {"channel", "gp"}, {"sdkVersionCode", 301}};
    benchmark::DoNotOptimize(NetDataUtils::ConstituteParam("doCommonUserInfo", data));
  }
}
BENCHMARK(BM_SignEnvelope);
