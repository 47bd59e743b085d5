// The launch on a stepped clock, with the shipped resources and a login whose answers the test
// chooses: logo, login retries 2 s apart, the broken-network dead end and its quit button,
// the progress bar, the tables and controllers, the one-time "gamestyle" event and the main
// view being asked for.
#include "engine/anim/Armature.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/tween/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextSize.h"
#include "engine/ui/UiSetup.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/preload/PreloadManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "game/launch/FirstScene.h"
#include "game/launch/LoadingView.h"
#include "sdk/core/SDKModules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <vector>

namespace {

// Builds the first scene with a renderer that draws nothing and steps the application until a
// condition holds or time runs out. The login function installed in SetUp only notes the time and
// queues the callback; RunUntil answers queued callbacks from the plan before it steps the next
// frame. The tests then read the open views, the captured log, the controllers and the stored
// preferences. Much of that state is global, so TearDown resets it for the next test.
constexpr const char* kViews = "GameRoot/GUI/UIRoot/ViewLayer/";

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Assets::Root();
    // The path comes from a build-time macro, so the tests don't depend on the working directory.
    engine::Assets::SetRoot(std::filesystem::path(BINGO_SOURCE_DIR) / "resources");
    // A new in-memory store for each SetUp keeps records from leaking between tests or into real
    // preferences.
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    app.InstallService<engine::Renderer>(std::make_unique<engine::NullRenderer>(engine::Vec2{720, 1280}));
    engine::InstallUi(app);
    app.GetScene().SetScreenSize({720, 1280});
    // The lambda captures the fixture, so TearDown must remove it before the fixture is destroyed.
    LoadingView::SetLoginFunction([this](LoadingView::LoginResult answer) {
      // Engine time moves with the stepped clock, so the gaps between logins don't depend on the
      // machine's speed.
      loginTimes.push_back(engine::Time::time());
      // The SDK answers on a later frame; so does this login.
      pending.push_back(std::move(answer));
    });
  }
  void TearDown() override {
    LoadingView::SetLoginFunction(nullptr);
    Mox::Ctrls::Reset();
    engine::Motion::SetReduced(false);  // put into effect at launch, before any controller
    engine::TextSize::SetScale(1);
    // A test may end without having built a scene, as the progress text test does, so each manager
    // is disposed only if it exists.
    if (Mox::UIManager::HasInstance()) Mox::UIManager::Instance().Dispose();
    if (Mox::PreloadManager::HasInstance()) Mox::PreloadManager::Instance().Dispose();
    if (ConfigManager::HasInstance()) ConfigManager::Instance().Dispose();
    Mox::SDK::SDKModules::Get() = Mox::SDK::SDKModules{};
    engine::Templates::ClearCache();
    engine::Preferences::Install(nullptr);
    engine::Assets::SetRoot(previousRoot_);
  }
  // Frames of 1/60 s until `done` or `seconds` have passed; each frame first answers the
  // logins asked for on an earlier frame with the next planned result.
  template <class F>
  bool RunUntil(F done, double seconds = 30) {
    // The condition is tested before each frame, so one that already holds costs no step.
    for (double t = 0; t < seconds && !done(); t += 1.0 / 60) {
      std::deque<LoadingView::LoginResult> answers;
      // Taking the whole queue first matters because an answer may ask for another login; that
      // request lands in the emptied queue and waits for a later frame instead of disturbing this
      // loop.
      answers.swap(pending);
      for (auto& answer : answers) {
        // An empty plan means failure, so a test that sets no plan gets a login that fails each
        // time.
        const bool ok = !plan.empty() && plan.front();
        if (!plan.empty()) plan.erase(plan.begin());
        answer(ok);
      }
      app.Step(1.0 / 60);
    }
    return done();
  }
  static engine::SceneObject* View(const std::string& name) {
    return engine::SceneObject::FindPath(std::string(kViews) + name);
  }
  // Null until the UI manager exists and holds the view, so it can be polled from the first frame.
  LoadingView* Loading() const {
    return Mox::UIManager::HasInstance() ? dynamic_cast<LoadingView*>(Mox::UIManager::Instance().GetView("LoadingView"))
                                         : nullptr;
  }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  std::vector<bool> plan;  // answers of the logins in order; false once it runs out
  std::vector<double> loginTimes;
  std::deque<LoadingView::LoginResult> pending;
  std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(LaunchTest, ThreeFailedLoginsTwoSecondsApartOpenBrokenNetworkWhoseButtonQuits) {
  engine::LogCapture log;
  // The plan is left empty, which makes each login fail.
  ASSERT_TRUE(BuildFirstScene({}));
  ASSERT_TRUE(
      RunUntil([] { return Mox::UIManager::HasInstance() && Mox::UIManager::Instance().IsOpen("BrokenNetwork"); }));
  // Asserted, because the next lines index the recorded times.
  ASSERT_EQ(loginTimes.size(), 3u) << "exactly three login calls";
  // The tolerance of 0.05 s is three frames at 1/60 s.
  EXPECT_NEAR(loginTimes[1] - loginTimes[0], 2, 0.05);
  EXPECT_NEAR(loginTimes[2] - loginTimes[1], 2, 0.05);
  ASSERT_TRUE(Loading());
  EXPECT_EQ(Loading()->retryTime(), 3);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("LoadingView")) << "the loading view stays underneath";
  EXPECT_FALSE(View("LoadingView/LoadBar")->ActiveSelf());
  EXPECT_FALSE(View("LoadingView/BtnStart")->ActiveSelf());
  EXPECT_FALSE(log.Contains("opening MainView"));
  // A condition that never holds simply runs 5 s, more than twice the retry gap, so a fourth
  // attempt would show up.
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(loginTimes.size(), 3u) << "no further attempts";

  // IsOpen can be true before the view has reached its Opened phase, so the test waits for that
  // phase before tapping.
  RunUntil([] { return Mox::UIManager::Instance().GetView("BrokenNetwork")->phase() == Mox::BaseUI::Phase::Opened; });
  auto* quit = View("BrokenNetwork/Panel/BtnClose")->GetComponent<Mox::ButtonAnimated>();
  ASSERT_TRUE(quit);
  // Checked before the tap, so that the quit seen afterwards can be put down to the button.
  EXPECT_FALSE(app.QuitRequested());
  ASSERT_TRUE(quit->Tap());
  // Allows up to a second of frames for the tap to lead to the quit request.
  RunUntil([this] { return app.QuitRequested(); }, 1);
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.ExitCode(), 0);
}

TEST_F(LaunchTest, TwoFailuresThenSuccessLoadsEverythingAndAsksForTheMainView) {
  plan = {false, false, true};
  // Capturing starts before the scene is built so that no launch message is missed.
  engine::LogCapture log;
  ASSERT_TRUE(BuildFirstScene({}));
  // This log line serves as the end of the launch; the longer limit leaves room for the retries
  // and the loading.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("opening MainView"); }, 60));
  ASSERT_EQ(loginTimes.size(), 3u);
  EXPECT_NEAR(loginTimes[2] - loginTimes[0], 4, 0.05) << "the third attempt comes 4 s after the first";
  // Two failures stay below the three that open the broken-network view.
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("BrokenNetwork"));
  EXPECT_TRUE(Mox::UIManager::Instance().GetLayer(Mox::LayerType::ViewEffect)->Owner()->GetComponent<FlyItem>())
      << "the reward flights live on the effect layer";
  // The logo played its intro and went on to its idle loop; the listener is gone.
  auto* logo = View("LoadingView/Logo")->GetComponent<engine::Armature>();
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->LastAnimationName(), "idle");
  EXPECT_FALSE(Loading()->HasAnimationListener());
  // Progress reached the end and the bar shows it.
  EXPECT_TRUE(View("LoadingView/LoadBar")->ActiveSelf());
  EXPECT_EQ(View("LoadingView/LoadBar/LblProgress")->GetComponent<engine::Label>()->GetText(), "100.00%");
  EXPECT_FLOAT_EQ(View("LoadingView/LoadBar/Bar/Fill")->GetComponent<engine::Image>()->GetFillAmount(), 1);
  // Tables, then controllers in their order, then the one-time event.
  EXPECT_TRUE(ConfigManager::Instance().IsInitialized());
  // The count is asserted first, so index 6 below is known to be the last controller.
  ASSERT_EQ(Mox::Ctrls::Count(), 7);
  EXPECT_EQ(Mox::Ctrls::NameAt(0), "SettingsCtrl");
  EXPECT_EQ(Mox::Ctrls::NameAt(1), "AdCtrl");
  EXPECT_EQ(Mox::Ctrls::NameAt(6), "UserCtrl");
  EXPECT_EQ(log.Count("gamestyle ,属性:{\"gamestyle\":false}"), 1);
  EXPECT_TRUE(Mox::Ctrls::Get<UserCtrl>()->model().data->isTrackOrganic);
  // The flag must reach the store and not just the model, since a later launch relies on the
  // stored record to keep the event from being sent again.
  const auto stored = nlohmann::ordered_json::parse(engine::Preferences::GetString("UserModel", "{}"));
  EXPECT_EQ(stored.value("isTrackOrganic", false), true) << stored.dump();
}

TEST_F(LaunchTest, TheStoredComfortSettingsApplyFromTheLoadingViewOnAndABadRecordIsLeftToTheController) {
  struct Case {
    const char* stored;
    bool large, reduced;
  };
  // Each field is judged by itself: in the second record the text size has the wrong type and
  // stays at 1, yet reduced motion still applies. A size of 9 or text that isn't JSON leaves the
  // defaults.
  for (const Case& c : {Case{R"({"textSize":1,"reducedMotion":true,"clearMarks":false})", true, true},
                        Case{R"({"textSize":"big","reducedMotion":true})", false, true},
                        Case{R"({"textSize":9})", false, false}, Case{"not json", false, false}}) {
    SCOPED_TRACE(c.stored);
    // Stored before the scene is built, because the settings are applied as early as the loading
    // view.
    engine::Preferences::SetString("SettingsModel", c.stored);
    ASSERT_TRUE(BuildFirstScene({}));
    ASSERT_TRUE(RunUntil([this] { return Loading() != nullptr; }, 10));
    EXPECT_EQ(engine::TextSize::Scale(), c.large ? 1.25f : 1.0f);
    EXPECT_EQ(engine::Motion::Reduced(), c.reduced);
    // Compares the raw text, so even a bad record must still be there character for character.
    EXPECT_EQ(engine::Preferences::GetString("SettingsModel"), c.stored) << "nothing written before the controllers";
    // The cases share one test, so each is followed by a manual reset that brings a new store and
    // clears the applied settings. The last SetUp is matched by the framework's own TearDown. The
    // application object itself is kept throughout.
    TearDown();
    SetUp();
  }
}

TEST_F(LaunchTest, GamestyleIsNotReportedAgainOnceTracked) {
  // Stands for a player whose earlier launch has already sent the event.
  engine::Preferences::SetString("UserModel", R"({"ticket": 5, "isTrackOrganic": true})");
  plan = {true};
  engine::LogCapture log;
  ASSERT_TRUE(BuildFirstScene({}));
  ASSERT_TRUE(RunUntil([&] { return log.Contains("opening MainView"); }, 60));
  EXPECT_EQ(loginTimes.size(), 1u);
  // The pattern stops before the value, so an event reporting either true or false would be
  // counted.
  EXPECT_EQ(log.Count("gamestyle ,属性"), 0);
}

TEST_F(LaunchTest, ProgressTextHasTwoDecimalsAndAPercentSign) {
  struct Case {
    float progress;
    const char* text;
  };
  // 1/35 is 0.02857, or 2.857 percent, which shows that the text is rounded and not cut off:
  // 2.86%, not 2.85%.
  for (Case c : {Case{1.0f / 35, "2.86%"}, Case{1, "100.00%"}, Case{0, "0.00%"}, Case{0.5f, "50.00%"}})
    EXPECT_EQ(LoadingView::FormatProgress(c.progress), c.text) << c.progress;
}
