// The economy's test world: a stepped-clock application over a resources folder of its own
// (the shipped tables, language table, view roots, economy widget and effect templates, and
// short silent clips for the flight sounds), an in-memory preference store, the scheduler and
// the audio player on "GameRoot", and a scripted native bridge that records interstitials,
// element clicks and answers remote values. Controllers and the view manager start on request,
// as the launch starts them.
#pragma once

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSetup.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundManager.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/events/EventManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"
#include "game/common/EventID.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/EconomyComponents.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "tests/framework/audio/AudioFixture.h"
#include "tests/support/EventCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace economytest {

namespace fs = std::filesystem;

// The native side as the tests drive it.
class ScriptedBridge : public Mox::SDK::PlatformEditor {
 public:
  std::map<std::string, int> remote;  // remote integers; others answer their default
  bool organic = false;
  std::vector<std::string> interstitialScenes;
  std::vector<std::pair<std::string, std::string>> clicks;
  TextCallback interstitialAnswer;

  int GetRemoteByInt(const std::string& key, int defaultValue) override {
    auto it = remote.find(key);
    return it == remote.end() ? defaultValue : it->second;
  }
  bool IsOrganic() override { return organic; }
  void ShowInterstitialAd(const std::string& sceneName, TextCallback callback) override {
    interstitialScenes.push_back(sceneName);
    interstitialAnswer = std::move(callback);
  }
  void TraceElementClick(const std::string& position, const std::string& title) override {
    clicks.emplace_back(position, title);
  }
  // The advert reports a state, as the native side would.
  void Answer(const std::string& state) {
    if (interstitialAnswer) interstitialAnswer(state);
  }
};

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("bingo-economy-test");
    const fs::path source = fs::path(BINGO_SOURCE_DIR) / "resources";
    for (const char* folder : {"Config", "Language", "Legal", "Mox", "MoxSDK/Configs", "UI/Economy"}) {
      fs::create_directories(dir_ / folder);
      fs::copy(source / folder, dir_ / folder, fs::copy_options::recursive);
    }
    fs::create_directories(dir_ / "Stencils/Common");
    for (const auto& entry : fs::directory_iterator(source / "Stencils/Common"))
      if (entry.path().extension() == ".json")
        fs::copy_file(entry.path(), dir_ / "Stencils/Common" / entry.path().filename());
    for (const char* clip : {"get_coin", "urgeWord", "jump_2"})
      audiotest::WriteWav(dir_ / "Audio/Sound" / (std::string(clip) + ".wav"), 0.2);
    previousRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(dir_);
    engine::Templates::ClearCache();
    previousStore_ = engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());

    ASSERT_TRUE(ConfigManager::Instance().Initialize());
    bridge = static_cast<ScriptedBridge*>(&Mox::SDK::NativePlatform::Install(std::make_unique<ScriptedBridge>()));

    root = engine::SceneObject::Create("GameRoot");
    engine::SceneObject* manager = engine::SceneObject::Create("Manager", root);
    engine::SceneObject::Create("Schedule", manager)->AddComponent<Mox::ScheduleManager>();
    engine::SceneObject::Create("Audio", manager)->AddComponent<Mox::AudioManager>();
    Mox::SoundManager::Instance().Initialize();
    RegisterEconomyComponents();
  }

  void TearDown() override {
    events_.Clear();
    engine::Templates::ClearCache();
    engine::Assets::SetRoot(previousRoot_);
    engine::Preferences::Install(std::move(previousStore_));
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // ---- the game around the economy ------------------------------------------------------------
  // Makes the controllers as the launch does (the ad and user controllers of the game).
  void StartControllers() {
    Mox::Ctrls::Register<AdCtrl>();
    Mox::Ctrls::Register<UserCtrl>();
    Mox::Ctrls::InitCtrl();
    ASSERT_NE(UserCtrl::Get(), nullptr);
  }
  // A later launch on the same installation: the controllers are made afresh from the store.
  void Relaunch() {
    Mox::Ctrls::Reset();
    StartControllers();
  }
  UserModel& user() { return UserCtrl::Get()->model(); }
  AdCtrl& ads() { return *AdCtrl::Get(); }

  // Builds the screen (UI camera, layers) with the language table and the reward-flight
  // service on the effect layer, as the launch does.
  void StartUi() {
    engine::InstallUi(app);
    app.GetScene().SetScreenSize({720, 1280});
    Mox::BaseConfig config;
    config.designResolution = {720, 1280};
    config.scaleMode = Mox::CanvasScaleMode::ScaleWithScreenSize;
    config.match = 0;
    Mox::BaseConfig::SetInstance(config);
    Mox::LanguageManager::Instance().Initialize();
    Mox::LanguageManager::Instance().ChangeLanguage("English");
    Mox::RoutineHandle init = Mox::ScheduleManager::AddRoutine(Mox::UIManager::Instance().Initialize(root));
    ASSERT_TRUE(init);
    init.Forget();  // it runs on until the views are set up
    for (int i = 0; i < 10 && !Mox::UIManager::Instance().IsInitialized(); ++i) Step();
    ASSERT_TRUE(Mox::UIManager::Instance().IsInitialized());
    layer = Mox::UIManager::Instance().GetLayer(Mox::LayerType::ViewEffect)->Owner();
    fly = layer->AddComponent<FlyItem>();
    ASSERT_EQ(FlyItem::Instance(), fly);
    Step();
  }
  // A screen-wide panel on the view layer to put widgets and flight ends on.
  engine::SceneObject* Panel(const char* name = "Panel") {
    engine::SceneObject* panel =
        engine::SceneObject::Create(name, Mox::UIManager::Instance().GetLayer(Mox::LayerType::ViewLayer)->Owner());
    panel->Transform().SetStretch();
    return panel;
  }
  // An object under parent whose pivot sits at `at` from the parent's centre.
  static engine::SceneObject* Spot(const char* name, engine::SceneObject* parent, engine::Vec2 at,
                                   engine::Vec2 size = {80, 80}) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    o->Transform().anchoredPosition = at;
    o->Transform().sizeDelta = size;
    return o;
  }

  // ---- time -----------------------------------------------------------------------------------
  void Step(double seconds = 1.0 / 60.0) { app.Step(seconds); }
  double Now() const { return engine::Time::time(); }
  // Steps the clock to each next due time (timer ticks land exactly) until `seconds` passed.
  void RunFor(double seconds, double maxStep = 0.25) {
    const double until = Now() + seconds;
    while (Now() < until - 1e-9) {
      double delay = until - Now();
      double due = 0;
      if (app.NextDue(due)) delay = std::min(delay, std::max(due, 1e-4));
      app.Step(std::min(delay, maxStep));
    }
  }

  // ---- events ---------------------------------------------------------------------------------
  // Keeps every payload of an event.
  template <class T, class Key>
  std::vector<T>& Capture(const Key& key) {
    return events_.Capture<T>(key);
  }

  // ---- sounds ---------------------------------------------------------------------------------
  int Plays(const char* path) {
    return static_cast<int>(app.Service<engine::AudioSystem>().Headless()->PlaysOf(path).size());
  }

  // Writes a record into the store as an earlier launch would have.
  static void Store(const char* key, const std::string& json) {
    engine::Preferences::SetString(key, json);
    engine::Preferences::Flush();
  }
  const fs::path& Dir() const { return dir_; }
  // Writes a resource file of the test world ("UI/ShopView.json").
  void WriteResource(const std::string& file, const std::string& text) {
    fs::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file) << text;
  }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  ScriptedBridge* bridge = nullptr;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* layer = nullptr;
  FlyItem* fly = nullptr;
  engine::LogCapture log;

 private:
  fs::path dir_;
  fs::path previousRoot_;
  std::unique_ptr<engine::PreferenceStore> previousStore_;
  testsupport::EventCapture events_;
};

}  // namespace economytest
