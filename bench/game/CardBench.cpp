// Card generation: building one card from the shipped tables (numbers, security lines and
// initial rewards).
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "game/bingo/CardData.h"
#include "game/common/config/ConfigManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Loads the game tables from the source tree's resources, then times building one CardData per
// iteration from the shared configuration.
bool LoadTables() {
  engine::Assets::SetRoot(std::filesystem::path(BINGO_SOURCE_DIR) / "resources");
  // Tables already loaded are kept, so a repeated run does not load them again.
  return ConfigManager::Instance().IsInitialized() || ConfigManager::Instance().Initialize();
}

void BM_CardGeneration(benchmark::State& state) {
  engine::Services game;  // this benchmark\'s own game
  if (!LoadTables()) {
    state.SkipWithError("game tables did not load");
    return;
  }
  engine::Random::Shared().Seed(42);
  const CardConfig& config = ConfigManager::Instance().cardConfig();
  int serial = 0;
  for (auto _ : state) {
    CardData card(serial++ & 3, config);
    benchmark::DoNotOptimize(card.matchs.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CardGeneration);

}  // namespace
