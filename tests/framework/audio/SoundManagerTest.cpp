// The sound facade on the headless backend: switches read from and written to the store (and
// flushed, so they survive a kill), music asked for while music is off, pause and resume of the
// music, effects dropped or stopped by the sound switch, and paths without a clip.
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/framework/audio/AudioFixture.h"

#include <gtest/gtest.h>

using Mox::SoundManager;

namespace {

// Runs the sound facade with its two sides observable: the preference store it reads and writes,
// and the headless backend where its requests end as play records. Sound() reads the switches from
// the store, so a test stores its values before calling it. A player must exist for anything to be
// heard, and the last test leaves it out on purpose. Switching music off pauses it and keeps its
// place, while switching sound off ends the effects for good.
class SoundManagerTest : public audiotest::AudioFixture {};

// One row of the switch table: the stored numbers and the state they must produce. An empty
// optional differs from 0, as a missing key means on and a stored 0 means off.
struct StoredCase {
  std::optional<int> music, sound;  // none: never stored
  bool musicOn, soundOn;
};

}  // namespace

TEST_F(SoundManagerTest, SwitchesAreReadFromTheStoreAndAreOnWhenNeverStored) {
  const std::vector<StoredCase> cases = {
      {std::nullopt, std::nullopt, true, true},  // fresh install
      {0, 1, false, true},
      {1, 0, true, false},
      {0, 0, false, false},
      {2, -1, false, false},  // only 1 means on
  };
  for (const StoredCase& c : cases) {
    // Removes the keys of the previous row, so that an empty optional really means a missing key.
    // It has to precede Sound(), which reads the store again into the same facade.
    engine::Preferences::DeleteAll();
    if (c.music) engine::Preferences::SetInt(SoundManager::MUSIC_KEY, *c.music);
    if (c.sound) engine::Preferences::SetInt(SoundManager::SOUND_KEY, *c.sound);
    SoundManager& s = Sound();
    EXPECT_EQ(s.EnableMusic(), c.musicOn);
    EXPECT_EQ(s.EnableSound(), c.soundOn);
  }
}

TEST_F(SoundManagerTest, WritingASwitchStoresItAndFlushesAtOnce) {
  auto owned = std::make_unique<engine::MemoryPreferenceStore>();
  // Ownership moves into the installed preferences on the next line; this pointer stays usable
  // while that store is installed, which is until TearDown.
  engine::MemoryPreferenceStore* store = owned.get();
  UseStore(std::move(owned));
  SoundManager& s = Sound();
  s.SetEnableMusic(false);
  // The fallback of -1 tells a written 0 from a key that was never written.
  EXPECT_EQ(store->GetInt(SoundManager::MUSIC_KEY, -1), 0);
  EXPECT_EQ(store->FlushCount(), 1);
  s.SetEnableSound(false);
  s.SetEnableSound(true);
  EXPECT_EQ(store->GetInt(SoundManager::SOUND_KEY, -1), 1);
  // One flush for the music switch and one for each of the two sound writes: 1 + 2 = 3. Flushes
  // aren't gathered up.
  EXPECT_EQ(store->FlushCount(), 3);
}

TEST_F(SoundManagerTest, ASwitchReachesTheFileBeforeAnyOtherFlush) {
  // Lies inside the fixture's own folder, so TearDown removes the database with it.
  const std::filesystem::path data = Dir() / "data";
  auto writer = engine::SqlitePreferenceStore::Open(data);
  ASSERT_NE(writer, nullptr);
  engine::SqlitePreferenceStore* file = writer.get();
  UseStore(std::move(writer));
  SoundManager& s = Sound();
  s.SetEnableMusic(false);
  s.SetEnableSound(false);
  EXPECT_FALSE(file->HasPendingWrites());
  // A second reader sees what a process killed now would leave behind.
  auto reader = engine::SqlitePreferenceStore::Open(data);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->GetInt(SoundManager::MUSIC_KEY, -1), 0);
  EXPECT_EQ(reader->GetInt(SoundManager::SOUND_KEY, -1), 0);
}

TEST_F(SoundManagerTest, MusicAskedForWhileOffStartsLoopingAtHalfVolumeWhenSwitchedOn) {
  engine::Preferences::SetInt(SoundManager::MUSIC_KEY, 0);
  MakePlayer();
  SoundManager& s = Sound();
  // Asks for no loop and volume 0.9, both unlike the loop and 0.5 expected later. This shows that
  // only the path is kept while music is off.
  s.PlayMusic("Audio/Music/bgm", false, 0.9f);
  Frames(5);
  EXPECT_TRUE(Plays("Audio/Music/bgm").empty()) << "nothing plays while music is off";
  EXPECT_EQ(s.bgmPath(), "Audio/Music/bgm");

  s.SetEnableMusic(true);
  ASSERT_EQ(Plays("Audio/Music/bgm").size(), 1u);
  const engine::AudioPlayRecord* play = Plays("Audio/Music/bgm")[0];
  EXPECT_TRUE(play->settings.loop);
  EXPECT_FLOAT_EQ(play->settings.volume, 0.5f);
  EXPECT_DOUBLE_EQ(play->offset, 0);
  // The remembered path is used up by the start, so switching music on again has nothing left over
  // to start.
  EXPECT_FALSE(s.bgmPath());
  // 60 * 12 = 720 frames are 12 s, 2 s more than the clip lasts.
  Frames(60 * 12, 1.0 / 60);
  EXPECT_TRUE(Mox::AudioManager::Instance()->BgmSource()->IsPlaying()) << "it loops past its 10 s";
}

TEST_F(SoundManagerTest, MusicSwitchedOffPausesAndSwitchedOnResumesFromThePausedPlace) {
  Mox::AudioManager* player = MakePlayer();
  SoundManager& s = Sound();
  s.PlayMusic("Audio/Music/bgm", true, 0.5f);
  // 120 frames at 1/60 s put the music at 2 s. The next 120 frames must not move it, and the 60
  // after the resume bring it to about 3 s.
  Frames(120);
  s.SetEnableMusic(false);
  const double paused = player->BgmSource()->GetTime();
  EXPECT_NEAR(paused, 2.0, 0.05);
  Frames(120);
  EXPECT_DOUBLE_EQ(player->BgmSource()->GetTime(), paused);
  EXPECT_TRUE(Records().Plays().back().paused);

  s.SetEnableMusic(true);
  // A restart would add a second record; a single one shows that the paused play itself was
  // resumed.
  EXPECT_EQ(Plays("Audio/Music/bgm").size(), 1u) << "the same play goes on";
  EXPECT_TRUE(player->BgmSource()->IsPlaying());
  Frames(60);
  EXPECT_NEAR(player->BgmSource()->GetTime(), paused + 1.0, 0.05);
}

TEST_F(SoundManagerTest, SoundSwitchStopsEffectsButNotTheMusicAndDropsEffectsWhileOff) {
  Mox::AudioManager* player = MakePlayer();
  SoundManager& s = Sound();
  s.PlayMusic("Audio/Music/bgm", true, 0.5f);
  s.PlaySound("Audio/Sound/click");
  s.PlaySound("Audio/Sound/Bingo");
  // Two frames are about 0.03 s, far less than either clip, so the music and both effects are
  // still active: 1 + 2 = 3.
  Frames(2);
  EXPECT_EQ(Records().ActiveCount(), 3);

  s.SetEnableSound(false);
  EXPECT_EQ(Records().ActiveCount(), 1);
  EXPECT_TRUE(player->BgmSource()->IsPlaying());
  s.PlaySound("Audio/Sound/add");
  s.SetEnableSound(true);
  Frames(2);
  EXPECT_TRUE(Plays("Audio/Sound/add").empty()) << "an effect asked for while off is not remembered";
  // The same path plays when asked for again, so its absence above was due to the switch and not
  // to the clip.
  s.PlaySound("Audio/Sound/add");
  EXPECT_EQ(Plays("Audio/Sound/add").size(), 1u);
}

TEST_F(SoundManagerTest, PathsWithoutAClipPlayNothingAndLogNothing) {
  MakePlayer();
  SoundManager& s = Sound();
  // Starts after the set-up, so it holds only what the three requests below log.
  engine::LogCapture log;
  s.PlaySound("Audio/Sound/nothing");
  s.PlayMusic("Audio/Music/none", true, 0.5f);
  // A path that climbs out of the resources folder has to end just like a missing clip.
  s.PlaySound("../../etc/passwd");
  Frames(2);
  EXPECT_TRUE(Records().Plays().empty());
  // The clip is looked up before a source is made, so failed requests don't grow the pool.
  EXPECT_EQ(Mox::AudioManager::Instance()->MultipleSourceCount(), 0);
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(SoundManagerTest, WithoutAnAudioPlayerNothingPlaysAndNothingBreaks) {
  // MakePlayer is left out. Music is on at first, so the play request and the off and on that
  // follow each have to cope with there being no player.
  SoundManager& s = Sound();
  s.PlaySound("Audio/Sound/click");
  s.PlayMusic("Audio/Music/bgm", true, 0.5f);
  s.SetEnableMusic(false);
  s.SetEnableMusic(true);
  s.SetEnableSound(false);
  EXPECT_TRUE(Records().Plays().empty());
}
