// Assets by asset path: path confinement, text and JSON loading with their log lines, and
// asynchronous loads that complete on a later frame.
#include "engine/app/Application.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The asset root is process-wide, so the fixture points it at the test data for one test and puts
// the earlier value back afterwards, even when an assertion ends the test early.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Assets::Root();
    Assets::SetRoot(fs::path(BINGO_SOURCE_DIR) / "tests" / "data");
  }
  void TearDown() override { Assets::SetRoot(previousRoot_); }

  // Built with the fixture, before SetUp runs. On the stepped clock a test decides when each frame
  // happens by calling Step, so "before" and "after" a frame are exact points.
  Application app{std::make_unique<SteppedClockSource>()};
  fs::path previousRoot_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------------------------
TEST_F(AssetsTest, OnlyRelativePathsInsideTheResourcesAreAccepted) {
  // "a..b/c" passes because its dots are part of a longer name; only a whole segment of ".."
  // climbs.
  for (const std::string& good : {"Config/BaseConfig"s, "a"s, "UI/Main.View"s, "Audio/Sound/en/12"s, "a..b/c"s})
    EXPECT_TRUE(Assets::IsSafePath(good)) << good;
  // The s suffix matters for "Con\0fig": it keeps all seven characters, while a plain literal
  // turned into a string would stop at "Con" and be accepted.
  for (const std::string& bad : {""s, "/etc/passwd"s, "../secret"s, "Config/../../x"s, "Config/.."s, ".."s, "./Config"s,
                                 "Config/./X"s, "Config\\X"s, "..\\x"s, "Config//X"s, "Config/"s, "Con\0fig"s})
    EXPECT_FALSE(Assets::IsSafePath(bad)) << bad;
}

TEST_F(AssetsTest, RefusedPathsLogOneLineAndLoadNothing) {
  for (const std::string& bad : {"../tests/data/Assets/Settings"s, "/etc/hostname"s, "Assets\\Settings"s}) {
    SCOPED_TRACE(bad);
    // A new capture for each path, so the three expected lines come from this path's three calls
    // alone.
    LogCapture log;
    EXPECT_FALSE(Assets::Resolve(bad, {".json", ""}));
    EXPECT_FALSE(Assets::LoadText(bad));
    EXPECT_FALSE(Assets::LoadJson(bad));
    EXPECT_EQ(log.Count("refused asset path"), 3) << "one line per refused call";
    EXPECT_EQ(log.Records().size(), 3u);
  }
}

// ---------------------------------------------------------------------------------------------
// Synchronous loads
// ---------------------------------------------------------------------------------------------
TEST_F(AssetsTest, LoadsTextAndJsonKeepingMemberOrder) {
  LogCapture log;
  auto text = Assets::LoadText("Assets/Notes");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "plain text asset\n");
  auto json = Assets::LoadJson("Assets/Order");
  ASSERT_TRUE(json);
  std::vector<std::string> keys;
  for (auto it = json->begin(); it != json->end(); ++it) keys.push_back(it.key());
  // Sorted keys would read "10", "2", "a", "b", so a parser that orders members by name fails
  // here.
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "10", "2"})) << "members stay in the asset's order";
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(AssetsTest, MissingAndUnparsableAssetsLogTheirPath) {
  LogCapture log;
  EXPECT_FALSE(Assets::LoadText("Assets/Missing"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no asset at 'Assets/Missing'"));
  // Drops the line about the missing asset, so the size check below counts only what the broken
  // one logs.
  log.Clear();
  EXPECT_FALSE(Assets::LoadJson("Assets/Broken"));
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Assets/Broken' is not valid JSON"));
  EXPECT_TRUE(log.Contains("line 2")) << "the line says where the text goes wrong";
}

// ---------------------------------------------------------------------------------------------
// Asynchronous loads
// ---------------------------------------------------------------------------------------------
TEST_F(AssetsTest, AsyncLoadsCompleteOnALaterFrameOnly) {
  auto& loader = app.Service<AssetLoader>();
  app.Step(1.0 / 60);
  auto json = loader.LoadJsonAsync("Assets/Settings");
  auto text = loader.LoadTextAsync("Assets/Notes");
  // The missing asset is requested like the others and counts as pending; its absence shows only
  // once a frame has completed the request.
  auto missing = loader.LoadJsonAsync("Assets/Missing");
  std::vector<std::string> done;
  json->OnDone([&](const JsonRequest& r) { done.push_back(r.Path()); });
  EXPECT_FALSE(json->IsDone());
  EXPECT_FALSE(text->IsDone());
  EXPECT_EQ(loader.Pending(), 3);
  // Starts at a value that the check below rejects, so the 0 must have been written by NextDue.
  double delay = -1;
  EXPECT_TRUE(app.NextDue(delay));
  EXPECT_EQ(delay, 0) << "a pending load wants the very next frame";

  app.Step(1.0 / 60);
  ASSERT_TRUE(json->IsDone());
  ASSERT_TRUE(json->Result());
  EXPECT_EQ((*json->Result())["value"], 7);
  ASSERT_TRUE(text->IsDone() && text->Result());
  EXPECT_EQ(*text->Result(), "plain text asset\n");
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Result()) << "a missing asset completes with nothing";
  EXPECT_EQ(done, (std::vector<std::string>{"Assets/Settings"}));

  // No Step follows, so the callback can only have run inside OnDone itself; otherwise the count
  // would still be 0.
  int late = 0;
  json->OnDone([&](const JsonRequest&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
  EXPECT_EQ(loader.Pending(), 0);
}

TEST_F(AssetsTest, ALoadRequestedFromACompletionWaitsForTheNextFrame) {
  auto& loader = app.Service<AssetLoader>();
  std::shared_ptr<TextRequest> second;
  auto first = loader.LoadTextAsync("Assets/Notes");
  first->OnDone([&](const TextRequest&) { second = loader.LoadTextAsync("Assets/Notes"); });
  app.Step(1.0 / 60);
  ASSERT_TRUE(first->IsDone());
  ASSERT_NE(second, nullptr);
  // The first frame completes the first request, whose callback queues the second. A loader that
  // kept working until its queue was empty would finish both in that frame; here the second needs
  // another Step.
  EXPECT_FALSE(second->IsDone());
  app.Step(1.0 / 60);
  EXPECT_TRUE(second->IsDone());
}
