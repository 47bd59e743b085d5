// The side features' test world: the economy's world (stepped clock, in-memory store, tables,
// language, the view manager on request) with the real view templates and sprites of the main
// view, the shop, the prize wheel, the settings and the reward games, short silent clips for the sounds they
// play, a native bridge that records what the views ask of it, and a level host that records
// the views the level controller opens. Optionally the SDL renderer draws offscreen, for
// screenshots under the build folder (test-screenshots/features/).
#pragma once

#include "engine/sdl/SdlRenderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSetup.h"
#include "framework/localisation/LocalisationSetup.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonAnimated.h"
#include "framework/widgets/WidgetSetup.h"
#include "game/bingo/LevelCtrl.h"
#include "game/bingo/LevelHost.h"
#include "game/features/FeatureComponents.h"
#include "game/features/settings/SettingsCtrl.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/PlayerTap.h"

#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace featuretest {

namespace fs = std::filesystem;

// The native side, recording what the views ask of it.
class FeatureBridge : public economytest::ScriptedBridge {
 public:
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
  std::vector<std::string> pages;
  std::vector<std::string> urls;
  int emails = 0;
  bool videoReady = true;
  std::vector<TextCallback> videos;  // rewarded videos waiting for their answer

  void ReportEvent(const std::string& id, const nlohmann::ordered_json& param) override {
    events.emplace_back(id, param);
  }
  void TracePageExposure(const std::string& page, const std::string&) override { pages.push_back(page); }
  void OpenUrl(const std::string& url) override { urls.push_back(url); }
  void SendEmail() override { ++emails; }
  bool TryOpenUrl(const std::string& url) override {
    urls.push_back(url);
    return linksOpen;
  }
  bool SendEmailTo(const std::string& address) override {
    mails.push_back(address);
    return linksOpen;
  }
  std::vector<std::string> mails;  // mail drafts asked for, by address
  bool linksOpen = true;           // false: no address or mail draft can be opened
  bool IsRewardVideoReady() override { return videoReady; }
  void ShowRewardVideoAd(const std::string&, TextCallback callback) override { videos.push_back(std::move(callback)); }
  // The oldest waiting video answers `state` ("AdReward" pays); it stays waiting for more
  // answers while the state is one of an ad still on its way or on screen.
  void AnswerVideo(const std::string& state) {
    if (videos.empty()) return;
    TextCallback cb = videos.front();
    if (state != "AdLoaded" && state != "AdShown" && state != "AdClicked") videos.erase(videos.begin());
    if (cb) cb(state);
  }
  int Events(const std::string& id) const {
    int n = 0;
    for (const auto& e : events) n += e.first == id;
    return n;
  }
};

// The game around a level, as far as these views need it: views open by name.
class RecordingHost : public LevelHost {
 public:
  std::vector<std::string> shown;
  void ShowView(std::string_view name) override { shown.emplace_back(name); }
  bool IsPause() const override { return false; }
  void ConnectSdkViews(std::function<void()>, std::function<void()>) override {}
  void DisconnectSdkViews() override {}
  void PlayBoom(ObjectRef, ObjectRef, engine::Vec3, std::function<void()> onDone) override {
    if (onDone) onDone();
  }
  void PlayStar(ObjectRef, ObjectRef, engine::Vec3) override {}
  void FlyReward(CellRewardType, ObjectRef, ObjectRef, int, float, std::function<void()> onArrive) override {
    if (onArrive) onArrive();
  }
  void AddCoins(int) override {}
  void AddCash(engine::Money) override {}
  void AddScratchCards(int) override {}
  void RecordBingoTimes(int) override {}
  bool IsAuditMode() const override { return false; }
};

class FeatureTest : public economytest::EconomyTest {
 protected:
  // Set before SetUp to draw through the SDL renderer.
  bool withRenderer = false;

  void SetUp() override {
    economytest::EconomyTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path source = fs::path(BINGO_SOURCE_DIR) / "resources";
    for (const char* folder : {"Atlas", "UI/Main", "UI/Shop", "UI/Turntable", "UI/Setting", "UI/Level", "UI/LuckCard",
                               "UI/LuckySlot", "UI/Guide"}) {
      fs::create_directories(Dir() / folder);
      fs::copy(source / folder, Dir() / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const char* clip : {"click", "shutdown", "DiskTurn", "add", "jump_1", "fuse", "slot_machine"})
      audiotest::WriteWav(Dir() / "Audio/Sound" / (std::string(clip) + ".wav"), 0.1);
    engine::Templates::ClearCache();
    feature = static_cast<FeatureBridge*>(&Mox::SDK::NativePlatform::Install(std::make_unique<FeatureBridge>()));
    bridge = feature;
    RegisterFeatureComponents();
    Mox::RegisterWidgetComponents();
    engine::RegisterUiComponents();
    Mox::RegisterLanguageComponents();
    if (withRenderer) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      auto renderer = engine::SdlRenderer::Create({engine::SdlRendererOptions::Mode::Offscreen, {360, 640}});
      ASSERT_NE(renderer, nullptr);
      sdl = renderer.get();
      app.InstallService<engine::Renderer>(std::move(renderer));
    }
  }
  void TearDown() override {
    if (auto* level = Mox::Ctrls::Get<LevelCtrl>()) level->SetHost(nullptr);
    economytest::EconomyTest::TearDown();
  }

  // The controllers the views use, the launch's order, with the recording level host.
  void StartGame() {
    Mox::Ctrls::Register<SettingsCtrl>();
    Mox::Ctrls::Register<AdCtrl>();
    Mox::Ctrls::Register<LevelCtrl>();
    Mox::Ctrls::Register<UserCtrl>();
    Mox::Ctrls::InitCtrl();
    ASSERT_NE(UserCtrl::Get(), nullptr);
    Mox::Ctrls::Get<LevelCtrl>()->SetHost(&host);
    StartUi();
  }
  LevelModel& level() { return Mox::Ctrls::Get<LevelCtrl>()->model(); }

  // Opens a view by name and waits for its open animation; the view's component, or none.
  template <class T>
  T* Open(const char* name) {
    Mox::UIManager::Instance().Show(name);
    RunFrames(0.5);
    Mox::BaseUI* view = Mox::UIManager::Instance().GetView(name);
    return view ? dynamic_cast<T*>(view) : nullptr;
  }
  // Taps the control at `path` under the view's object as a player would (through the hit
  // test), and lets its click land (the animated buttons fire 0.1 s after the tap).
  void Tap(Mox::BaseUI* view, const std::string& path) {
    engine::SceneObject* o = view ? view->Owner()->Find(path) : nullptr;
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<Mox::ButtonAnimated>() || o->GetComponent<engine::Button>())
        << path << " carries no button";
    ASSERT_TRUE(testsupport::PlayerTap(app, o)) << path;
    RunFrames(0.15);
  }
  // Runs `seconds` of frames at 30 per second (a spinning wheel wants every frame, so the
  // clock doesn't jump to due times here).
  void RunFrames(double seconds) {
    const double until = Now() + seconds;
    while (Now() < until - 1e-9) Step(std::min(1.0 / 30, until - Now()));
  }
  // Saves the frame as test-screenshots/features/<name>.png under the build folder.
  std::string Shoot(const std::string& name) {
    const std::string path = (fs::path(BINGO_BINARY_DIR) / "test-screenshots" / "features" / (name + ".png")).string();
    fs::create_directories(fs::path(path).parent_path());
    Step();
    EXPECT_TRUE(sdl && sdl->SaveScreenshot(path)) << path;
    return path;
  }

  FeatureBridge* feature = nullptr;
  RecordingHost host;
  engine::SdlRenderer* sdl = nullptr;
};

}  // namespace featuretest
