// The level views' test world: a stepped-clock application drawing offscreen through the SDL
// renderer (or drawing nothing, for tests that play many levels), over the shipped resources (tables, templates,
// sprites, sounds), an in-memory preference store, the game's controllers as the launch makes them (with the game's
// level host), the view manager with the reward-flight service, and a native bridge that records vibrations, reports
// and clicks. Rewarded videos and rating asks are captured.
#pragma once

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderSystem.h"
#include "engine/ui/UiSetup.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundManager.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"
#include "game/GameRegistry.h"
#include "game/bingo/GameLevelHost.h"
#include "game/bingo/LevelCtrl.h"
#include "game/bingo/LevelView.h"
#include "game/bingo/SettleView.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "game/launch/FirstScene.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "tests/support/PlayerTap.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace playtest {

namespace fs = std::filesystem;

class RecordingBridge : public Mox::SDK::PlatformEditor {
 public:
  std::vector<int> vibrations;
  std::vector<std::pair<std::string, nlohmann::ordered_json>> reports;
  std::vector<std::string> exposures;
  std::vector<std::string> clicks;

  bool IsOrganic() override { return false; }
  void Vibrate(int time) override { vibrations.push_back(time); }
  void ReportEvent(const std::string& id, const nlohmann::ordered_json& param) override {
    reports.emplace_back(id, param);
  }
  void TracePageExposure(const std::string& id, const std::string&) override { exposures.push_back(id); }
  void TraceElementClick(const std::string&, const std::string& title) override { clicks.push_back(title); }
};

class PlayTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    previousRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(fs::path(BINGO_SOURCE_DIR) / "resources");
    engine::Templates::ClearCache();
    previousStore_ = engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    ASSERT_TRUE(ConfigManager::Instance().Initialize());
    bridge = static_cast<RecordingBridge*>(&Mox::SDK::NativePlatform::Install(std::make_unique<RecordingBridge>()));
    Mox::SDK::SDKModules::Get().canEvaluation = [this] {
      ++ratingAsks;
      return false;
    };
    LevelRewardVideo::SetFunction([this](const std::string& scene, std::function<void()> onReward,
                                         std::function<void(Mox::SDK::RewardVideoEnd)> onEnd) {
      videoScenes.push_back(scene);
      videoReward = std::move(onReward);
      videoEnd = std::move(onEnd);
    });
    engine::Random::Shared().Seed(777);

    if (DrawsFrames()) {
      auto renderer = engine::SdlRenderer::Create({engine::SdlRendererOptions::Mode::Offscreen, ScreenSize()});
      ASSERT_NE(renderer, nullptr);
      sdl = renderer.get();
      app.InstallService<engine::Renderer>(std::move(renderer));
      engine::InstallUi(app);
    } else {
      // Nothing drawn nor laid out for drawing: taps lay out and hit-test the tree themselves.
      app.InstallService<engine::Renderer>(std::make_unique<engine::NullRenderer>(ScreenSize()));
      engine::InstallUi(app);
      app.Service<engine::UiRenderSystem>().layoutWithoutDrawing = false;
    }
    app.GetScene().SetScreenSize(ScreenSize());

    root = engine::SceneObject::Create("GameRoot");
    engine::SceneObject* manager = engine::SceneObject::Create("Manager", root);
    engine::SceneObject::Create("Schedule", manager)->AddComponent<Mox::ScheduleManager>();
    engine::SceneObject::Create("Audio", manager)->AddComponent<Mox::AudioManager>();
    Mox::SoundManager::Instance().Initialize();

    RegisterLaunchComponents();
    RegisterGameControllers();
    Mox::Ctrls::InitCtrl();
    ASSERT_TRUE(GameLevelHost::Install()) << "as the loading view installs it";

    Mox::BaseConfig config;
    config.designResolution = {720, 1280};
    config.scaleMode = Mox::CanvasScaleMode::ScaleWithScreenSize;
    config.match = 0;
    config.maskColor = {0, 0, 0, 0.7f};
    Mox::BaseConfig::SetInstance(config);
    Mox::LanguageManager::Instance().Initialize();
    Mox::LanguageManager::Instance().ChangeLanguage("English");
    Mox::RoutineHandle init = Mox::ScheduleManager::AddRoutine(Mox::UIManager::Instance().Initialize(root));
    ASSERT_TRUE(init);
    init.Forget();  // it runs on until the views are set up
    for (int i = 0; i < 10 && !Mox::UIManager::Instance().IsInitialized(); ++i) Step();
    ASSERT_TRUE(Mox::UIManager::Instance().IsInitialized());
    Mox::UIManager::Instance().GetLayer(Mox::LayerType::ViewEffect)->Owner()->AddComponent<FlyItem>();
    Step();
  }

  // False: no frame is drawn or laid out for drawing (the null renderer and no render
  // system), for tests that play many levels.
  virtual bool DrawsFrames() const { return true; }
  // The screen the frames are drawn for.
  virtual engine::Vec2 ScreenSize() const { return {540, 960}; }

  void TearDown() override {
    Mox::SDK::SDKModules::Get().canEvaluation = nullptr;
    LevelRewardVideo::SetFunction(nullptr);
    engine::Templates::ClearCache();
    engine::Assets::SetRoot(previousRoot_);
    engine::Preferences::Install(std::move(previousStore_));
  }

  // ---- time ---------------------------------------------------------------------------------
  void Step(double seconds = kFrame) { app.RunFor(seconds); }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) Step();
  }
  bool RunUntil(const std::function<bool()>& condition, double limit = 120) {
    for (double t = 0; t < limit; t += kFrame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // ---- the game -------------------------------------------------------------------------------
  LevelCtrl* level() const { return Mox::Ctrls::Get<LevelCtrl>(); }
  LevelModel& model() const { return level()->model(); }
  UserModel& user() const { return UserCtrl::Get()->model(); }
  LevelView* view() const {
    auto* v = Mox::UIManager::Instance().GetView("LevelView");
    return v ? dynamic_cast<LevelView*>(v) : nullptr;
  }
  template <class T>
  T* ViewOf(const char* name) const {
    auto* v = Mox::UIManager::Instance().GetView(name);
    return v ? dynamic_cast<T*>(v) : nullptr;
  }
  // Starts a level and runs until its first ball is drawn.
  void StartLevel(LevelMode mode) {
    ASSERT_TRUE(level()->PlayGame(mode));
    ASSERT_TRUE(RunUntil([this] { return view() && view()->currentBall(); }, 10)) << "the first ball shows";
  }
  // The scene path of the cell of `number` on card `card` of the level view.
  std::string CellPath(int card, int number) const {
    static const char* modes[3] = {"One", "Two", "Four"};
    return fmt::format("GameRoot/GUI/UIRoot/ViewLayer/LevelView/Cards/{}/Slot{}/Card/Grid/Cell_{}",
                       modes[ToInt(model().levelMode)], card, number);
  }
  // Taps (as a player would) every cell of a drawn number that is still unmarked.
  int TapDrawnNumbers() {
    int taps = 0;
    for (size_t k = 0; k < model().cards.size(); ++k)
      for (int32_t number : model().matchs) {
        const CellData* cell = model().cards[k].FindCell(number);
        if (!cell || cell->IsMarked()) continue;
        engine::SceneObject* go = engine::SceneObject::FindPath(CellPath(static_cast<int>(k), number));
        if (!go) continue;
        EXPECT_TRUE(testsupport::PlayerTap(app, go));
        ++taps;
      }
    if (taps > 0) Step();  // the taps land in the next frame's input stage
    return taps;
  }
  // Saves the current frame under the build folder's test-screenshots/level/.
  std::string Screenshot(const std::string& name) {
    Step();
    const fs::path path = fs::path(BINGO_BINARY_DIR) / "test-screenshots" / "level" / name;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(sdl && sdl->SaveScreenshot(path.string())) << path;
    return path.string();
  }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  engine::SdlRenderer* sdl = nullptr;
  engine::SceneObject* root = nullptr;
  RecordingBridge* bridge = nullptr;
  int ratingAsks = 0;
  std::vector<std::string> videoScenes;
  std::function<void()> videoReward;
  std::function<void(Mox::SDK::RewardVideoEnd)> videoEnd;

 private:
  fs::path previousRoot_;
  std::unique_ptr<engine::PreferenceStore> previousStore_;
};

}  // namespace playtest
