// Audio sources on a stepped clock with the headless backend: clips by asset path, stop at
// the clip's length, loops that never finish, pause and resume, settings, and what the
// backend records. Also that another backend can be installed behind the same sources.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"

#include "AudioFixtures.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;
using namespace audiotest;

namespace {

// Plays sounds without a device and checks when sources start, pause and end. Setup writes small
// clips to a temporary folder and makes it the asset root; teardown puts back the old root and the
// time scale, which are static. A test makes a source, steps the clock, and compares the state of
// the source with the play records kept by the headless backend. The last test swaps in a backend
// that only logs its calls, to show what sources send to it.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Assets::Root();
    WriteFile(dir.Path() / "Audio/Sound/click.wav", audiotest::Wav(0.5));
    WriteFile(dir.Path() / "Audio/Music/bgm.ogg", OggVorbis(2.0));
    // Begins like a WAV file but stops before the header is complete, so the clip is found yet
    // cannot be read.
    WriteFile(dir.Path() / "Audio/Sound/broken.wav", Bytes{'R', 'I', 'F', 'F', 1, 2});
    Assets::SetRoot(dir.Path());
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    Assets::SetRoot(previousRoot_);
  }
  // Clip paths have no file extension. A clip that fails to load still gives a source, one with
  // nothing to play.
  AudioSource* Source(const char* clip, bool loop = false) {
    auto* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Load(clip));
    s->SetLoop(loop);
    return s;
  }
  // Usable only while the headless backend is installed; once another one is set, the pointer
  // behind it is null.
  HeadlessAudioBackend& Records() { return *app.Service<AudioSystem>().Headless(); }

  TempDir dir;
  std::filesystem::path previousRoot_;
  // Declared last, so it is destroyed first, before the temporary folder is removed.
  Application app{std::make_unique<SteppedClockSource>()};
};

// A backend that writes down the calls it gets, as a mixer would receive them.
class CallLog final : public AudioBackend {
 public:
  // The list is borrowed and must be alive whenever the backend is called.
  explicit CallLog(std::vector<std::string>* calls) : calls_(calls) {}
  std::string_view Name() const override { return "call log"; }
  AudioClipPtr LoadClip(std::string_view path) override {
    calls_->push_back("load " + std::string(path));
    // Any path yields a clip of one second and no file is read, so a test may name a clip that is
    // not on disk.
    return std::make_shared<AudioClip>(std::string(path), 1.0);
  }
  void Start(VoiceId v, const AudioClipPtr& c, const VoiceSettings& s, double) override {
    calls_->push_back(fmt::format("start {} {} vol={}", v, c->Name(), s.volume));
  }
  void Pause(VoiceId v) override { calls_->push_back(fmt::format("pause {}", v)); }
  void Resume(VoiceId v) override { calls_->push_back(fmt::format("resume {}", v)); }
  void Stop(VoiceId v, StopReason r) override {
    calls_->push_back(fmt::format("stop {} {}", v, r == StopReason::Ended ? "ended" : "stopped"));
  }
  void Update(VoiceId v, const VoiceSettings& s) override {
    calls_->push_back(fmt::format("update {} vol={}", v, s.volume));
  }
  void Seek(VoiceId v, double t) override { calls_->push_back(fmt::format("seek {} {}", v, t)); }
  void SetMasterVolume(float v) override { calls_->push_back(fmt::format("master {}", v)); }

 private:
  std::vector<std::string>* calls_;
};

}  // namespace

TEST_F(AudioTest, ClipsLoadByAssetPathAndAreCached) {
  AudioClipPtr click = AudioClip::Load("Audio/Sound/click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->Name(), "click");
  EXPECT_EQ(click->Path(), "Audio/Sound/click");
  EXPECT_DOUBLE_EQ(click->Length(), 0.5);
  // Compares the pointers: a second load must return the same clip object, not an equal one.
  EXPECT_EQ(AudioClip::Load("Audio/Sound/click"), click);
  AudioClipPtr bgm = AudioClip::Load("Audio/Music/bgm");
  ASSERT_TRUE(bgm);
  EXPECT_DOUBLE_EQ(bgm->Length(), 2.0);
}

TEST_F(AudioTest, MissingOrBadClipsGiveNothingAndSayWhy) {
  LogCapture log;
  // Find and Load differ in what they report: both give nothing for an absent clip, but only Load
  // logs it.
  EXPECT_FALSE(AudioClip::Find("Audio/Sound/nothing"));
  EXPECT_TRUE(log.Records().empty()) << "Find is quiet about absent clips";
  EXPECT_FALSE(AudioClip::Load("Audio/Sound/nothing"));
  EXPECT_TRUE(log.Contains("no audio clip at 'Audio/Sound/nothing'"));
  EXPECT_FALSE(AudioClip::Load("Audio/Sound/broken"));
  EXPECT_TRUE(log.Contains("cannot read the audio clip"));
  // A path that climbs out of the asset root is refused and never looked up.
  EXPECT_FALSE(AudioClip::Load("../outside"));
  EXPECT_TRUE(log.Contains("refused asset path"));
  AudioSource* s = Source("Audio/Sound/nothing");
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  // Playing without a clip must not reach the backend, so no record appears.
  EXPECT_EQ(Records().Plays().size(), 0u);
}

TEST_F(AudioTest, NonLoopingSourceStopsAtItsLength) {
  AudioSource* s = Source("Audio/Sound/click");
  s->SetVolume(0.8f);
  // Moves the clock off zero first, so that a start time of 0.1 can be told from a default value.
  app.Step(0.1);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  app.Step(0.25);
  EXPECT_NEAR(s->GetTime(), 0.25, 1e-9);
  EXPECT_TRUE(s->IsPlaying());
  // The source reports its end as a due time, so the step is 0.25 and not the limit of 10. The
  // clock lands on 0.1 + 0.5 = 0.6.
  app.StepToNextDue(0, 10);  // straight to the end
  EXPECT_NEAR(Time::unscaledTime(), 0.6, 1e-9);
  EXPECT_FALSE(s->IsPlaying());
  ASSERT_EQ(Records().Plays().size(), 1u);
  const AudioPlayRecord& r = Records().Plays().front();
  EXPECT_EQ(r.clip, "Audio/Sound/click");
  EXPECT_FLOAT_EQ(r.settings.volume, 0.8f);
  EXPECT_FALSE(r.settings.loop);
  EXPECT_NEAR(r.startTime, 0.1, 1e-9);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.stopReason, StopReason::Ended);
  EXPECT_NEAR(r.stopTime, 0.6, 1e-9);
  EXPECT_FALSE(app.Service<AudioSystem>().NextDue().has_value());
}

TEST_F(AudioTest, LoopingSourceNeverFinishes) {
  AudioSource* s = Source("Audio/Sound/click", true);
  s->Play();
  for (int i = 0; i < 37; ++i) app.Step(0.1);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->GetTime(), 0.2, 1e-6) << "3.7 s into a 0.5 s loop";
  EXPECT_FALSE(app.Service<AudioSystem>().NextDue().has_value()) << "a loop has no end to wait for";
  // The position is 0.2 in a clip of 0.5 s. Another 0.2 leaves it playing at 0.4, and the last 0.1
  // brings it to the end.
  s->SetLoop(false);  // the current cycle plays out
  app.Step(0.2);
  EXPECT_TRUE(s->IsPlaying());
  app.Step(0.1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, PauseKeepsThePlaceAndMovesTheEnd) {
  AudioSource* s = Source("Audio/Sound/click");
  s->Play();
  app.Step(0.2);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  app.Step(5);
  EXPECT_NEAR(s->GetTime(), 0.2, 1e-9);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  // The 5 s of pause do not count as play time: 0.2 + 0.25 is still short of 0.5. The final 0.05
  // ends the clip at 5.5 on the clock.
  app.Step(0.25);
  EXPECT_TRUE(s->IsPlaying());
  app.Step(0.05);
  EXPECT_FALSE(s->IsPlaying());
  const AudioPlayRecord& r = Records().Plays().front();
  EXPECT_EQ(r.pauses, 1);
  EXPECT_EQ(r.stopReason, StopReason::Ended);
  EXPECT_NEAR(r.stopTime, 5.5, 1e-9);
  s->UnPause();
  EXPECT_FALSE(s->IsPlaying()) << "an ended source does not resume";
}

TEST_F(AudioTest, PlayRestartsAndStopRewinds) {
  AudioSource* s = Source("Audio/Sound/click");
  s->Play();
  app.Step(0.3);
  // Playing again opens a new voice and closes the old record as stopped, not ended. At 0.6 s the
  // source still plays, while a continued first play would have ended at 0.5.
  s->Play();
  EXPECT_NEAR(s->GetTime(), 0, 1e-9);
  app.Step(0.3);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->GetTime(), 0);
  ASSERT_EQ(Records().Plays().size(), 2u);
  EXPECT_EQ(Records().Plays()[0].stopReason, StopReason::Stopped);
  EXPECT_NEAR(Records().Plays()[0].stopTime, 0.3, 1e-9);
  EXPECT_NE(Records().Plays()[0].voice, Records().Plays()[1].voice);
  EXPECT_EQ(Records().ActiveCount(), 0);
}

TEST_F(AudioTest, SoundIgnoresTheTimeScaleButNotSuspension) {
  AudioSource* s = Source("Audio/Sound/click");
  // With game time standing still, only unscaled time can bring the clip to its end.
  Time::SetTimeScale(0);
  s->Play();
  app.Step(0.5);
  EXPECT_FALSE(s->IsPlaying()) << "sound runs on unscaled time";
  Time::SetTimeScale(1);
  s->Play();
  app.SetSuspended(true);
  // Six times the clip's length passes while suspended, yet the full 0.5 s is still to be played
  // afterwards.
  app.Step(3);
  EXPECT_TRUE(s->IsPlaying()) << "a suspended application's sound waits";
  app.SetSuspended(false);
  app.Step(0.5);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, SettingsReachThePlayingVoice) {
  AudioSource* s = Source("Audio/Music/bgm", true);
  s->SetPriority(0);
  s->Play();
  // Volume and mute change after Play and the priority before it; the record of the running voice
  // must show them all.
  s->SetVolume(0.3f);
  s->SetMute(true);
  app.Step(1);
  EXPECT_TRUE(s->IsPlaying()) << "a muted source keeps playing";
  const AudioPlayRecord& r = Records().Plays().front();
  EXPECT_FLOAT_EQ(r.settings.volume, 0.3f);
  EXPECT_TRUE(r.settings.mute);
  EXPECT_EQ(r.settings.priority, 0);
  // A volume above the range is limited to 1.
  s->SetVolume(7);
  EXPECT_FLOAT_EQ(s->Volume(), 1);
  s->SetPitch(2);
  s->SetLoop(false);
  // One of the clip's two seconds is left, and at pitch 2 it takes 0.5 s. Looping has to be off,
  // or the source would start over at that point.
  app.Step(0.5);
  EXPECT_FALSE(s->IsPlaying()) << "double speed: the last second of the clip took half a second";
}

TEST_F(AudioTest, DisablingOrDestroyingStopsTheSource) {
  AudioSource* s = Source("Audio/Music/bgm", true);
  s->Play();
  s->Owner()->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(Records().Plays().back().stopped);
  // Created after the first stop, so it captures only what the refused Play logs.
  LogCapture log;
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(log.Contains("is disabled or inactive"));
  s->Owner()->SetActive(true);
  s->Play();
  s->Owner()->Destroy();
  // Destruction is carried out during a step, so the voice count is checked only after one.
  app.Step(0.1);
  EXPECT_EQ(Records().ActiveCount(), 0);
  app.Step(0.1);
}

TEST_F(AudioTest, PlayOnAwakeAndTemplateProperties) {
  const auto props = nlohmann::ordered_json::parse(
      R"({"clip": "Audio/Music/bgm", "volume": 0.6, "loop": true, "priority": 0, "playOnAwake": true})");
  SceneObject* o = SceneObject::Create("BgmAudio");
  // Kept inactive until the properties are read; activation then starts the sound without a call
  // to Play.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  PropertyReader reader(&props, "Audio.json:BgmAudio");
  s->ReadProperties(reader);
  EXPECT_TRUE(reader.Ok());
  // Each key in the template must have been read, so a misspelled or unsupported one would show up
  // here.
  EXPECT_TRUE(reader.Unused().empty());
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(Records().Plays().front().settings.volume, 0.6f);

  LogCapture log;
  const auto bad = nlohmann::ordered_json::parse(R"({"clip": "Audio/Music/none"})");
  PropertyReader badReader(&bad, "Audio.json:Other");
  SceneObject::Create("Other")->AddComponent<AudioSource>()->ReadProperties(badReader);
  ASSERT_FALSE(badReader.Ok());
  EXPECT_NE(badReader.Errors().front().find("no audio clip at 'Audio/Music/none'"), std::string::npos);
}

TEST_F(AudioTest, ClipsLoadAsynchronouslyOnALaterFrame) {
  auto request = app.Service<AudioSystem>().LoadClipAsync("Audio/Sound/click");
  auto missing = app.Service<AudioSystem>().LoadClipAsync("Audio/Sound/none");
  // Even a clip that is on disk is not ready in the frame that asked for it; the next step
  // finishes the request.
  EXPECT_FALSE(request->IsDone());
  app.Step(0.016);
  EXPECT_TRUE(request->IsDone());
  ASSERT_TRUE(request->Result());
  // The result wraps a clip pointer, hence the two dereferences.
  EXPECT_DOUBLE_EQ((*request->Result())->Length(), 0.5);
  // A failed load also counts as done, so callers must look at the result as well as the flag.
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Result());
}

TEST_F(AudioTest, ListenerSetsTheMasterVolumeAndWarnsAboutASecond) {
  LogCapture log;
  SceneObject::Create("Camera")->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::ActiveCount(), 1);
  // Set through a static call, the volume reaches the backend at once, with no step needed.
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Records().MasterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.5f);
  SceneObject* second = SceneObject::Create("Camera2");
  second->AddComponent<AudioListener>();
  EXPECT_TRUE(log.Contains("2 listeners are active"));
  // Deactivating the owner takes the listener out of the active count without destroying it.
  second->SetActive(false);
  EXPECT_EQ(AudioListener::ActiveCount(), 1);
}

TEST_F(AudioTest, AnotherBackendServesTheSameSources) {
  std::vector<std::string> calls;
  AudioSource* old = Source("Audio/Music/bgm", true);
  old->Play();
  // The old source's stop goes to the backend being replaced, so the new log has no entry for it.
  // Its first entry is the master volume, handed over on installation.
  app.Service<AudioSystem>().SetBackend(std::make_unique<CallLog>(&calls));
  EXPECT_FALSE(old->IsPlaying()) << "sources stop when the backend changes";
  EXPECT_EQ(app.Service<AudioSystem>().Headless(), nullptr);
  // No such file exists; the clip comes from the new backend, which shows that loading goes
  // through it too.
  AudioSource* s = Source("Audio/Sound/ding");
  s->Play();
  s->SetVolume(0.5f);
  s->Pause();
  s->UnPause();
  // Jumping to 0.25 in a clip of 1 s leaves 0.75, which the next step uses up exactly.
  s->SetTime(0.25);
  app.Step(0.75);
  // An extra step after the end must add no further call, such as a second stop.
  app.Step(0.1);
  // The voice is number 2 because the looping source took one before it, and changing the backend
  // does not restart the numbering.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"master 1", "load Audio/Sound/ding", "start 2 ding vol=1", "update 2 vol=0.5",
                                      "pause 2", "resume 2", "seek 2 0.25", "stop 2 ended"}));
}
