// The bingo program driven end to end: `bingo --headless --fast --script FILE`, on the real
// launch with a server address nothing answers on.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit code stays at -1 if the program couldn't be launched or was ended by a signal, so
// neither can pass for a clean exit of 0.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// Each test gets a folder of its own for the script and the program's data. Runs within one test
// share it, which the stored-values test relies on.
class BingoScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testsupport::MakeTempDir("bingo-script"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  RunResult RunScript(const std::string& script, const std::string& extra = "") {
    const auto file = dir / "script.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the program opens it.
    std::ofstream(file) << script;
    // The single quotes keep paths with spaces whole in the shell. The final 2>&1 sends stderr
    // into the same pipe, so logged errors can be searched along with printed lines.
    const std::string cmd = std::string(BINGO_BINARY_DIR "/app/bingo") +
                            " --headless --fast --verbose --seed 7 --server http://127.0.0.1:1 --data-dir '" +
                            (dir / "data").string() + "' --script '" + file.string() + "' " + extra + " 2>&1";
    RunResult r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    // Called after reading to the end, since a program still writing to a full pipe would block.
    // The result is a wait status, not the exit code: on Linux an exit with 1 arrives as 256,
    // which the next line turns back into 1.
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  std::filesystem::path dir;
};

}  // namespace

// The program shows the real launch; with no server to log in to it ends on the
// broken-network view, whose button quits.
constexpr const char* kLoading = "GameRoot/GUI/UIRoot/ViewLayer/LoadingView";
constexpr const char* kBroken = "GameRoot/GUI/UIRoot/ViewLayer/BrokenNetwork";

TEST_F(BingoScriptTest, WaitsForAViewAndTapsItsButtonThroughTheInputPath) {
  // The last line is a trap: GameRoot/AfterQuit doesn't exist, so if the tap hasn't quit the
  // program within the 5 s wait, the run fails and names that path. Exit code 0 without the path
  // shows that the button did its work.
  const RunResult r =
      RunScript(std::string("wait-object ") + kLoading + "/Logo\n" + "wait-object " + kBroken + " 30\n" + "wait 1\n" +
                "tap " + kBroken + "/Panel/BtnClose/Text\n" + "wait 5\n" + "expect-object GameRoot/AfterQuit\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("PlatformEditor: QuitApp"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("GameRoot/AfterQuit"), std::string::npos) << "the tap quit before the expectation";
}

TEST_F(BingoScriptTest, FailedExpectationExitsNonZeroWithTheLine) {
  const RunResult r = RunScript("wait 1\nexpect-object GameRoot/NoSuchView\nwait 1\n");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("script.txt:2: expect-object 'GameRoot/NoSuchView': object not found"), std::string::npos)
      << r.output;
}

TEST_F(BingoScriptTest, ScreenshotWithoutAWindowFails) {
  // A folder is given and exists, so the missing window is what remains to fail the command under
  // --headless.
  const RunResult r = RunScript("screenshot main.png\n", "--screenshot-dir '" + dir.string() + "'");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("needs a renderer"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("script.txt:1: screenshot"), std::string::npos) << r.output;
}

TEST_F(BingoScriptTest, UnknownCommandStopsBeforeRunning) {
  // The first line is valid, yet the script is refused as a whole because its second line names no
  // command.
  const RunResult r = RunScript("wait 1\nfly away\n");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("script.txt:2: unknown command 'fly'"), std::string::npos) << r.output;
}

TEST_F(BingoScriptTest, StoredValuesSurviveTheNextRunInTheSameDataDir) {
  // The off-device bridge makes the device id once and keeps it.
  const std::string script = std::string("wait-object ") + kBroken + " 30\npref SDK_ANDROID_ID\n";
  const RunResult first = RunScript(script);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const size_t at = first.output.find("pref SDK_ANDROID_ID = ");
  // Checked before substr, which would throw if the text weren't found. Searching for the key with
  // " = " also rules out a "(not set)" answer.
  ASSERT_NE(at, std::string::npos) << first.output;
  const std::string line = first.output.substr(at, first.output.find('\n', at) - at);
  const RunResult second = RunScript(script);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  // The whole line from the first run, value included, must appear again; an id made afresh would
  // differ.
  EXPECT_NE(second.output.find(line), std::string::npos) << line << "\n" << second.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));
}
