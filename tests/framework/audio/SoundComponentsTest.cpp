// The components that connect views to the sound facade (ButtonSounds, PlaySounds), and the
// start-up steps that put the listener and the player on "Audio" and read the switches.
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSetup.h"
#include "framework/audio/AudioSetup.h"
#include "framework/audio/ButtonSounds.h"
#include "framework/audio/PlaySounds.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/bootstrap/Startup.h"
#include "tests/framework/audio/AudioFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Mox::ButtonSounds;
using Mox::SoundManager;

namespace {

// Builds buttons and views on real scene objects and checks the outcome in the play records of the
// headless backend, looked up by path. The first three tests make the player and initialize the
// switches themselves, then press or play with sound on and off. The last one lets Startup do that
// work through the audio steps, with settings written into the fixture's resources folder.
class SoundComponentsTest : public audiotest::AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    engine::RegisterUiComponents();
    Mox::RegisterSoundComponents();
  }
  void TearDown() override { AudioFixture::TearDown(); }
  // A button with ButtonSounds built from a template (soundPath none: the default).
  engine::SceneObject* MakeButton(const char* soundPath) {
    // The properties start empty, so a null soundPath leaves the member out and the component
    // keeps its default. An empty string is written as such and is a case of its own.
    auto node = nlohmann::ordered_json::parse(R"({ "name": "Btn", "components": [ { "type": "Button" },
                                                   { "type": "ButtonSounds", "properties": {} } ] })");
    if (soundPath) node["components"][1]["properties"]["soundPath"] = soundPath;
    return engine::Templates::Instantiate(node);
  }
};

}  // namespace

TEST_F(SoundComponentsTest, AButtonPlaysItsClickSoundThroughTheSoundSwitch) {
  MakePlayer();
  Sound();
  engine::SceneObject* plain = MakeButton(nullptr);
  engine::SceneObject* bingo = MakeButton("Audio/Sound/Bingo");
  ASSERT_TRUE(plain && bingo);
  EXPECT_EQ(plain->GetComponent<ButtonSounds>()->soundPath, "Audio/Sound/click");
  plain->GetComponent<engine::Button>()->Press();
  bingo->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(Plays("Audio/Sound/click").size(), 1u);
  EXPECT_EQ(Plays("Audio/Sound/Bingo").size(), 1u);

  SoundManager::Instance().SetEnableSound(false);
  plain->GetComponent<engine::Button>()->Press();
  // Still one: the press with the switch off left no record.
  EXPECT_EQ(Plays("Audio/Sound/click").size(), 1u);
}

TEST_F(SoundComponentsTest, AnEmptySoundPathAddsNoListenerAndARemovedOneLeavesTheButton) {
  MakePlayer();
  Sound();
  engine::SceneObject* silent = MakeButton("");
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(silent->GetComponent<engine::Button>()->onClick.ListenerCount(), 0);
  EXPECT_FALSE(silent->GetComponent<ButtonSounds>()->Listening());

  engine::SceneObject* button = MakeButton(nullptr);
  EXPECT_EQ(button->GetComponent<engine::Button>()->onClick.ListenerCount(), 1);
  engine::Component::Destroy(button->GetComponent<ButtonSounds>());
  // The component is destroyed first and a frame is run before the count is checked, so the test
  // does not demand that the listener is gone at once.
  Frames(1);
  EXPECT_EQ(button->GetComponent<engine::Button>()->onClick.ListenerCount(), 0);
  button->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(Plays("Audio/Sound/click").empty());

  // The capture is opened before the component is added, and no frame runs before the check, so
  // the warning has to come out of AddComponent itself.
  engine::LogCapture log;
  engine::SceneObject::Create("NoButton")->AddComponent<ButtonSounds>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no button"));
}

TEST_F(SoundComponentsTest, PlaySoundsPlaysByPathWhileSoundIsOn) {
  MakePlayer();
  Sound();
  auto* sounds = engine::SceneObject::Create("View")->AddComponent<Mox::PlaySounds>();
  sounds->Play("Audio/Sound/add");
  SoundManager::Instance().SetEnableSound(false);
  sounds->Play("Audio/Sound/add");
  EXPECT_EQ(Plays("Audio/Sound/add").size(), 1u);
}

TEST_F(SoundComponentsTest, StartPutsTheListenerWhenAskedAndThePlayerOnAudioThenReadsTheSwitches) {
  for (bool listener : {true, false}) {
    SCOPED_TRACE(listener ? "with listener" : "without listener");
    std::filesystem::create_directories(Dir() / "Config");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // start reads it. The folder is made first because a stream creates none.
    std::ofstream(Dir() / "Config" / "BaseConfig.json")
        << (listener ? R"({"isBuiltinAudioListener": true})" : R"({"isBuiltinAudioListener": false})");
    engine::Preferences::SetInt(SoundManager::MUSIC_KEY, 0);
    // Without the drop, the second round could find the first round's instance with music already
    // off, and the last check would say nothing about this start.
    engine::Services::Current().Drop<SoundManager>();

    engine::SceneObject* root = engine::SceneObject::Create("Root");
    auto* startup = root->AddComponent<Mox::Startup>();
    Mox::AddAudioStartupSteps(*startup);
    Frames(5);
    ASSERT_TRUE(startup->IsCompleted());
    engine::SceneObject* audio = engine::SceneObject::FindPath("GameRoot/Manager/Audio");
    ASSERT_NE(audio, nullptr);
    // With the listener there are two components, the listener at 0 and the player at 1; without
    // it the player stands alone at 0.
    ASSERT_EQ(audio->ComponentCount(), listener ? 2 : 1);
    if (listener) {
      EXPECT_NE(dynamic_cast<engine::AudioListener*>(audio->ComponentAt(0)), nullptr);
    }
    EXPECT_EQ(audio->ComponentAt(listener ? 1 : 0), Mox::AudioManager::Instance());
    EXPECT_NE(audio->Find("BgmAudio"), nullptr);
    EXPECT_FALSE(SoundManager::Instance().EnableMusic()) << "the switches were read at start";

    // The next round looks up the same GameRoot path, so this tree has to be gone before another
    // root is made.
    root->Destroy();
    Frames(1);
  }
}
