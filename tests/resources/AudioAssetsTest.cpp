// The shipped sounds: every clip the game and the reward SDK play is present as a small mono
// 22.05 kHz Ogg Vorbis file, the music loop is there, and the spoken ball calls exist for
// every shipped language and every ball. Depends on the engine's audio file reader.
#include "engine/assets/Assets.h"
#include "engine/audio/AudioFileInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AudioAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Assets::Root();
    Assets::SetRoot(fs::path(BINGO_SOURCE_DIR) / "resources");
  }
  void TearDown() override { Assets::SetRoot(previousRoot_); }

  // Checks one clip by asset path and gives its length in seconds (0 when it fails).
  static double CheckClip(const std::string& assetPath) {
    SCOPED_TRACE(assetPath);
    const auto file = Assets::Resolve(assetPath, kAudioExtensions);
    EXPECT_TRUE(file.has_value()) << "missing clip";
    if (!file) return 0;
    std::string error;
    const auto info = ReadAudioFileInfo(*file, error);
    EXPECT_TRUE(info.has_value()) << error;
    if (!info) return 0;
    EXPECT_EQ(info->format, AudioFileInfo::Format::OggVorbis);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_GT(info->length, 0.02);
    return info->length;
  }

  fs::path previousRoot_;
};

// The languages the game ships, by the names the language table uses.
const char* const kLanguages[] = {"English", "Portuguese", "Indonesian", "Thai", "Chinese"};

}  // namespace

TEST_F(AudioAssetsTest, EveryEffectTheGamePlaysIsAShortClip) {
  const std::vector<std::string> effects = {
      "add",     "add2",     "appear_1",  "Bingo",      "BingoStar", "click",        "click_2",     "DiskTurn",
      "fail",    "get_coin", "jump_1",    "jump_2",     "shutdown",  "slot_machine", "transform_1", "urgeWord",
      "victory", "viewopen", "viewclose", "turnreward", "fuse",      "ReadyGo"};
  for (const auto& name : effects) {
    const double length = CheckClip("Audio/Sound/" + name);
    EXPECT_LT(length, 8.0) << name << " is an effect, not a track";
  }
}

TEST_F(AudioAssetsTest, TheSdkHasAClipForEverySoundItNames) {
  // The SDK's sounds that the game's clips of the same name serve, and those made for it.
  for (const char* name : {"add", "BingoStar", "click", "urgeWord", "victory", "slot_machine", "shutdown"})
    CheckClip(std::string("Audio/Sound/") + name);
  for (const char* name :
       {"bigwin", "changecard", "goodjob", "guagua", "jackpot", "slotreward", "win", "slotappear", "appear"})
    EXPECT_LT(CheckClip(std::string("Audio/SDK/") + name), 8.0) << name;
}

TEST_F(AudioAssetsTest, MusicIsALoopOfTwentyToThirtySeconds) {
  const double length = CheckClip("Audio/Music/bgm");
  EXPECT_GE(length, 20.0);
  EXPECT_LE(length, 30.0);
}

TEST_F(AudioAssetsTest, EveryBallIsCalledInEveryLanguage) {
  for (const char* language : kLanguages) {
    for (int ball = 1; ball <= 75; ++ball) {
      const double length = CheckClip("Audio/Sound/" + std::string(language) + "/" + std::to_string(ball));
      // a call must be over well before the next ball (2 s at the fastest speed)
      EXPECT_LT(length, 2.0) << language << " " << ball;
      if (HasFailure()) return;  // one broken language is enough to report
    }
  }
}
