// The daily features' test world: the side features' world with the sign-in, task and fly
// box templates, the sign-in and task controllers made in the launch's order, a wall clock
// the test sets (milliseconds) and a time zone of the test's choice, and the cash-out
// completions recorded through the SDK seam.
#pragma once

#include "engine/time/WallClock.h"
#include "game/features/signin/SigninCtrl.h"
#include "game/features/tasks/TaskCtrl.h"
#include "sdk/core/SDKModules.h"
#include "tests/game/features/FeatureFixture.h"

#include <cstdlib>
#include <ctime>
#include <vector>

namespace dailytest {

namespace fs = std::filesystem;

class DailyTest : public featuretest::FeatureTest {
 protected:
  // Set before SetUp: the zone the calendar follows.
  const char* timeZone = "America/Sao_Paulo";

  void SetUp() override {
    setenv("TZ", timeZone, 1);
    tzset();
    nowMs = NoonOfDay(0);
    engine::WallClock::SetSource([this] { return nowMs; });
    featuretest::FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path source = fs::path(BINGO_SOURCE_DIR) / "resources";
    for (const char* folder : {"UI/Signin", "UI/Task", "UI/FlyBox"}) {
      fs::create_directories(Dir() / folder);
      fs::copy(source / folder, Dir() / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const char* clip : {"viewopen", "viewclose"})
      audiotest::WriteWav(Dir() / "Audio/Sound" / (std::string(clip) + ".wav"), 0.1);
    engine::Templates::ClearCache();
    Mox::SDK::SDKModules::Get().completionConditions = [this](int type) { completions.push_back(type); };
  }
  void TearDown() override {
    Mox::SDK::SDKModules::Get().completionConditions = nullptr;
    featuretest::FeatureTest::TearDown();
    engine::WallClock::SetSource(nullptr);
    unsetenv("TZ");
    tzset();
  }

  // The controllers in the launch's order (sign-in and tasks included), without the screen.
  void StartControllersOnly() {
    Mox::Ctrls::Reset();
    Mox::Ctrls::Register<AdCtrl>();
    Mox::Ctrls::Register<LevelCtrl>();
    Mox::Ctrls::Register<SigninCtrl>();
    Mox::Ctrls::Register<TaskCtrl>();
    Mox::Ctrls::Register<UserCtrl>();
    Mox::Ctrls::InitCtrl();
    ASSERT_NE(SigninCtrl::Get(), nullptr);
    Mox::Ctrls::Get<LevelCtrl>()->SetHost(&host);
  }
  // The same with the screen built.
  void StartDaily() {
    StartControllersOnly();
    StartUi();
  }
  // A later launch on the same installation (same store), on the clock as it stands now.
  void RelaunchControllers() { StartControllersOnly(); }

  // Local noon of `day` days after the test's first day (2026-06-10).
  int64_t NoonOfDay(int day) const {
    return engine::WallClock::FromLocal(
        engine::WallClock::LocalDateOf(engine::WallClock::FromLocal({2026, 6, 10}, 12) + int64_t{day} * 86'400'000),
        12);
  }

  SigninCtrl& signin() { return *SigninCtrl::Get(); }
  TaskCtrl& tasks() { return *TaskCtrl::Get(); }

  int64_t nowMs = 0;  // the wall clock
  std::vector<int> completions;
};

}  // namespace dailytest
