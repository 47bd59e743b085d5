// A stepped-clock application with a fresh in-memory preference store, the SDK root and an
// empty module table; secrets come from the environment for the test's duration.
#pragma once

#include "engine/app/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/WallClock.h"
#include "sdk/core/SDKConstant.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/SDKSecrets.h"
#include "sdk/core/SDKStartup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace sdktest {

inline constexpr const char* kDebugSecret = "DebugSecretKey1234";
inline constexpr const char* kReleaseSecret = "ReleaseKey123456";

class SdkTest : public ::testing::Test {
 protected:
  SdkTest() {
    engine::Preferences::Install(nullptr);
    setenv("MOX_DEBUG_SECRET_KEY", kDebugSecret, 1);
    setenv("MOX_RELEASE_SECRET_KEY", kReleaseSecret, 1);
    Mox::SDK::SDKSecrets::Reload();
    Mox::SDK::SDKConstant::ReloadBuildSettings();
  }
  ~SdkTest() override {
    engine::WallClock::SetSource(nullptr);
    unsetenv("MOX_DEBUG_SECRET_KEY");
    unsetenv("MOX_RELEASE_SECRET_KEY");
    Mox::SDK::SDKSecrets::Reload();
  }
  void SetUp() override { root = Mox::SDK::SDKStartup::CreateRoot(Settings()); }
  virtual Mox::SDK::SDKStartupSettings Settings() const {
    Mox::SDK::SDKStartupSettings s;
    s.appID = "app1";
    s.appVersion = 7;
    s.packageName = "com.example.bingo";
    s.simulationAd = true;
    return s;
  }
  // Frames until `done` holds or `frames` have run.
  template <class F>
  bool StepUntil(F done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) app.Step(1.0 / 60);
    return done();
  }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  Mox::SDK::SDKStartup* root = nullptr;
};

}  // namespace sdktest
