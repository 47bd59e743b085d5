// The SDL2_mixer backend on SDL's dummy audio driver (which mixes in real time into
// nothing): WAV and Ogg clips decode with their lengths, voices play, pause, resume, change
// volume and stop on their own mixer channels; bad clips are refused with a log line; and
// without any device the game runs silent, saying so once.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 16-bit mono PCM WAV tone.
void WriteWav(const fs::path& file, double seconds, int rate = 22050) {
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  const uint32_t dataBytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.12))));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ =
        fs::temp_directory_path() / ("bingo-sdl-audio-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir_ / "Audio");
    // Long enough that the dummy device, which plays in real time, is still playing it.
    WriteWav(dir_ / "Audio" / "long.wav", 6.0);
    fs::copy_file(fs::path(BINGO_SOURCE_DIR) / "tests/engine/sdl/data/tone.ogg", dir_ / "Audio" / "tone.ogg");
    std::ofstream(dir_ / "Audio" / "junk.wav") << "RIFF nonsense, not a sound";
    previousRoot_ = Assets::Root();
    Assets::SetRoot(dir_);
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

  fs::path dir_, previousRoot_;
};

}  // namespace

TEST_F(SdlAudioTest, ClipsDecodeWithTheirLengths) {
  UseDriver("dummy");
  LogCapture log;
  SdlAudioBackend audio;
  ASSERT_TRUE(audio.Audible());
  EXPECT_EQ(log.Count("the audio driver is 'dummy'; the game runs silent"), 1);
  const AudioClipPtr wav = audio.LoadClip("Audio/long");
  const AudioClipPtr ogg = audio.LoadClip("Audio/tone");
  ASSERT_TRUE(wav && ogg);
  EXPECT_NEAR(wav->Length(), 6.0, 1e-3);
  EXPECT_NEAR(ogg->Length(), 0.3, 0.01);
  EXPECT_NE(wav->BackendData(), nullptr) << "decoded samples live in the clip";
  EXPECT_NE(ogg->BackendData(), nullptr);
  EXPECT_EQ(audio.LoadClip("Audio/junk"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot decode the audio clip"));
  EXPECT_EQ(audio.LoadClip("Audio/none"), nullptr);
  EXPECT_TRUE(log.Contains("no audio clip at 'Audio/none'"));
  EXPECT_EQ(audio.LoadClip("../Audio/long"), nullptr);
}

TEST_F(SdlAudioTest, VoicesPlayPauseResumeChangeVolumeAndStop) {
  UseDriver("dummy");
  SdlAudioBackend audio;
  ASSERT_TRUE(audio.Audible());
  const AudioClipPtr clip = audio.LoadClip("Audio/long");
  ASSERT_TRUE(clip);
  VoiceSettings settings;
  settings.volume = 0.5f;
  audio.Start(1, clip, settings, 0);
  EXPECT_TRUE(audio.VoicePlaying(1));
  EXPECT_EQ(audio.VoiceMixerVolume(1), 64);
  audio.SetMasterVolume(0.5f);
  EXPECT_EQ(audio.VoiceMixerVolume(1), 32) << "the listener's volume scales every voice";
  settings.mute = true;
  audio.Update(1, settings);
  EXPECT_EQ(audio.VoiceMixerVolume(1), 0);
  EXPECT_TRUE(audio.VoicePlaying(1)) << "muted voices keep playing";
  audio.Pause(1);
  EXPECT_TRUE(audio.VoicePaused(1));
  audio.Resume(1);
  EXPECT_FALSE(audio.VoicePaused(1));
  EXPECT_TRUE(audio.VoicePlaying(1));
  audio.Stop(1, StopReason::Stopped);
  EXPECT_FALSE(audio.VoicePlaying(1));
  EXPECT_EQ(audio.ActiveVoices(), 0);
  audio.Stop(1, StopReason::Stopped);  // twice: nothing happens
  audio.Pause(99);                     // unknown voices: nothing happens
}

TEST_F(SdlAudioTest, OffsetsLoopsAndManyVoices) {
  UseDriver("dummy");
  SdlAudioBackend audio;
  const AudioClipPtr clip = audio.LoadClip("Audio/long");
  ASSERT_TRUE(clip);
  VoiceSettings once;
  audio.Start(1, clip, once, 2.0);
  EXPECT_TRUE(audio.VoicePlaying(1)) << "started part way";
  audio.Start(2, clip, once, 7.0);
  EXPECT_FALSE(audio.VoicePlaying(2)) << "past the end of a clip that does not loop: nothing to play";
  VoiceSettings loop;
  loop.loop = true;
  audio.Start(3, clip, loop, 7.0);
  EXPECT_TRUE(audio.VoicePlaying(3)) << "a loop goes round";
  audio.Seek(1, 1.0);
  EXPECT_TRUE(audio.VoicePlaying(1));
  // More voices than the mixer's first channels: it makes more, every voice keeps its own.
  for (VoiceId v = 10; v < 40; ++v) audio.Start(v, clip, once, 0);
  for (VoiceId v = 10; v < 40; ++v) EXPECT_TRUE(audio.VoicePlaying(v)) << v;
  EXPECT_TRUE(audio.VoicePlaying(1));
  audio.Stop(20, StopReason::Stopped);
  EXPECT_FALSE(audio.VoicePlaying(20));
  EXPECT_TRUE(audio.VoicePlaying(21)) << "stopping one voice leaves its neighbours";
  audio.Frame();
}

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsSilent) {
  // No driver that works, and the dummy driver left unopened (offscreen runs): silent, with
  // lengths from the files' headers and nothing decoded.
  struct Case {
    const char* driver;
    bool openDummy;
  };
  for (const Case& c : {Case{"no-such-driver", true}, Case{"dummy", false}}) {
    SCOPED_TRACE(c.driver);
    UseDriver(c.driver);
    LogCapture log;
    SdlAudioBackend audio(c.openDummy);
    EXPECT_FALSE(audio.Audible());
    EXPECT_EQ(log.Count("the game runs silent"), 1);
    for (const LogRecord& r : log.Records()) EXPECT_LT(r.level, LogLevel::Warning) << r.text;
    const AudioClipPtr clip = audio.LoadClip("Audio/tone");
    ASSERT_TRUE(clip) << "clips still load, with their lengths, so that timing holds";
    EXPECT_NEAR(clip->Length(), 0.3, 0.01);
    EXPECT_NEAR(audio.LoadClip("Audio/long")->Length(), 6.0, 1e-3);
    EXPECT_EQ(clip->BackendData(), nullptr) << "nothing decoded";
    audio.Start(1, clip, {}, 0);
    audio.Pause(1);
    audio.Resume(1);
    audio.Seek(1, 0.1);
    audio.SetMasterVolume(0.2f);
    audio.Frame();
    EXPECT_FALSE(audio.VoicePlaying(1));
    audio.Stop(1, StopReason::Stopped);
    EXPECT_EQ(log.Count("the game runs silent"), 1) << "said once";
  }
}

// A silent backend does not shut SDL's audio down when it goes (that would wait for the
// driver's device watcher at quit): the process keeps one reference, never more, and it never
// decides the driver of a backend made later with another one asked for.
TEST_F(SdlAudioTest, SilentBackendsKeepAudioUpOnceAndNeverChooseTheNextDriver) {
  UseDriver("dummy");
  for (int i = 0; i < 3; ++i) {
    SdlAudioBackend silent(false);
    EXPECT_FALSE(silent.Audible());
  }
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "kept up for the process";
  UseDriver("no-such-driver");
  {
    SdlAudioBackend audio(true);
    EXPECT_FALSE(audio.Audible()) << "not the dummy driver the kept subsystem runs";
  }
  UseDriver("dummy");
  {
    SdlAudioBackend audible(true);
    EXPECT_TRUE(audible.Audible());
  }
  { SdlAudioBackend silent(false); }
  ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "one reference kept, not one per backend";
}

TEST_F(SdlAudioTest, AudioSourcesPlayThroughTheMixer) {
  UseDriver("dummy");
  Application app{std::make_unique<SteppedClockSource>()};
  SdlAudioBackend::Install(app);
  auto* mixer = dynamic_cast<SdlAudioBackend*>(&app.Service<AudioSystem>().Backend());
  ASSERT_NE(mixer, nullptr);
  auto* source = SceneObject::Create("Music")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Load("Audio/long"));
  source->SetLoop(true);
  source->SetVolume(0.25f);
  source->Play();
  app.Step(1.0 / 60);
  const VoiceId voice = source->Voice();
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(mixer->VoicePlaying(voice));
  EXPECT_EQ(mixer->VoiceMixerVolume(voice), 32);
  source->Pause();
  EXPECT_TRUE(mixer->VoicePaused(voice));
  source->UnPause();
  source->Stop();
  EXPECT_FALSE(mixer->VoicePlaying(voice));
}

TEST_F(SdlAudioTest, ALoopStartedPartWayGoesOnWithTheWholeClip) {
  UseDriver("dummy");
  SdlAudioBackend audio;
  const AudioClipPtr clip = audio.LoadClip("Audio/long");
  ASSERT_TRUE(clip);
  VoiceSettings loop;
  loop.loop = true;
  audio.Start(1, clip, loop, 2.0);  // the tail first, then the whole clip round and round
  audio.Start(2, clip, {}, 2.0);    // plays its tail once
  VoiceSettings later;
  audio.Start(3, clip, later, 0);
  later.loop = true;
  audio.Update(3, later);  // switched to looping while playing
  ASSERT_TRUE(audio.VoicePlaying(1) && audio.VoicePlaying(2) && audio.VoicePlaying(3));
  Mix_HaltChannel(-1);  // as if every tail had played out
  audio.Frame();
  EXPECT_TRUE(audio.VoicePlaying(1)) << "the loop goes on";
  EXPECT_FALSE(audio.VoicePlaying(2)) << "a clip that does not loop stays over";
  EXPECT_TRUE(audio.VoicePlaying(3));
  audio.Pause(1);
  Mix_HaltChannel(-1);
  audio.Frame();
  EXPECT_FALSE(audio.VoicePlaying(1)) << "a paused loop waits for its resume";
}
