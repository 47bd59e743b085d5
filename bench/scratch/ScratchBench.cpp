// A scratch stroke on the CPU mask: stamps per millisecond ("stamps_per_ms") for a zig-zag
// stroke over the shipped cover (480 x 460) at each quality (1, 2, 4). Reading the scratched
// fraction is a running sum; its cost is measured beside a full recount of the mask.
#include "scratch/ScratchMask.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using Mox::SDK::ScratchMask;

namespace {

constexpr engine::Vec2 kCover{480, 460};

void ZigZag(ScratchMask& mask) {
  engine::Vec2 at{10, 450};
  for (float y = 450; y > 10; y -= 38) {
    const engine::Vec2 left{10, y}, right{470, y};
    const engine::Vec2 to = at.x < 240 ? right : left;
    mask.Line(at, to);
    at = to;
  }
}

void BM_ScratchStroke(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  ScratchMask mask(kCover, quality, {2, 2});
  int64_t stamps = 0;
  for (auto _ : state) {
    const int64_t before = mask.StampCount();
    ZigZag(mask);
    stamps += mask.StampCount() - before;
    state.PauseTiming();
    mask.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(stamps);
  state.counters["stamps_per_ms"] =
      benchmark::Counter(static_cast<double>(stamps) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScratchStroke)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_ScratchedFraction(benchmark::State& state) {
  ScratchMask mask(kCover, 2, {2, 2});
  ZigZag(mask);
  for (auto _ : state) benchmark::DoNotOptimize(mask.Fraction());
}
BENCHMARK(BM_ScratchedFraction);

void BM_FullRecount(benchmark::State& state) {
  ScratchMask mask(kCover, 2, {2, 2});
  ZigZag(mask);
  for (auto _ : state) {
    int64_t sum = 0;
    for (uint8_t v : mask.Values().values) sum += v;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FullRecount);

}  // namespace
