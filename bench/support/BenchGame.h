// The whole game in one benchmark process, as the frame and start-up benchmarks drive it: the
// shipped resources, a quiet log, a seeded random source, an in-memory preference store and
// logins answered at once (GameBench, for the life of a measurement); a script run on the
// stepped clock until it is done (RunGameScript) and a four-card level opened with it
// (OpenFourCardLevel); a fresh game (its own services) around each application (FreshGame);
// and the process's CPU clock. Header only: every benchmark program that plays the game includes it.
#pragma once

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiSetup.h"
#include "framework/ui/UIManager.h"
#include "game/GameServices.h"
#include "game/launch/FirstScene.h"
#include "game/launch/LoadingView.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string_view>
#include <time.h>

namespace benchgame {

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class GameBench {
 public:
  GameBench() : previousLevel_(engine::Log::ConsoleLevel()) {
    engine::Assets::SetRoot(std::filesystem::path(BINGO_SOURCE_DIR) / "resources");
    // Quieter than every level: nothing of the game's own log is measured.
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    engine::Random::Shared().Seed(7);
    FreshStore();
  }
  ~GameBench() {
    engine::Templates::ClearCache();
    engine::Preferences::Install(nullptr);
    engine::Log::SetConsoleLevel(previousLevel_);
  }
  GameBench(const GameBench&) = delete;
  GameBench& operator=(const GameBench&) = delete;

  // A new player's empty store.
  static void FreshStore() { engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>()); }
  // The current game asks this bench for its logins.
  void TakeLogins() {
    LoadingView::SetLoginFunction([this](LoadingView::LoginResult answer) { pending_.push_back(std::move(answer)); });
  }
  // Every login asked for so far succeeds.
  void AnswerLogins() {
    while (!pending_.empty()) {
      auto answer = std::move(pending_.front());
      pending_.pop_front();
      answer(true);
    }
  }

 private:
  engine::LogLevel previousLevel_;
  std::deque<LoadingView::LoginResult> pending_;
};

// Runs an automation script on the stepped clock, answering logins, until it ends; true when
// it finished without failing.
inline bool RunGameScript(engine::Application& app, GameBench& bench, std::string_view text, std::string_view name) {
  auto& driver = app.Service<engine::AutomationDriver>();
  driver.quitAtEnd = false;
  driver.output = [](std::string_view) {};
  if (!driver.LoadText(std::string(text), std::string(name))) return false;
  driver.Start();
  for (int n = 0; n < 100000 && !driver.Finished() && !driver.Failed(); ++n) {
    bench.AnswerLogins();
    app.StepToNextDue(1.0 / 60, 1.0);
  }
  return driver.Finished() && !driver.Failed();
}

// The script that opens a four-card level as a player meets it: the new player's sign-in
// calendar (open by itself on the first main view) is closed first, so nothing stays open under
// the level; the level then runs three seconds.
inline constexpr std::string_view kFourCardLevel =
    "wait-view MainView 60\nwait-object GameRoot/GUI/UIRoot/ViewLayer/SigninView/Panel/BtnClose 10\nwait 1\n"
    "tap GameRoot/GUI/UIRoot/ViewLayer/SigninView/Panel/BtnClose\nwait 1\nplay-level 4\nwait-view LevelView 15\nwait "
    "3\n";

// Installs `renderer` and the UI, builds the first scene and plays into a four-card level; true
// when the level view is open and no other view is.
inline bool OpenFourCardLevel(engine::Application& app, GameBench& bench, std::unique_ptr<engine::Renderer> renderer) {
  app.GetScene().SetScreenSize(renderer->OutputSize());
  app.InstallService<engine::Renderer>(std::move(renderer));
  engine::InstallUi(app);
  return BuildFirstScene({}) != nullptr && RunGameScript(app, bench, kFourCardLevel, "level") &&
         Mox::UIManager::Instance().IsOpen("LevelView") && !Mox::UIManager::Instance().IsOpen("SigninView");
}

// A game of its own for one application (made before it, gone after it): its services,
// tables and controllers, with the logins answered by the bench.
class FreshGame {
 public:
  explicit FreshGame(GameBench& bench) {
    DeclareGameServices(services_);
    bench.TakeLogins();
  }

 private:
  engine::Services services_;
};

}  // namespace benchgame
