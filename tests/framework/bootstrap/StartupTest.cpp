// The framework start on a stepped clock: the root's name, the settings, the service objects,
// the plugged-in steps in stage order, completion once, and a start that stops on a failure.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/bootstrap/Startup.h"
#include "framework/scheduler/ScheduleManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Mox::BaseConfig;
using Mox::Startup;
using Mox::StartupStage;

namespace {

// Runs Startup in an application whose clock moves only with Step, so the number of frames decides
// how far a start has come. Tests add their steps and listeners right after MakeRoot, before the
// first frame, then step and look at completion, failure, the built objects and the log. Settings
// come from the current asset root unless UseResources puts a temporary folder in its place. The
// BaseConfig tests at the end need no application and turn JSON into settings directly.
class StartupTest : public ::testing::Test {
 protected:
  // The asset root is shared by the whole process, so it is remembered here and put back in
  // TearDown.
  void SetUp() override { previousRoot_ = engine::Assets::Root(); }
  void TearDown() override {
    engine::Assets::SetRoot(previousRoot_);
    // The path stays empty in tests that never call UseResources, and then there is nothing to
    // delete.
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
  }
  Startup* MakeRoot(const char* name = "Root") {
    root = engine::SceneObject::Create(name);
    return root->AddComponent<Startup>();
  }
  void Frames(int n) {
    // Sixty frames make one second of simulated time.
    for (int i = 0; i < n; ++i) app.Step(1.0 / 60.0);
  }
  // A resources folder of its own holding only Config/BaseConfig.json with `text` (none: empty).
  void UseResources(const char* text) {
    // Overwrites the path of an earlier call, and TearDown removes only the last folder. A test
    // that calls this repeatedly has to tear down in between.
    tempDir_ = testsupport::MakeTempDir("startup-test");
    std::filesystem::create_directories(tempDir_ / "Config");
    if (text) std::ofstream(tempDir_ / "Config" / "BaseConfig.json") << text;
    engine::Assets::SetRoot(tempDir_);
  }

  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  engine::SceneObject* root = nullptr;

 private:
  std::filesystem::path previousRoot_;
  std::filesystem::path tempDir_;
};

}  // namespace

TEST_F(StartupTest, RootIsNamedGameRoot) {
  MakeRoot("Main Scene Root");
  EXPECT_EQ(root->Name(), "GameRoot");
  // This object has the right name from the beginning and must keep it.
  engine::SceneObject* other = engine::SceneObject::Create("GameRoot");
  other->AddComponent<Startup>();
  EXPECT_EQ(other->Name(), "GameRoot");
}

TEST_F(StartupTest, StartLoadsTheShippedSettingsBuildsTheServicesAndCompletesOnce) {
  Startup* startup = MakeRoot();
  int completions = 0;
  startup->Listen(startup->completed, [&] { ++completions; });
  Frames(1);
  EXPECT_EQ(BaseConfig::Instance(), nullptr) << "the settings load asynchronously";
  EXPECT_EQ(completions, 0);
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(startup->IsCompleted());
  ASSERT_NE(BaseConfig::Instance(), nullptr);
  // Both values differ from the defaults of 1280 x 720 and ConstantPixelSize, so they can only
  // have come from the settings file.
  EXPECT_EQ(BaseConfig::Instance()->designResolution, (engine::Vec2{720, 1280}));
  EXPECT_EQ(BaseConfig::Instance()->scaleMode, Mox::CanvasScaleMode::ScaleWithScreenSize);

  engine::SceneObject* schedule = engine::SceneObject::FindPath("GameRoot/Manager/Schedule");
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(schedule->GetComponent<Mox::ScheduleManager>(), Mox::ScheduleManager::instance());
  EXPECT_EQ(startup->AudioObject(), engine::SceneObject::FindPath("GameRoot/Manager/Audio"));
  EXPECT_EQ(startup->ManagerObject()->ChildCount(), 2);
  // Further frames show that completed is not raised a second time.
  Frames(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(StartupTest, StepsRunInStageOrderAfterTheServicesAndBeforeCompletion) {
  Startup* startup = MakeRoot();
  std::vector<std::string> order;
  // Makes a step that records its name, marked "(too early)" if the audio object or the schedule
  // manager does not exist yet, so a step run before the services spoils the comparison below. The
  // order list is captured by reference, but the text pointer by value, since the parameter is
  // gone when the step runs.
  auto note = [&](const char* what) {
    return [&order, what](Startup& s) {
      order.push_back(std::string(what) + (s.AudioObject() && Mox::ScheduleManager::instance() ? "" : " (too early)"));
    };
  };
  // The steps are added out of stage order on purpose. The two audio steps share a stage and are
  // expected in the order they were added.
  startup->AddInitAction(StartupStage::Views, "views", note("views"));
  startup->AddInitAction(StartupStage::Language, "language", note("language"));
  startup->AddInitAction(StartupStage::Audio, "audio", note("audio"));
  startup->AddInitAction(StartupStage::Sound, "sound", note("sound"));
  startup->AddInitAction(StartupStage::Audio, "audio 2", note("audio 2"));
  startup->Listen(startup->completed, [&] { order.push_back("completed"); });
  Frames(5);
  EXPECT_EQ(order, (std::vector<std::string>{"audio", "audio 2", "sound", "language", "views", "completed"}));
}

TEST_F(StartupTest, CompletionWaitsForAStepThatTakesTime) {
  Startup* startup = MakeRoot();
  startup->AddInitStep(StartupStage::Views, "slow views",
                       [](Startup&) -> engine::Routine { co_await engine::WaitSeconds(1.0); });
  // Thirty frames are 0.5 s, short of the one second wait. Forty more make about 1.17 s, which
  // leaves some ten frames for the parts of the start before this step.
  Frames(30);
  EXPECT_FALSE(startup->IsCompleted());
  Frames(40);
  EXPECT_TRUE(startup->IsCompleted());
}

TEST_F(StartupTest, FailingStepStopsTheStart) {
  Startup* startup = MakeRoot();
  bool later = false, completed = false;
  // Language comes before Views, so a failure here has to keep the views step from running.
  startup->AddInitAction(StartupStage::Language, "language",
                         [](Startup& s) { s.Fail("the language table is missing"); });
  startup->AddInitAction(StartupStage::Views, "views", [&](Startup&) { later = true; });
  startup->Listen(startup->completed, [&] { completed = true; });
  engine::LogCapture log;
  Frames(10);
  EXPECT_TRUE(startup->HasFailed());
  EXPECT_FALSE(later);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the language table is missing"));
}

TEST_F(StartupTest, MissingOrMalformedSettingsStopTheStart) {
  // The three cases are no file at all, valid JSON that is not an object, and text that does not
  // parse.
  for (const char* text : {static_cast<const char*>(nullptr), "[1, 2]", "{ not json"}) {
    SCOPED_TRACE(text ? text : "(no file)");
    UseResources(text);
    Startup* startup = MakeRoot();
    bool completed = false;
    startup->Listen(startup->completed, [&] { completed = true; });
    // A new capture in each round, so an error logged for an earlier case cannot satisfy the
    // check.
    engine::LogCapture log;
    Frames(10);
    EXPECT_TRUE(startup->HasFailed());
    EXPECT_FALSE(completed);
    EXPECT_EQ(BaseConfig::Instance(), nullptr);
    EXPECT_EQ(startup->ManagerObject(), nullptr) << "nothing is built without the settings";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/BaseConfig"));
    root->Destroy();
    Frames(1);
    // Called by hand to restore the asset root and delete this round's folder before the next one
    // is made. The test framework calls it once more at the end, when removing the missing folder
    // does nothing.
    TearDown();
  }
}

// ---------------------------------------------------------------------------------------------
// The settings asset
// ---------------------------------------------------------------------------------------------
TEST(BaseConfigTest, EmptyAssetCarriesTheDefaults) {
  auto config = BaseConfig::FromJson(Mox::Json::object());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->designResolution, (engine::Vec2{1280, 720}));
  EXPECT_EQ(config->scaleMode, Mox::CanvasScaleMode::ConstantPixelSize);
  EXPECT_FLOAT_EQ(config->match, 1.0f);
  EXPECT_EQ(config->maskColor, (engine::Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(config->language, Mox::LanguageType::English);
  EXPECT_TRUE(config->isBuiltinAudioListener);
  // An array yields no settings at all, while an empty object yields the defaults.
  EXPECT_FALSE(BaseConfig::FromJson(Mox::Json::array()));
}

TEST(BaseConfigTest, MembersAreReadAndUnusableOnesKeepTheirDefaults) {
  auto config = BaseConfig::FromJson(
      Mox::ParseJson(R"({"designResolution":[1080,1920],"scaleMode":2,"match":0.5,"maskColor":[0.1,0.2,0.3,0.4],)"
                     R"("language":"Thai","isBuiltinAudioListener":false})"));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->designResolution, (engine::Vec2{1080, 1920}));
  EXPECT_EQ(config->scaleMode, Mox::CanvasScaleMode::ConstantPhysicalSize);
  EXPECT_FLOAT_EQ(config->match, 0.5f);
  EXPECT_EQ(config->language, Mox::LanguageType::Thai);
  EXPECT_FALSE(config->isBuiltinAudioListener);
  // Writing, parsing and writing again must give the same JSON, which also covers the mask colour
  // that is not checked by itself above.
  EXPECT_EQ(BaseConfig::FromJson(Mox::ParseJson(config->ToJson().dump()))->ToJson(), config->ToJson());

  engine::LogCapture log;
  // Each member is unusable in its own way: a zero width, an unknown mode number, text for a
  // number, an alpha of 2, an unknown language and text for a boolean. None of them makes the
  // whole load fail.
  auto bad = BaseConfig::FromJson(
      Mox::ParseJson(R"({"designResolution":[0,720],"scaleMode":7,"match":"half","maskColor":[0,0,0,2],)"
                     R"("language":"Klingon","isBuiltinAudioListener":"yes"})"));
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->ToJson(), BaseConfig{}.ToJson());
  for (const char* member :
       {"designResolution", "scaleMode", "match", "maskColor", "language", "isBuiltinAudioListener"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, member)) << member;
  // The language may also be given as a number; 36 reads as the same value as the name "Thai".
  EXPECT_EQ(BaseConfig::FromJson(Mox::ParseJson(R"({"language":36})"))->language, Mox::LanguageType::Thai);
}
