// The log on the terminal and in its file: markup taken out, levels below the terminal's
// level kept off it, a line repeated right after itself counted instead of printed, and a log
// file that keeps to its size cap by rotating into numbered older files.
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;

namespace {

// Checks what reaches the terminal, the sinks and the log file when lines are logged. The terminal
// tests set the console level, log while StderrCapture leads descriptor 2 into a file, and compare
// the whole text. The fixture puts back the console level, which all tests in the process share.
// The log file test writes to a LogFile directly, without going through Log. All of them read
// files with this helper, which gives an empty text for a file it can't open.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sends stderr to a file while it lives; Text() is what was written.
class StderrCapture {
 public:
  StderrCapture() : folder_("bingo-log-test"), file_(folder_.Path() / "stderr.txt") {
    // Text still buffered from before belongs to the old stderr and has to leave before the
    // switch.
    std::fflush(stderr);
    // This copy is the only way back to the real stderr once descriptor 2 is replaced.
    saved_ = ::dup(2);
    std::FILE* f = std::fopen(file_.c_str(), "w");
    ::dup2(::fileno(f), 2);
    // Descriptor 2 is now its own handle on the file, so closing the stream doesn't end the
    // capture.
    std::fclose(f);
  }
  // Restores stderr even if Text() was never called. The error_code form of remove keeps a failed
  // removal from throwing out of the destructor.
  ~StderrCapture() {
    Restore();
    std::error_code ec;
    fs::remove(file_, ec);
  }
  // Ends the capture: what is logged after this call goes to the real stderr.
  std::string Text() {
    Restore();
    return ReadFile(file_);
  }

 private:
  // Has to stay declared before file_, since members are initialised in that order and file_ is
  // built from this folder's path.
  testsupport::TempDir folder_;
  void Restore() {
    // Text() and the destructor both come here; the second call must not touch descriptors that
    // are already given back.
    if (saved_ < 0) return;
    // Flushed while descriptor 2 still leads to the file, so that this output lands in the
    // capture.
    Log::Flush();
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = Log::ConsoleLevel(); }
  void TearDown() override { Log::SetConsoleLevel(previous_); }
  LogLevel previous_ = LogLevel::Info;
};

}  // namespace

TEST_F(LogTest, StripMarkupTakesOutRichTextTagsOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only known tags go: "<unknown>" stays, as do bare comparison signs and a tag that is cut off
  // before its closing bracket.
  const Case cases[] = {
      {"<color=#00FF00>[SDK]--登录成功</color>", "[SDK]--登录成功"},
      {"<color=#FF0000>bad <b>value</b></color>: <size=20>3</size>", "bad value: 3"},
      {"a < b and b > c", "a < b and b > c"},
      {"<unknown> stays", "<unknown> stays"},
      {"cut <color=#FF0000", "cut <color=#FF0000"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::StripMarkup(c.in), c.out) << c.in;
}

TEST_F(LogTest, TheTerminalShowsItsLevelUpWithoutMarkupAndCountsRepeats) {
  Log::SetConsoleLevel(LogLevel::Warning);
  engine::LogCapture sink;
  StderrCapture err;
  Log::Info("routine line");
  Log::Warning("<color=#FF0000>[SDK]--problem</color>");
  // The first line is printed and the next three are only counted; the count is written when a
  // different line arrives.
  for (int i = 0; i < 4; ++i) Log::Error("again");
  Log::Error("different");
  // Printed in full again, because "different" came between.
  Log::Error("again");
  const std::string text = err.Text();
  EXPECT_EQ(text,
            "[warning] [SDK]--problem\n"
            "[error] again\n"
            "[error] (the line before came 3 more times)\n"
            "[error] different\n"
            "[error] again\n");
  // Sinks still get every line as it was given.
  EXPECT_TRUE(sink.Contains(LogLevel::Info, "routine line"));
  EXPECT_TRUE(sink.Contains("<color=#FF0000>[SDK]--problem</color>"));
  // Four from the loop and one after it: sinks get repeats one by one.
  EXPECT_EQ(sink.Count("again"), 5);
}

TEST_F(LogTest, RoutineEventsReachTheTerminalOnlyWhenItShowsInfoLines) {
  engine::LogCapture sink;
  for (const LogLevel console : {LogLevel::Warning, LogLevel::Info}) {
    Log::SetConsoleLevel(console);
    StderrCapture err;
    Log::Routine(LogLevel::Warning, "Sdk回调=2|AdShown");
    Log::RoutineWarningf("cooldown {}", 30);
    Log::Warning("a real problem");
    const std::string text = err.Text();
    // Routine lines stay off the terminal here although their own level is Warning, which an
    // ordinary warning shows is high enough.
    if (console == LogLevel::Warning)
      EXPECT_EQ(text, "[warning] a real problem\n");
    else
      EXPECT_EQ(text, "[warning] Sdk回调=2|AdShown\n[warning] cooldown 30\n[warning] a real problem\n");
  }
  // The log file's sink keeps them at their level whatever the terminal shows.
  EXPECT_EQ(sink.Count("Sdk回调=2|AdShown"), 2);
  EXPECT_TRUE(sink.Contains(LogLevel::Warning, "cooldown 30"));
}

TEST(LogFileTest, KeepsInfoUpWithoutMarkupAndRotatesAtItsCap) {
  const testsupport::TempDir folder("bingo-logfile-test");
  // The test doesn't create "data" or "logs"; opening the log has to.
  const fs::path dir = folder.Path() / "data";
  const fs::path path = dir / "logs" / "bingo.log";
  {
    auto file = engine::LogFile::Open(path, {.maxBytes = 400, .keep = 2, .level = LogLevel::Info});
    ASSERT_NE(file, nullptr);
    file->Write({LogLevel::Debug, "not kept"});
    file->Write({LogLevel::Info, "<color=#00FF00>first</color>"});
    // Read while the log is still open, so a written line must already be in the file.
    const std::string one = ReadFile(path);
    EXPECT_NE(one.find("[info] first\n"), std::string::npos) << one;
    EXPECT_EQ(one.find("not kept"), std::string::npos);
    EXPECT_EQ(one.find("<color"), std::string::npos);
    // The clock can't be predicted, so only the length is compared; the sample date has the same
    // width as a real one.
    EXPECT_EQ(one.size(), std::string("2026-01-01 00:00:00.000Z [info] first\n").size()) << "time, level, text";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // Each line takes about 43 bytes, so a file holds nine at most. Forty lines make some 1700
    // bytes, more than the 3 x 400 that the current file and two older ones can hold, and the
    // first lines have to be dropped.
    for (int i = 0; i < 40; ++i) file->Write({LogLevel::Warning, "line " + std::to_string(i)});
  }
  EXPECT_LE(fs::file_size(path), 400u);
  ASSERT_TRUE(fs::exists(dir / "logs" / "bingo.log.1"));
  ASSERT_TRUE(fs::exists(dir / "logs" / "bingo.log.2"));
  EXPECT_FALSE(fs::exists(dir / "logs" / "bingo.log.3")) << "only `keep` older files";
  EXPECT_LE(fs::file_size(dir / "logs" / "bingo.log.1"), 400u);
  EXPECT_NE(ReadFile(path).find("line 39"), std::string::npos) << "the newest line is in the current file";
  // A missing file would read as empty and pass this check too, which is why its existence is
  // asserted above.
  EXPECT_EQ(ReadFile(dir / "logs" / "bingo.log.2").find("first"), std::string::npos) << "the oldest lines were dropped";

  // A later run appends to the current file.
  const auto before = fs::file_size(path);
  {
    auto file = engine::LogFile::Open(path);
    ASSERT_NE(file, nullptr);
    file->Write({LogLevel::Error, "next run"});
  }
  // Opening must not empty the file: one new line alone would be shorter than the several lines it
  // held.
  EXPECT_GT(fs::file_size(path), before);
  fs::remove_all(dir);
}
