// The window frame: a four-card level drawn into an SDL window (SDL's software renderer when
// the machine has no GPU, as the game chooses), one whole Application::Step of 1/60 s per
// iteration timed in process CPU, with the share of frames drawn only where they changed and
// the pixels they drew. Also what quitting costs with no sound device in use: a silent audio
// backend made and destroyed, in wall time.
//
// Needs a display (DISPLAY or WAYLAND_DISPLAY; e.g. `Xvfb :97 & DISPLAY=:97 bench_sdl`): without
// one the window benchmark is skipped with a message.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiSetup.h"
#include "framework/preload/PreloadManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/common/config/ConfigManager.h"
#include "game/launch/FirstScene.h"
#include "game/launch/LoadingView.h"
#include "sdk/core/SDKModules.h"

#include "bench/support/BenchGame.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <time.h>
#include <vector>

namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

void BM_WindowFourCardLevelFrame(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no display (DISPLAY or WAYLAND_DISPLAY): the window frame is not measured");
    return;
  }
  benchgame::GameBench bench;
  std::vector<double> frames;
  int64_t partial = 0, drawn = 0, skipped = 0;
  double pixels = 0, outputPixels = 1;
  {
    benchgame::FreshGame game(bench);
    engine::Application app(std::make_unique<engine::SteppedClockSource>());
    // The game's window; presenting is not paced here, only its CPU counts.
    engine::SdlRendererOptions options{engine::SdlRendererOptions::Mode::Window, {720, 1280}, "Bingo bench"};
    options.vsync = false;
    std::unique_ptr<engine::SdlRenderer> window = engine::SdlRenderer::Create(options);
    if (!window) {
      state.SkipWithError("no window could be opened on this display");
      return;
    }
    engine::SdlRenderer* renderer = window.get();
    if (!benchgame::OpenFourCardLevel(app, bench, std::move(window))) {
      state.SkipWithError("the four-card level did not open");
    } else {
      const int64_t partial0 = renderer->FramesPartial(), drawn0 = renderer->FramesRendered(),
                    skipped0 = renderer->FramesSkipped();
      const engine::Vec2 out = renderer->OutputSize();
      outputPixels = std::max(1.0, static_cast<double>(out.x) * out.y);
      for (auto _ : state) {
        const double start = benchgame::ProcessCpuSeconds();
        app.Step(1.0 / 60);
        const double spent = benchgame::ProcessCpuSeconds() - start;
        state.SetIterationTime(spent);
        frames.push_back(spent);
        pixels += static_cast<double>(renderer->LastDrawnPixels());
      }
      partial = renderer->FramesPartial() - partial0;
      drawn = renderer->FramesRendered() - drawn0;
      skipped = renderer->FramesSkipped() - skipped0;
    }
  }
  if (frames.empty()) return;
  std::sort(frames.begin(), frames.end());
  const double n = static_cast<double>(frames.size());
  state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, static_cast<size_t>(0.99 * n))] * 1e3;
  state.counters["partial_frames_pct"] = 100.0 * static_cast<double>(partial) / n;
  state.counters["skipped_frames_pct"] = 100.0 * static_cast<double>(skipped) / n;
  state.counters["full_frames_pct"] = 100.0 * static_cast<double>(drawn - partial) / n;
  state.counters["drawn_output_pct"] = 100.0 * pixels / (n * outputPixels);
}
// Ten seconds of the level at 60 frames a second.
BENCHMARK(BM_WindowFourCardLevelFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// Making and then destroying the audio backend on a machine whose sound device cannot be
// opened (or with SDL_AUDIODRIVER=dummy): the destruction is what quitting the game waits for.
void BM_SilentAudioQuit(benchmark::State& state) {
  engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
  for (auto _ : state) {
    auto backend = std::make_unique<engine::SdlAudioBackend>(/*openDummy=*/false);
    if (backend->Audible()) {
      state.SkipWithError("a sound device is open here: nothing silent to measure");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    backend.reset();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_SilentAudioQuit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
