// Start-up of the game, headless on a stepped clock that jumps over the logo and the
// designed waits: from an empty scene (first scene built, framework start, loading view,
// login, preload, tables, controllers) to the main view open and taking input. Reported in process
// CPU time; each run also reports the process's peak resident memory (getrusage
// ru_maxrss). The login answers on the next frame: the SDK's network round trip is not part
// of the game's start-up cost and has its own tests against the local server.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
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

#include <deque>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

namespace {

bool MainViewOpen() {
  if (!Mox::UIManager::HasInstance()) return false;
  return Mox::UIManager::Instance().IsOpen("MainView");
}

void BM_StartupToMainView(benchmark::State& state) {
  benchgame::GameBench bench;
  int64_t frames = 0;
  double gameSeconds = 0;
  for (auto _ : state) {
    benchgame::GameBench::FreshStore();
    {
      benchgame::FreshGame game(bench);
      engine::Application app(std::make_unique<engine::SteppedClockSource>());
      app.InstallService<engine::Renderer>(std::make_unique<engine::NullRenderer>(engine::Vec2{720, 1280}));
      engine::InstallUi(app);
      app.GetScene().SetScreenSize({720, 1280});
      if (!BuildFirstScene({})) {
        state.SkipWithError("the first scene could not be built");
        break;
      }
      int64_t n = 0;
      while (!MainViewOpen() && n < 100000) {
        bench.AnswerLogins();
        app.StepToNextDue(1.0 / 60, 1.0);
        ++n;
      }
      if (!MainViewOpen()) {
        state.SkipWithError("the main view never opened");
        break;
      }
      frames += n;
      gameSeconds += engine::Time::time();
    }
    engine::Templates::ClearCache();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames"] = runs > 0 ? static_cast<double>(frames) / runs : 0;
  state.counters["game_s"] = runs > 0 ? gameSeconds / runs : 0;
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is KiB
}
BENCHMARK(BM_StartupToMainView)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
