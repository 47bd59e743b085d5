// The preloader on a stepped clock: the game's batch (every view template, then the sounds and
// tables, one load at a time, progress counts, completion in the frame of the last progress,
// missing files counted as done), empty batches, strict one-after-another loading, and batches
// that replace each other.
#include "engine/audio/AudioSystem.h"
#include "engine/time/Time.h"
#include "framework/preload/PreloadManager.h"
#include "tests/framework/ui/ViewFixture.h"

#include <map>
#include <memory>

using namespace viewtest;
using Mox::Preload;
using Mox::PreloadConfig;
using Mox::PreloadManager;
using Mox::ResType;

namespace {

// A WAV file of a tenth of a second of silence (8 kHz, mono, 16 bits).
void WriteWav(const fs::path& file) {
  // A tenth of a second at 8000 samples per second is 800 samples, and at two bytes each 1600
  // bytes of data.
  const uint32_t samples = 800, dataBytes = samples * 2;
  std::string bytes = "RIFF";
  auto u32 = [&](uint32_t v) {
    // WAV numbers are little-endian, so the low byte goes first on any host: 8000 (0x1F40) becomes
    // 40 1F 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
  // for the data chunk's header and then the samples, here 1636.
  u32(36 + dataBytes);
  bytes += "WAVEfmt ";
  // The 16 bytes of the format chunk: PCM, one channel, 8000 samples per second, 16000 bytes per
  // second, 2 bytes per sample frame, 16 bits per sample. The byte rate and frame size must agree
  // with the rate, channels and bits.
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  bytes += "data";
  u32(dataBytes);
  bytes.append(dataBytes, '\0');
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class PreloadManagerTest : public ViewFixture {
 protected:
  PreloadManager& Preloader() { return PreloadManager::Instance(); }

  // A loader of text assets whose loads finish when the test says so.
  struct ManualLoads {
    std::vector<std::string> started;
    std::map<std::string, bool> done;
    // A loader starts a load and returns a function that the preloader polls until it gives true.
    // A path the test has not marked reads as false, since the map creates missing entries that
    // way. Both lambdas keep a pointer to this object, so it must outlive their use.
    PreloadManager::Loader Loader() {
      return [this](const std::string& path) {
        started.push_back(path);
        return [this, path] { return done[path]; };
      };
    }
  };
};

}  // namespace

TEST_F(PreloadManagerTest, TheGamesBatchLoadsEveryViewTemplateThenTheFixedListOneAtATime) {
  engine::Assets::SetRoot(fs::path(BINGO_SOURCE_DIR) / "resources");
  Initialize();
  const auto& views = Ui().ViewTable();
  ASSERT_FALSE(views.empty());
  // 35 is the number of paths in PreloadConfig::configs. The assertion on expected.size() below
  // ties the two together, so a path added to or taken from the configuration needs a new number
  // here.
  const int total = static_cast<int>(views.size()) + 35;

  // The order the tasks must run in.
  std::vector<std::string> expected;
  // View templates come first, in table order, and the configured paths follow in the order of
  // their entries.
  for (const auto& row : views) expected.push_back(row.templatePath);
  for (const Preload& entry : PreloadConfig::configs)
    for (const auto& path : entry.paths) expected.push_back(path);
  ASSERT_EQ(static_cast<int>(expected.size()), total);
  EXPECT_EQ(PreloadConfig::configs[0].type, ResType::AudioClip);
  EXPECT_EQ(PreloadConfig::configs[1].type, ResType::TextAsset);

  std::vector<float> progress;
  std::vector<int64_t> progressFrames;
  std::vector<std::string> order;
  int completions = 0;
  int64_t completionFrame = -1;
  Preloader().PreloadResources(
      PreloadConfig::configs,
      [&](float p) {
        progress.push_back(p);
        progressFrames.push_back(engine::Time::frameCount());
        // By the time progress is reported, the finished task has left the list and its front is
        // the next one. The calls thus record the second task to the last, and the final call
        // finds the list empty and records nothing.
        if (!Preloader().tasks().empty()) order.push_back(Preloader().tasks().front().resPath);
      },
      [&] {
        ++completions;
        completionFrame = engine::Time::frameCount();
      });
  EXPECT_EQ(Preloader().total(), total);
  ASSERT_FALSE(Preloader().tasks().empty());
  // The first task is at the front before any progress is reported, so it is put in by hand ahead
  // of what the callback records.
  order.insert(order.begin(), Preloader().tasks().front().resPath);
  // The bound allows three frames per load on average, so a load that never finishes fails the
  // assertions below instead of hanging the run.
  for (int i = 0; i < 3 * total && completions == 0; ++i) Step();

  ASSERT_EQ(completions, 1);
  ASSERT_EQ(static_cast<int>(progress.size()), total);
  EXPECT_FLOAT_EQ(progress.front(), 1.0f / static_cast<float>(total));
  EXPECT_EQ(progress.back(), 1.0f);
  for (int i = 0; i < total; ++i) EXPECT_FLOAT_EQ(progress[i], static_cast<float>(i + 1) / static_cast<float>(total));
  for (size_t i = 1; i < progressFrames.size(); ++i)
    EXPECT_GT(progressFrames[i], progressFrames[i - 1]) << "one load at a time, each at least one frame";
  EXPECT_EQ(completionFrame, progressFrames.back());
  EXPECT_EQ(order, expected);
  EXPECT_EQ(Preloader().total(), 0) << "reset after completing";
  EXPECT_TRUE(Preloader().tasks().empty());
}

TEST_F(PreloadManagerTest, AnEmptyBatchCompletesAtOnceWithoutProgress) {
  int progress = 0;
  int completions = 0;
  Preloader().PreloadResources(
      {}, [&](float) { ++progress; }, [&] { ++completions; });
  // No Step() has been taken: the completion callback runs inside PreloadResources itself.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(progress, 0);
  EXPECT_FALSE(Preloader().IsLoading());
}

TEST_F(PreloadManagerTest, EachLoadStartsOnlyWhenThePreviousOneHasFinished) {
  ManualLoads loads;
  Preloader().SetLoader(ResType::TextAsset, loads.Loader());
  std::vector<float> progress;
  bool complete = false;
  Preloader().PreloadResources(
      {{{"a", "b", "c"}, ResType::TextAsset}}, [&](float p) { progress.push_back(p); }, [&] { complete = true; });
  // The first load starts inside the call, before any frame has passed.
  EXPECT_EQ(loads.started, (std::vector<std::string>{"a"}));
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(loads.started, (std::vector<std::string>{"a"})) << "b waits for a";
  EXPECT_TRUE(progress.empty());
  loads.done["a"] = true;
  // One step does three things: it sees that "a" has finished, reports 1/3 and starts "b".
  Step();
  EXPECT_EQ(progress, (std::vector<float>{1.0f / 3}));
  EXPECT_EQ(loads.started, (std::vector<std::string>{"a", "b"}));
  loads.done["b"] = loads.done["c"] = true;  // both ready: still one per frame
  Step();
  EXPECT_EQ(progress.size(), 2u);
  EXPECT_FALSE(complete);
  // The last load reports 1.0 and completes the batch within the same step.
  Step();
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(complete);
}

TEST_F(PreloadManagerTest, MissingAssetsCountAsDoneAndTheBatchGoesOn) {
  WriteFile("Config/Present", R"({"x": 1})");
  WriteWav(engine::Assets::Root() / "Audio" / "Sound" / "tone.wav");
  int completions = 0;
  std::vector<float> progress;
  // Six paths, of which only the tone and Config/Present exist, so each of the four resource types
  // has one missing file. Progress must still come six times and end at 1.0.
  Preloader().PreloadResources(
      {{{"Audio/Sound/nothing", "Audio/Sound/tone"}, ResType::AudioClip},
       {{"Config/Missing", "Config/Present"}, ResType::TextAsset},
       {{"Atlas/None"}, ResType::SpriteAtlas},
       {{"UI/NoSuchView"}, ResType::ObjectTemplate}},
      [&](float p) { progress.push_back(p); }, [&] { ++completions; });
  for (int i = 0; i < 20 && completions == 0; ++i) Step();
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress.back(), 1.0f);
  // The clip that exists is in the audio system's cache: it is served without its file.
  fs::remove(engine::Assets::Root() / "Audio" / "Sound" / "tone.wav");
  engine::AudioClipPtr clip = app.Service<engine::AudioSystem>().FindClip("Audio/Sound/tone");
  ASSERT_NE(clip, nullptr);
  // 800 samples at 8000 per second give 0.1 s, which shows that the clip was really decoded.
  EXPECT_NEAR(clip->Length(), 0.1, 1e-6);
}

TEST_F(PreloadManagerTest, ANewBatchReplacesTheOneInProgress) {
  ManualLoads loads;
  Preloader().SetLoader(ResType::TextAsset, loads.Loader());
  int oldCalls = 0;
  Preloader().PreloadResources(
      {{{"old1", "old2"}, ResType::TextAsset}}, [&](float) { ++oldCalls; }, [&] { ++oldCalls; });
  // "old1" has been started and is still unfinished when the next batch arrives.
  Step();
  std::vector<float> progress;
  int completions = 0;
  Preloader().PreloadResources(
      {{{"new"}, ResType::TextAsset}}, [&](float p) { progress.push_back(p); }, [&] { ++completions; });
  // The total starts again with the new batch; the two old paths are not added to it.
  EXPECT_EQ(Preloader().total(), 1);
  // The dropped load becomes ready as well. Its end must neither count towards the new batch nor
  // start "old2".
  loads.done["old1"] = loads.done["new"] = true;
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(oldCalls, 0) << "the dropped batch reports nothing";
  EXPECT_EQ(progress, (std::vector<float>{1.0f}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(std::count(loads.started.begin(), loads.started.end(), "old2"), 0);
}

TEST_F(PreloadManagerTest, ACompletionCallbackMayStartTheNextBatch) {
  std::vector<std::string> done;
  // The second batch is requested while the first one's completion callback is still running. The
  // preloader must have reset its state before making that call; a reset afterwards would wipe out
  // the new batch and "second" would never be recorded.
  Preloader().PreloadResources({{{"Config/A"}, ResType::TextAsset}}, nullptr, [&] {
    done.push_back("first");
    Preloader().PreloadResources({{{"Config/B"}, ResType::TextAsset}}, nullptr, [&] { done.push_back("second"); });
  });
  for (int i = 0; i < 10 && done.size() < 2; ++i) Step();
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
}
