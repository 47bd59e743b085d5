// Simulated levels per second for each mode: the game's level logic played by the
// simulator's bot on a stepped clock, one level per iteration (speed low, default bot).
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/common/config/ConfigManager.h"

#include "sim/SimOptions.h"
#include "sim/Simulator.h"
#include <benchmark/benchmark.h>

namespace {

void BM_SimLevels(benchmark::State& state) {
  engine::Services game;  // this benchmark\'s own game
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::Assets::SetRoot(std::filesystem::path(BINGO_SOURCE_DIR) / "resources");
  if (!ConfigManager::Instance().IsInitialized() && !ConfigManager::Instance().Initialize()) {
    state.SkipWithError("game tables did not load");
    return;
  }
  SimOptions options;
  const auto mode = static_cast<LevelMode>(state.range(0));
  SimSession session(options, mode, ModeSeed(options.seed, mode));
  if (!session.Ready()) {
    state.SkipWithError("the session did not start");
    return;
  }
  for (auto _ : state) {
    if (!session.PlayLevel()) {
      state.SkipWithError("a level failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(fmt::format("{} cards", session.stats().cardsPerLevel));
}
BENCHMARK(BM_SimLevels)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
