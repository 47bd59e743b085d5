// Which libraries a run of the game maps: a headless run none of SDL's, a run that draws the
// window module (and the sound module only when a sound can be heard), and a missing module
// leaves the run going headless with a line saying why. The dynamic loader's own report
// (LD_DEBUG=files) lists every object a run maps.
#include "GameRun.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kToMainView = "wait-view MainView 60\nquit\n";

bool Maps(const std::string& output, const std::string& library) {
  return output.find("file=" + library) != std::string::npos || output.find("/" + library) != std::string::npos;
}

}  // namespace

TEST(WindowBackendTest, OnlyRunsThatDrawMapSdlAndOnlyRunsThatCanSoundMapTheMixer) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  struct Case {
    const char* what;
    bool headless;
    const char* audioDriver;
    bool window, mixer;
  };
  const Case cases[] = {
      {"headless", true, "dummy", false, false},
      {"headless with a sound driver asked for", true, "no-such-driver", false, false},
      {"offscreen, dummy sound", false, "dummy", true, false},
      {"offscreen, a sound driver asked for", false, "no-such-driver", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.headless = c.headless;
    world.environment = {"LD_DEBUG=files", std::string("SDL_AUDIODRIVER=") + c.audioDriver};
    const e2e::GameResult r = world.RunText(kToMainView);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("opening MainView"), std::string::npos) << r.output;
    EXPECT_EQ(Maps(r.output, "bingo-window.so"), c.window);
    EXPECT_EQ(Maps(r.output, "libSDL2-2.0.so"), c.window) << "SDL itself";
    EXPECT_EQ(Maps(r.output, "libSDL2_image-2.0.so"), c.window);
    EXPECT_EQ(Maps(r.output, "bingo-audio.so"), c.mixer);
    EXPECT_EQ(Maps(r.output, "libSDL2_mixer-2.0.so"), c.mixer);
  }
}

TEST(WindowBackendTest, AnOffscreenRunDrawsThroughTheModule) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  world.headless = false;
  world.environment = {"SDL_AUDIODRIVER=dummy"};
  const std::string shot = world.Dir() + "/main.png";
  const e2e::GameResult r = world.RunText("wait-view MainView 60\nscreenshot " + shot + "\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_GT(std::filesystem::file_size(shot), 10'000u) << "a drawn main view";
}

TEST(WindowBackendTest, WithoutTheModuleTheRunSaysWhyAndGoesOnHeadless) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  // The program alone in a folder of its own beside the build's (a hard link, so on the same
  // file system: the module is looked for beside the path the program was started from).
  std::string pattern = BINGO_BINARY_DIR "/app/alone-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string alone = pattern;
  struct Remove {
    std::string dir;
    ~Remove() { std::filesystem::remove_all(dir); }
  } removeAlone{alone};
  std::error_code error;
  std::filesystem::create_hard_link(world.program, alone + "/bingo", error);
  if (error) GTEST_SKIP() << "no hard link to the program here: " << error.message();
  world.program = alone + "/bingo";
  world.headless = false;
  world.environment = {"SDL_AUDIODRIVER=dummy"};
  const e2e::GameResult r = world.RunText(kToMainView);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("bingo-window.so could not be loaded"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("opening MainView"), std::string::npos) << r.output;
}
