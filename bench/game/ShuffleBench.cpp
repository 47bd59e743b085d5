// The list shuffle of the draw on a full ball pool (75 numbers), as the pool draw runs it
// every ball.
#include "engine/core/Random.h"
#include "game/bingo/RandomOrder.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

void BM_PoolShuffle(benchmark::State& state) {
  std::vector<int32_t> pool(75), out;
  std::iota(pool.begin(), pool.end(), 1);
  engine::Random::Shared().Seed(7);
  for (auto _ : state) {
    RandomSortInto(pool, out);
    pool.swap(out);
    benchmark::DoNotOptimize(pool.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolShuffle);

void BM_RandomRange(benchmark::State& state) {
  auto& rng = engine::Random::Shared();
  int i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rng.Range(0, i));
    i = i == 74 ? 1 : i + 1;
  }
}
BENCHMARK(BM_RandomRange);

}  // namespace
