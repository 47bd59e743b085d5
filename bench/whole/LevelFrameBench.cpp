// One frame of a four-card level, in process: the whole Application::Tick (updates, tweens,
// the draw-list build and the draw), offscreen with the SDL software renderer into a 720x1280
// surface, and headless with the null renderer (which draws nothing, so no draw list is made;
// a third figure builds the list every frame as well). The game is brought to the level by the
// automation driver (login answered on the next frame; the new player's calendar closed, so
// nothing is open under the level), then each iteration is one 1/60 s step timed in process
// CPU, paced in real time: each frame starts on its own 1/60 s tick of the wall clock, as in
// play (not back to back, which keeps the caches warm). The peak memory is that paced run's.
// Set beside one frame of the bare SDL2 program.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlRasterCache.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderSystem.h"
#include "engine/ui/UiSetup.h"
#include "framework/preload/PreloadManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/common/config/ConfigManager.h"
#include "game/launch/FirstScene.h"
#include "game/launch/LoadingView.h"
#include "sdk/core/SDKModules.h"

#include "Reference.h"
#include "bench/support/BenchGame.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <time.h>

namespace {

// Sleeps until `next` moves on by one frame of 1/60 s (at once when the frame is late).
void PaceFrame(timespec& next) {
  constexpr long kFrameNs = 1'000'000'000L / 60;
  next.tv_nsec += kFrameNs;
  if (next.tv_nsec >= 1'000'000'000L) {
    next.tv_nsec -= 1'000'000'000L;
    next.tv_sec += 1;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
  }
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_FourCardLevelFrame(benchmark::State& state) {
  const bool offscreen = state.range(0) == 1;
  const bool buildList = state.range(0) == 2;
  const auto& bare = whole::Bare();
  if (!bare.ok) {
    state.SkipWithError("the bare SDL2 program did not run");
    return;
  }
  benchgame::GameBench bench;
  std::vector<double> frames;
  {
    engine::Application app(std::make_unique<engine::SteppedClockSource>());
    std::unique_ptr<engine::Renderer> renderer;
    if (offscreen) {
      // As the game draws: SVG sprites read from the raster cache an earlier launch filled.
      engine::SdlRendererOptions options{engine::SdlRendererOptions::Mode::Offscreen, {720, 1280}};
      options.rasterCacheDir = engine::DefaultRasterCacheDir();
      renderer = engine::SdlRenderer::Create(options);
    } else {
      renderer = std::make_unique<engine::NullRenderer>(engine::Vec2{720, 1280});
    }
    if (!renderer) {
      state.SkipWithError("no offscreen renderer");
      return;
    }
    if (!benchgame::OpenFourCardLevel(app, bench, std::move(renderer))) {
      state.SkipWithError("the four-card level did not open");
    } else {
      timespec next{};
      clock_gettime(CLOCK_MONOTONIC, &next);
      for (auto _ : state) {
        PaceFrame(next);
        const double start = benchgame::ProcessCpuSeconds();
        app.Step(1.0 / 60);
        if (buildList) app.Service<engine::UiRenderSystem>().Build(app);
        const double spent = benchgame::ProcessCpuSeconds() - start;
        state.SetIterationTime(spent);
        frames.push_back(spent);
      }
      if (const auto* sdl = dynamic_cast<const engine::SdlRenderer*>(app.FindService<engine::Renderer>())) {
        state.counters["sprite_cache_MiB"] = static_cast<double>(sdl->CachedSpriteBytes()) / (1 << 20);
        state.counters["baked_copies_MiB"] = static_cast<double>(sdl->BakedCopyBytes()) / (1 << 20);
        state.counters["text_cache_MiB"] = static_cast<double>(sdl->CachedTextBytes()) / (1 << 20);
      }
    }
    benchgame::DisposeGame();
  }
  if (frames.empty()) return;
  const double median = Percentile(frames, 0.5), p99 = Percentile(frames, 0.99);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["median_ms"] = median * 1e3;
  state.counters["p99_ms"] = p99 * 1e3;
  state.counters["bare_frame_us"] = bare.frameSeconds * 1e6;
  state.counters["x_bare_frame"] = median / bare.frameSeconds;
  state.counters["x_bare_frame_p99"] = p99 / bare.frameSeconds;
  state.counters["process_peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetLabel(offscreen ? "offscreen" : buildList ? "headless, draw list built" : "headless");
}
// Ten seconds of the level at 60 frames a second.
BENCHMARK(BM_FourCardLevelFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
