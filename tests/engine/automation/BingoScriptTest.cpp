// The bingo program driven end to end: `bingo --headless --fast --script FILE`.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

class BingoScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("bingo-script-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  RunResult RunScript(const std::string& script, const std::string& extra = "") {
    const auto file = dir / "script.txt";
    std::ofstream(file) << script;
    const std::string cmd = std::string(BINGO_BINARY_DIR "/app/bingo") + " --headless --fast --seed 7 --data-dir '" +
                            (dir / "data").string() + "' --script '" + file.string() + "' " + extra + " 2>&1";
    RunResult r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  std::filesystem::path dir;
};

}  // namespace

TEST_F(BingoScriptTest, TapsThePlayButtonAndPrintsTheStoredCount) {
  const RunResult r = RunScript(
      "# the sample scene\n"
      "wait-object SampleScene/PlayButton\n"
      "wait 120\n"
      "tap SampleScene/PlayButton\n"
      "tap SampleScene/PlayButton/Text\n"
      "pref sample_taps\n"
      "quit\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("pref sample_taps = 2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("2 taps on Play"), std::string::npos) << r.output;
}

TEST_F(BingoScriptTest, FailedExpectationExitsNonZeroWithTheLine) {
  const RunResult r = RunScript("wait 1\nexpect-object SampleScene/NoSuchView\ntap SampleScene/PlayButton\n");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("script.txt:2: expect-object 'SampleScene/NoSuchView': object not found"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("0 taps on Play"), std::string::npos) << r.output;
}

TEST_F(BingoScriptTest, ScreenshotWithoutAWindowFails) {
  const RunResult r = RunScript("screenshot main.png\n", "--screenshot-dir '" + dir.string() + "'");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("needs a renderer"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("script.txt:1: screenshot"), std::string::npos) << r.output;
}

TEST_F(BingoScriptTest, UnknownCommandStopsBeforeRunning) {
  const RunResult r = RunScript("wait 1\nfly away\n");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("script.txt:2: unknown command 'fly'"), std::string::npos) << r.output;
}

TEST_F(BingoScriptTest, StoredValuesSurviveTheNextRunInTheSameDataDir) {
  const std::string script = "tap SampleScene/PlayButton\npref sample_taps\n";
  const RunResult first = RunScript(script);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("pref sample_taps = 1"), std::string::npos) << first.output;
  const RunResult second = RunScript(script);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("pref sample_taps = 2"), std::string::npos) << second.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));
}
