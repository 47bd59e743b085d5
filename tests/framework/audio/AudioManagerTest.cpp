// The audio player on the headless backend: its channel sources and their defaults, one player
// per run, the effect pool (growth, reuse, stops, clearing), channel settings and muting, the
// background and single channels, and positional sound with gradual pauses and dying targets.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/framework/audio/AudioFixture.h"

#include <gtest/gtest.h>

using Mox::AudioManager;

namespace {

// Drives the audio player through real scene objects and frames, then reads the outcome from the
// sources themselves and from the play records of the headless backend. A test calls MakePlayer
// first, because audioObject is null until then and both the tests and the counting helper walk
// its children. Clips and fades advance as Frames steps the clock, by 1/60 s a frame, so durations
// below are counted in frames. Destroyed objects and components are looked for only after one more
// frame, since removal isn't complete at the call.
class AudioManagerTest : public audiotest::AudioFixture {
 protected:
  static engine::AudioClipPtr Clip(const char* path) { return engine::AudioClip::Load(path); }
  // Walks the player's children by name, so it counts what is in the scene, not what the player
  // has on its list. Children being destroyed are skipped because they can still hang on the
  // parent until the frame ends. Needs MakePlayer to have run, and an AudioSource on each child
  // named "MultipleAudio".
  int PlayingPoolSources() const {
    int n = 0;
    for (int i = 0; i < audioObject->ChildCount(); ++i) {
      engine::SceneObject* child = audioObject->Child(i);
      if (child->Name() == "MultipleAudio" && !child->IsDestroying() &&
          child->GetComponent<engine::AudioSource>()->IsPlaying())
        ++n;
    }
    return n;
  }
};

}  // namespace

TEST_F(AudioManagerTest, MakesItsChannelSourcesAndStaysTheOnlyPlayer) {
  AudioManager* player = MakePlayer();
  EXPECT_EQ(AudioManager::Instance(), player);
  engine::SceneObject* bgm = audioObject->Find("BgmAudio");
  engine::SceneObject* single = audioObject->Find("SingleAudio");
  ASSERT_TRUE(bgm && single);
  EXPECT_EQ(player->BgmSource(), bgm->GetComponent<engine::AudioSource>());
  EXPECT_EQ(player->BgmSource()->Priority(), 0);
  EXPECT_FLOAT_EQ(player->BgmSource()->Volume(), 0.6f);
  EXPECT_EQ(player->SingleSource()->Priority(), 10);
  EXPECT_FLOAT_EQ(player->SingleSource()->Volume(), 1);
  EXPECT_FLOAT_EQ(player->BgmSource()->SpatialBlend(), 0);

  // The second player has to notice the first one at once, hence the child count is checked before
  // any frame. Its own removal is a deferred destroy, so that check comes after Frames(1).
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  other->AddComponent<AudioManager>();
  EXPECT_EQ(other->ChildCount(), 0) << "a later player makes no sources";
  Frames(1);
  EXPECT_EQ(other->GetComponent<AudioManager>(), nullptr) << "and removes itself";
  EXPECT_EQ(AudioManager::Instance(), player);

  // The static Instance must not outlive its object: once the destroy has gone through, callers
  // find null and not a stale pointer.
  audioObject->Destroy();
  Frames(1);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, TwentyEffectsInOneFrameMakeTwentySourcesThatLaterEffectsReuse) {
  AudioManager* player = MakePlayer();
  // No frame passes between the calls, so no click can end and free its source. Each of the 20
  // requests finds the pool busy and has to add a source.
  for (int i = 0; i < 20; ++i) player->PlayMultipleSound(Clip("Audio/Sound/click"), false, 1);
  EXPECT_EQ(player->MultipleSourceCount(), 20);
  EXPECT_EQ(PlayingPoolSources(), 20);
  engine::AudioSource* first = audioObject->Find("MultipleAudio")->GetComponent<engine::AudioSource>();
  EXPECT_EQ(first->Priority(), 20);
  EXPECT_FALSE(first->Loop());

  Frames(40);  // the 0.5 s clicks have ended
  EXPECT_EQ(PlayingPoolSources(), 0);
  // The pitch of 1.5 differs from the 1 of the clicks, which is how the reuse of `first` shows
  // below. Five of the 20 idle sources are taken and 15 stay idle.
  for (int i = 0; i < 5; ++i) player->PlayMultipleSound(Clip("Audio/Sound/add"), false, 1.5f);
  EXPECT_EQ(player->MultipleSourceCount(), 20) << "idle sources are reused";
  EXPECT_EQ(PlayingPoolSources(), 5);
  EXPECT_FLOAT_EQ(first->Pitch(), 1.5f) << "the first idle source is taken first";

  // The five new effects have had no frame to end in, so just the 15 idle sources go: 20 - 15 = 5.
  player->ClearIdleMultipleAudioSource();
  Frames(1);
  EXPECT_EQ(player->MultipleSourceCount(), 5);
  int children = 0;
  // Adds 1 for each child whose name matches. A source dropped from the player's list but left in
  // the scene would push this above 5.
  for (int i = 0; i < audioObject->ChildCount(); ++i) children += audioObject->Child(i)->Name() == "MultipleAudio";
  EXPECT_EQ(children, 5) << "idle sources are destroyed, not only forgotten";
}

TEST_F(AudioManagerTest, StoppingEffectsByClipOrAllLeavesTheOtherChannels) {
  AudioManager* player = MakePlayer();
  // Everything loops, so nothing can end by itself and each stop seen below comes from a call.
  // Bingo plays on the single channel and in the pool at once, which shows that stopping the pool
  // doesn't reach the same clip elsewhere.
  player->PlayBGM(Clip("Audio/Music/bgm"), true, 0.5f, 1);
  player->PlaySingleSound(Clip("Audio/Sound/Bingo"), true, 1);
  player->PlayMultipleSound(Clip("Audio/Sound/Bingo"), true, 1);
  player->PlayMultipleSound(Clip("Audio/Sound/add"), true, 1);
  player->PlayMultipleSound(Clip("Audio/Sound/add"), true, 1);
  // The clip is loaded anew for this call, so the match has to work across separate loads. Both
  // "add" sources stop and the looping Bingo stays: 3 - 2 = 1.
  player->StopMultipleSound(Clip("Audio/Sound/add"));
  EXPECT_EQ(PlayingPoolSources(), 1);
  player->StopAllMultipleSound();
  EXPECT_EQ(PlayingPoolSources(), 0);
  EXPECT_TRUE(player->BgmSource()->IsPlaying());
  EXPECT_TRUE(player->SingleSource()->IsPlaying());
  // The music and the single sound are still playing here, and DoDispose has to end both for the
  // count to reach 0.
  player->DoDispose();
  EXPECT_EQ(Records().ActiveCount(), 0);
}

TEST_F(AudioManagerTest, BackgroundAndSingleChannelsRestartPauseAndResume) {
  AudioManager* player = MakePlayer();
  player->PlayBGM(Clip("Audio/Music/bgm"), true, 0.4f, 1.25f);
  EXPECT_FLOAT_EQ(player->BgmSource()->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(player->BgmSource()->Pitch(), 1.25f);
  // One second of play moves the position away from 0; without it the check for a restart at 0
  // would prove nothing.
  Frames(60);
  player->PlayBGM(Clip("Audio/Music/bgm"), true, 0.4f, 1);
  // The backend keeps a record for each play, stopped ones included, so playing the same clip
  // twice gives two entries: [0] is the old play, [1] the restarted one.
  ASSERT_EQ(Plays("Audio/Music/bgm").size(), 2u);
  EXPECT_TRUE(Plays("Audio/Music/bgm")[0]->stopped) << "a new music stops the old one";
  EXPECT_NEAR(player->BgmSource()->GetTime(), 0, 1e-9);

  // Pause and resume are each called twice: the repeat must change nothing, so the record shows
  // one pause and not two.
  player->PauseBGM();
  player->PauseBGM();
  Frames(30);
  player->UnPauseBGM();
  player->UnPauseBGM();
  EXPECT_EQ(Plays("Audio/Music/bgm")[1]->pauses, 1);
  player->StopBGM();
  player->UnPauseBGM();
  EXPECT_FALSE(player->BgmSource()->IsPlaying()) << "a stopped music does not resume";

  // No frame passes before the click, so Bingo's 1 s can't be over. Its stop comes from the click
  // taking over the channel.
  player->PlaySingleSound(Clip("Audio/Sound/Bingo"), false, 1);
  player->PlaySingleSound(Clip("Audio/Sound/click"), false, 1);
  EXPECT_TRUE(Plays("Audio/Sound/Bingo")[0]->stopped);
  EXPECT_FLOAT_EQ(Plays("Audio/Sound/click")[0]->settings.volume, 1) << "the single channel keeps its volume";
  player->PauseSingleSound();
  player->UnPauseSingleSound(true);
  EXPECT_TRUE(player->SingleSource()->IsPlaying());
  player->StopSingleSound();
  EXPECT_FALSE(player->SingleSource()->IsPlaying());
}

TEST_F(AudioManagerTest, ChannelSettingsReachEverySourceOfTheChannelAndNewSourcesTakeThem) {
  AudioManager* player = MakePlayer();
  engine::SceneObject* speaker = engine::SceneObject::Create("Speaker");
  player->PlayMultipleSound(Clip("Audio/Sound/click"), true, 1);
  player->PlayWorldSound(speaker, Clip("Audio/Sound/add"), true, 1);

  // Set while the sources are already playing, so the checks show that the settings reach live
  // sources and not just later ones.
  player->SetMultipleVolume(0.3f);
  player->SetMultiplePriority(50);
  player->SetWorldPriority(70);
  player->SetWorldVolume(0.8f);
  player->SetBackgroundVolume(0.2f);
  player->SetSinglePriority(3);
  engine::AudioSource* pool = audioObject->Find("MultipleAudio")->GetComponent<engine::AudioSource>();
  EXPECT_FLOAT_EQ(pool->Volume(), 0.3f);
  EXPECT_EQ(pool->Priority(), 50);
  EXPECT_EQ(player->WorldSource(speaker)->Priority(), 70);
  EXPECT_FLOAT_EQ(player->WorldSource(speaker)->Volume(), 0.8f);
  EXPECT_FLOAT_EQ(player->BgmSource()->Volume(), 0.2f);
  EXPECT_EQ(player->SingleSource()->Priority(), 3);

  // The looping click still holds the first source, so Bingo needs a new one. The loop below then
  // checks the old source and the new one against the same 0.3 and 50.
  player->PlayMultipleSound(Clip("Audio/Sound/Bingo"), true, 1);  // a second pool source
  EXPECT_EQ(player->MultipleSourceCount(), 2);
  for (int i = 0; i < audioObject->ChildCount(); ++i) {
    if (audioObject->Child(i)->Name() != "MultipleAudio") continue;
    EXPECT_FLOAT_EQ(audioObject->Child(i)->GetComponent<engine::AudioSource>()->Volume(), 0.3f);
    EXPECT_EQ(audioObject->Child(i)->GetComponent<engine::AudioSource>()->Priority(), 50);
  }
  player->SetMultipleVolume(0.3f + 1e-7f);
  EXPECT_FLOAT_EQ(player->MultipleVolume(), 0.3f) << "a volume within tolerance is ignored";
}

TEST_F(AudioManagerTest, MuteReachesEverySourceAndLaterOnesWhileMusicAndSingleMuteAlone) {
  AudioManager* player = MakePlayer();
  engine::SceneObject* speaker = engine::SceneObject::Create("Speaker");
  // Looping keeps this source busy, so the effect requested under mute further down has to get a
  // source of its own.
  player->PlayMultipleSound(Clip("Audio/Sound/click"), true, 1);
  player->PlayWorldSound(speaker, Clip("Audio/Sound/add"), true, 1);
  player->SetMute(true);
  EXPECT_TRUE(player->BgmSource()->Mute());
  EXPECT_TRUE(player->SingleSource()->Mute());
  EXPECT_TRUE(player->WorldSource(speaker)->Mute());
  player->PlayMultipleSound(Clip("Audio/Sound/Bingo"), false, 1);
  EXPECT_TRUE(Plays("Audio/Sound/Bingo")[0]->settings.mute) << "a new pool source starts muted";
  // This target gets its source after SetMute(true), so the player has to apply the mute while
  // making it.
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  player->PlayWorldSound(other, Clip("Audio/Sound/add"), false, 1);
  EXPECT_TRUE(player->WorldSource(other)->Mute());

  // Lifts the general mute first, so that what stays muted below is due to the channel's own mute
  // alone.
  player->SetMute(false);
  player->MuteMusic(true);
  EXPECT_TRUE(player->BgmSource()->Mute());
  EXPECT_FALSE(player->SingleSource()->Mute());
  EXPECT_FALSE(player->WorldSource(speaker)->Mute());
  player->MuteSingle(true);
  EXPECT_TRUE(player->SingleSource()->Mute());
  // Mute reports the general switch. Muting music and single separately leaves it false, even with
  // both channels silent.
  EXPECT_FALSE(player->Mute());
}

TEST_F(AudioManagerTest, WorldSoundIsPositionalPausesGraduallyAndForgetsDeadTargets) {
  AudioManager* player = MakePlayer();
  engine::SceneObject* speaker = engine::SceneObject::Create("Speaker");
  player->PlayWorldSound(speaker, Clip("Audio/Sound/add"), true, 1);
  engine::AudioSource* source = player->WorldSource(speaker);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Owner(), speaker) << "the source sits on its target";
  EXPECT_EQ(source->Priority(), 30);
  EXPECT_FLOAT_EQ(source->SpatialBlend(), 1);
  // A second sound on the same target replaces the first on the same source, so the looping "add"
  // is stopped, not mixed with Bingo.
  player->PlayWorldSound(speaker, Clip("Audio/Sound/Bingo"), true, 1);
  EXPECT_EQ(player->WorldSource(speaker), source) << "one source per target";
  EXPECT_TRUE(Plays("Audio/Sound/add")[0]->stopped);

  player->PauseWorldSound(speaker, true);
  // 60 frames are 1 s, half of the 2 s fade. The wide bounds ask only that the volume is on its
  // way, without fixing the curve.
  Frames(60);
  EXPECT_GT(source->Volume(), 0.05f);
  EXPECT_LT(source->Volume(), 0.95f);
  // 60 + 70 = 130 frames, about 2.17 s, so the fade has ended with 10 frames to spare.
  Frames(70);
  EXPECT_FLOAT_EQ(source->Volume(), 0) << "faded out over 2 s";
  EXPECT_TRUE(source->IsPlaying()) << "a paused world sound keeps playing, silent";
  // With false the volume is back at 1 in the call itself; no frame runs before the check.
  player->UnPauseWorldSound(speaker, false);
  EXPECT_FLOAT_EQ(source->Volume(), 1);
  player->PauseWorldSound(speaker, true);
  // Stops the fade-out after 0.5 s, a quarter of the way. If the old fade kept running beside the
  // new one, it would pull the volume back towards 0.
  Frames(30);
  player->UnPauseWorldSound(speaker, true);  // replaces the running fade
  Frames(130);
  EXPECT_FLOAT_EQ(source->Volume(), 1);

  // The target dies while its sound still loops. After that the player must answer null for it,
  // accept a pause for it, and leave no play active.
  speaker->Destroy();
  Frames(1);
  EXPECT_EQ(player->WorldSource(speaker), nullptr);
  player->PauseWorldSound(speaker, true);
  player->StopAllWorldSound();
  EXPECT_EQ(Records().ActiveCount(), 0);
}

TEST_F(AudioManagerTest, ClearingIdleWorldSourcesRemovesThemFromTheirTargets) {
  AudioManager* player = MakePlayer();
  engine::SceneObject* a = engine::SceneObject::Create("A");
  engine::SceneObject* b = engine::SceneObject::Create("B");
  // A plays once and B loops, so after 30 frames (0.5 s) only A's source is idle and may be
  // cleared.
  player->PlayWorldSound(a, Clip("Audio/Sound/add"), false, 1);
  player->PlayWorldSound(b, Clip("Audio/Sound/Bingo"), true, 1);
  Frames(30);  // the 0.3 s sound on A has ended
  player->ClearIdleWorldAudioSource();
  Frames(1);
  // Checks the player's lookup and the target itself, since the source is a component on a foreign
  // object and has to go from both.
  EXPECT_EQ(player->WorldSource(a), nullptr);
  EXPECT_EQ(a->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_NE(player->WorldSource(b), nullptr);
  // Stopping differs from clearing: B's source stays registered and can still be asked whether it
  // plays.
  player->StopAllWorldSound();
  EXPECT_FALSE(player->WorldSource(b)->IsPlaying());
}
