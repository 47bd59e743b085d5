// A test fixture that plays the application's runs on one installation: each run is a fresh game
// (tests/support/NextRun.h) and a new Application on a stepped clock with the SDK root, logged in
// through a device-like bridge (the answer "1" arrives on a later frame and the user info comes
// from the native side).
// The wall clock follows the stepped clock from a chosen local time and can be set back or
// forward as a user would; the time zone is set with TZ. Preferences are one in-memory store
// per test (one installation).
#pragma once

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/WallClock.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/core/platform/NativeMessages.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "sdk/infra/LanguagesTool.h"
#include "tests/support/NextRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace sdktest {

// The device form of login: SDKInit answers "1" through the native message path and the
// user info is read from the native side.
class DeviceLikePlatform : public Mox::SDK::PlatformEditor {
 public:
  explicit DeviceLikePlatform(std::string userData) : userData_(std::move(userData)) {}
  void SDKInit(BoolCallback callback) override {
    Mox::SDK::SDKStartup* root = Mox::SDK::SDKStartup::instance();
    ASSERT_NE(root, nullptr);
    const std::string id = root->bindCallBack([this, callback](const std::string& payload) {
      const bool ok = payload == "1";
      if (ok) {
        if (auto& format = Mox::SDK::SDKModules::Get().formatUserInfo) (void)format(GetUserData());
      }
      if (callback) callback(ok);
    });
    Mox::SDK::NativeMessages::Instance().Send(std::string(Mox::SDK::SDKStartup::kRootName), "SDKCallBack", id + "|1");
  }
  std::string GetUserData() override { return userData_; }

 private:
  std::string userData_;
};

class SdkRunFixture : public ::testing::Test {
 protected:
  // ---- set-up ----------------------------------------------------------------------------------
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) savedTz_ = tz;
    UseZone("America/New_York");
    engine::Preferences::Install(nullptr);
    Mox::SDK::SDKModelsSetup::Install();
    engine::WallClock::SetSource([this] { return WallNow(); });
  }
  void TearDown() override {
    EndRun();
    engine::WallClock::SetSource(nullptr);
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // The instant of a local date and time in the current zone.
  static int64_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return engine::WallClock::FromLocal({year, month, day}, hour, minute, second);
  }

  // ---- runs --------------------------------------------------------------------------------------
  // Starts a run of the program (a fresh game with its own application) at wall time `wallMs`
  // with the SDK root; does not log in yet.
  void StartRun(int64_t wallMs) {
    EndRun();
    run_ = std::make_unique<testsupport::NextRun>();
    auto clock = std::make_unique<engine::SteppedClockSource>();
    clock_ = clock.get();
    app_ = std::make_unique<engine::Application>(std::move(clock));
    wallAtZero_ = wallMs;
    wallShift_ = 0;
    Mox::SDK::NativePlatform::Install(std::make_unique<DeviceLikePlatform>(userData));
    Mox::SDK::SDKStartupSettings settings;
    settings.isOrganic = organic;
    Mox::SDK::SDKStartup::CreateRoot(settings);
    app_->Step(0.02);
  }
  // Logs in as the launch does and waits for the answer.
  bool Login() {
    bool done = false, result = false;
    Mox::SDK::MoxSDKHelper::Instance().Login([&](bool ok) {
      done = true;
      result = ok;
    });
    for (int i = 0; i < 10 && !done; ++i) app_->Step(0.02);
    EXPECT_TRUE(done) << "login answered";
    return result;
  }
  // Starts a run at `wallMs` and logs in.
  void StartAndLogin(int64_t wallMs) {
    StartRun(wallMs);
    ASSERT_TRUE(Login());
  }
  void EndRun() {
    app_.reset();
    run_.reset();
    clock_ = nullptr;
  }
  // Lets the application run for `seconds`, a frame every `frame` seconds.
  void Run(double seconds, double frame = 0.05) { app_->RunFor(seconds, frame); }
  // Moves the device clock by `ms` (negative: back), as a user setting the time would.
  void ShiftWallClock(int64_t ms) { wallShift_ += ms; }

  int64_t WallNow() const {
    const double engineSeconds = clock_ ? clock_->Now() : 0.0;
    return wallAtZero_ + wallShift_ + static_cast<int64_t>(std::llround(engineSeconds * 1000.0));
  }

  std::string userData = R"({"traceId": "trace-1", "userId": 5, "channel": "gp"})";
  bool organic = false;
  std::unique_ptr<testsupport::NextRun> run_;  // the run's game, made before its application
  std::unique_ptr<engine::Application> app_;

 private:
  engine::SteppedClockSource* clock_ = nullptr;
  int64_t wallAtZero_ = 0;
  int64_t wallShift_ = 0;
  bool hadTz_ = false;
  std::string savedTz_;
};

}  // namespace sdktest
