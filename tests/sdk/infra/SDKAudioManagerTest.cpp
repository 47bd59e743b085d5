// SDK sounds: clips from the resource rows, source reuse after the clip's length, SoundStop
// and SoundClear, on the headless audio backend and a stepped clock.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/SDKAudioManager.h"
#include "sdk/infra/SDKResources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Mox::SDK;
namespace fs = std::filesystem;

namespace {

// A silent 16-bit mono PCM file of the given length.
void WriteWav(const fs::path& file, double seconds) {
  const uint32_t rate = 8000;
  // Whole samples are counted first and then doubled for 16 bits, so the size is always even. 0.3
  // s gives 2400 samples and 4800 bytes.
  const uint32_t dataSize = static_cast<uint32_t>(seconds * rate) * 2;
  std::ofstream out(file, std::ios::binary);
  // Writes the bytes in the host's order, which matches the little-endian WAV format only on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header. The 36 is 4 for WAVE, 24 for the format chunk
  // and 8 for the data header, so 4800 bytes of samples give 4836.
  u32(36 + dataSize);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second: 8000 samples of 2 bytes each.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataSize);
  const std::string silence(dataSize, '\0');
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SDKAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("sdk-audio");
    previousRoot_ = engine::Assets::Root();
    fs::create_directories(dir_ / "MoxSDK/Audio");
    // The two lengths matter to the timing below: click ends within a few steps, while guagua is
    // still playing when a test stops or clears it.
    WriteWav(dir_ / "MoxSDK/Audio/click.wav", 0.3);
    WriteWav(dir_ / "MoxSDK/Audio/guagua.wav", 2.0);
    // Two rows are there to fail. "notasound" points at a good clip, so only its name can be the
    // reason it stays silent, and "win" points at a file that does not exist. The rows say ogg
    // although the files are wav, and click still loads.
    std::ofstream(dir_ / "SDKResources.json") << R"({
      "uiConfig": [],
      "audioConfig": [
        {"name": "click", "format": "ogg", "clip": "MoxSDK/Audio/click"},
        {"name": "guagua", "format": "ogg", "clip": "MoxSDK/Audio/guagua"},
        {"name": "notasound", "format": "ogg", "clip": "MoxSDK/Audio/click"},
        {"name": "win", "format": "ogg", "clip": "MoxSDK/Audio/missing"}
      ]
    })";
    engine::Assets::SetRoot(dir_);
    // The rows must come from the folder just set as root, so this follows SetRoot and precedes
    // the making of the player.
    SDKResources::Reload();
    engine::Preferences::Install(nullptr);
    SDKModelsSetup::Install();
    SDKStartup::CreateRoot(SDKStartupSettings{});
    audio = SDKAudioManager::Instance();
    ASSERT_NE(audio, nullptr) << "the SDK root makes the audio player on its \"Audio\" object";
    ASSERT_EQ(audio->Owner()->Name(), "Audio");
  }
  void TearDown() override {
    SDKResources::Reload();
    engine::Assets::SetRoot(previousRoot_);
    fs::remove_all(dir_);
  }
  engine::HeadlessAudioBackend& Backend() { return *engine::AudioSystem::Current()->Headless(); }
  int SourceObjects() const {
    std::vector<engine::AudioSource*> sources;
    audio->Owner()->GetComponentsInChildren<engine::AudioSource>(sources, true);
    int n = 0;
    // Destruction is deferred, so an object already marked for it can still be found and is left
    // out. Idle sources are counted as well as playing ones.
    for (auto* s : sources) n += !s->Owner()->IsDestroying();
    return n;
  }

  // A member, so it exists before SetUp builds the SDK root. Its stepped clock moves only through
  // RunFor and Step, which makes the release times exact.
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  SDKAudioManager* audio = nullptr;
  fs::path dir_, previousRoot_;
};

TEST_F(SDKAudioTest, OverlappingSoundsUseTwoSourcesAndTheLastReleasedIsReused) {
  audio->SoundPlay("click", 1, false);
  engine::AudioSource* first = audio->lastAudioSource();
  // The second click starts at 0.05 s, so the two end at 0.30 s and 0.35 s. The checks at 0.30 s
  // and 0.40 s therefore see one idle source and then two.
  app.RunFor(0.05, 0.05);
  audio->SoundPlay(SoundName::click);
  engine::AudioSource* second = audio->lastAudioSource();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "the first is still playing";
  EXPECT_EQ(SourceObjects(), 2);
  EXPECT_EQ(second->Owner()->Name(), "click");
  EXPECT_EQ(Backend().PlaysOf("MoxSDK/Audio/click").size(), 2u);
  app.RunFor(0.25, 0.05);
  EXPECT_EQ(audio->IdleCount(), 1) << "the first came back after its 0.3 s";
  app.RunFor(0.1, 0.05);
  EXPECT_EQ(audio->IdleCount(), 2);
  audio->SoundPlay("click");
  // The second source came back last and sits at the end of the list, so it is the first to be
  // reused.
  EXPECT_EQ(audio->lastAudioSource(), second) << "taken from the end of the idle list";
  EXPECT_EQ(SourceObjects(), 2) << "no third source";
  EXPECT_EQ(audio->IdleCount(), 1);
}

TEST_F(SDKAudioTest, SoundStopRemovesOnlyTheFirstSourceOfThatName) {
  audio->SoundPlay("guagua");
  engine::AudioSource* first = audio->lastAudioSource();
  audio->SoundPlay("guagua");
  engine::AudioSource* second = audio->lastAudioSource();
  // Handles, because the raw pointer to a removed source must not be used after the next step; a
  // handle tests false once its object is gone.
  engine::Handle<engine::AudioSource> h1 = first->GetHandleAs<engine::AudioSource>();
  engine::Handle<engine::AudioSource> h2 = second->GetHandleAs<engine::AudioSource>();
  audio->SoundStop("guagua");
  EXPECT_FALSE(first->IsPlaying()) << "stopped at once";
  EXPECT_TRUE(second->IsPlaying());
  // The sound stops at once, but the object goes only when a frame runs.
  app.Step(0.02);
  EXPECT_FALSE(h1);
  EXPECT_TRUE(h2);
  EXPECT_EQ(audio->PlayingCount(), 1);
  audio->SoundStop("jackpot");  // nothing carries that name
  EXPECT_TRUE(h2);
}

TEST_F(SDKAudioTest, StoppedSoundNeverReturnsToTheIdleList) {
  audio->SoundPlay("guagua");
  app.RunFor(0.5, 0.05);
  audio->SoundStop("guagua");
  // Carries the clock to 2.5 s, past the 2.0 s at which guagua would have been released. A timer
  // still alive would have put a removed source into the idle list.
  app.RunFor(2.0, 0.05);
  EXPECT_EQ(audio->IdleCount(), 0) << "its release timer went with it";
  EXPECT_EQ(SourceObjects(), 0);
  // A source already back in the idle list and then stopped is never handed out again.
  audio->SoundPlay("click");
  app.RunFor(0.4, 0.05);
  ASSERT_EQ(audio->IdleCount(), 1);
  // SoundStop finds a source by name even when it has finished and is idle. It has to leave the
  // list as well, or the next play would be given a destroyed source.
  audio->SoundStop("click");
  EXPECT_EQ(audio->IdleCount(), 0);
  audio->SoundPlay("click");
  app.Step(0.02);
  EXPECT_NE(audio->lastAudioSource(), nullptr);
  EXPECT_TRUE(audio->lastAudioSource()->IsPlaying());
}

TEST_F(SDKAudioTest, UnknownNamesAndMissingClipsPlayNothing) {
  audio->SoundPlay("notasound");
  audio->SoundPlay("bigwin");
  audio->SoundPlay("win");
  EXPECT_TRUE(Backend().Plays().empty());
  EXPECT_EQ(SourceObjects(), 0);
  // Shows that clips do load in this setup, so the silence above comes from the names and the
  // missing file.
  EXPECT_EQ(audio->GetAudioClip("click")->Length(), 0.3);
}

TEST_F(SDKAudioTest, SoundClearSparesTheLoopSound) {
  engine::SceneObject* loop = engine::SceneObject::Create(SDKAudioManager::LoopAudioPlayerName, audio->Owner());
  loop->AddComponent<engine::AudioSource>();
  audio->SoundPlay("click");
  audio->SoundPlay("guagua");
  // Puts the two sounds in different states: click is idle after 0.3 s while guagua still plays,
  // so SoundClear has both lists to empty.
  app.RunFor(0.4, 0.05);
  audio->SoundClear();
  app.Step(0.02);
  EXPECT_EQ(SourceObjects(), 1);
  EXPECT_NE(audio->Owner()->Find(SDKAudioManager::LoopAudioPlayerName), nullptr);
  EXPECT_EQ(audio->IdleCount(), 0);
  EXPECT_EQ(audio->PlayingCount(), 0);
  // Runs past the end of guagua's 2 s, when its release would have been due.
  app.RunFor(2.0, 0.05);
  EXPECT_EQ(audio->IdleCount(), 0) << "no release timer survived";
}

TEST_F(SDKAudioTest, ASecondPlayerRemovesItself) {
  engine::SceneObject* other = engine::SceneObject::Create("Audio2");
  other->AddComponent<SDKAudioManager>();
  // The refusal happens while the component is being added, and it takes the whole object, not
  // just the component. The first player stays the instance.
  EXPECT_TRUE(other->IsDestroying());
  EXPECT_EQ(SDKAudioManager::Instance(), audio);
}

TEST(SoundNameTest, NamesAndNumbers) {
  EXPECT_EQ(ToString(SoundName::slot_machine), "slot_machine");
  // Pins the number as well as the name, so inserting a sound ahead of this one would fail here.
  EXPECT_EQ(static_cast<int>(SoundName::appear), 15);
  EXPECT_EQ(ParseSoundName("BingoStar"), SoundName::BingoStar);
  EXPECT_EQ(ParseSoundName("bingostar"), std::nullopt) << "exact names only";
  // Every number from 0 to 15 must have a name of its own that parses back to it. An unknown name
  // gives nullopt, which equals no sound.
  for (int i = 0; i <= 15; ++i)
    EXPECT_EQ(ParseSoundName(ToString(static_cast<SoundName>(i))), static_cast<SoundName>(i));
}

}  // namespace
