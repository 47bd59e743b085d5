// The settings view's links through the real program: with a desktop handler (a stand-in
// xdg-open first on PATH that writes down what it was given) the privacy policy and the user
// agreement open as the shipped documents and Contact Us as a mail draft to the links table's
// address, each handed over as one argument without a shell; without a display nothing can
// open them and each tap says so in a toast.
#include "tests/e2e/GameRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(LinksScriptTest, LinksOpenTheShippedDocumentsAndAMailDraftWithoutAShell) {
  testsupport::TempDir bin("bingo-links-bin");
  const std::filesystem::path record = bin.Path() / "opened.txt";
  {
    std::ofstream fake(bin.Path() / "xdg-open");
    fake << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record.string() << "'\n";
  }
  std::filesystem::permissions(bin.Path() / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = bin.Path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  ScopedEnv withPath("PATH", path.c_str());
  ScopedEnv withDisplay("DISPLAY", ":97");

  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.Run(e2e::GameRun::Script("settings_links.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (int i = 0; i < 250 && ReadLines(record).size() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the handler runs beside the game

  const std::string docs = std::filesystem::canonical(BINGO_SOURCE_DIR "/resources/Legal").string();
  // The handlers run beside the fast-stepped game, so they may finish in any order.
  std::vector<std::string> got = ReadLines(record);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got,
            (std::vector<std::string>{"1|file://" + docs + "/PrivacyPolicy.html",
                                      "1|file://" + docs + "/UserAgreement.html", "1|mailto:support@bingo.example"}))
      << r.output;
  EXPECT_EQ(r.output.find("could not be opened"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("no mail draft"), std::string::npos) << r.output;
}

TEST(LinksScriptTest, WithoutADisplayEachLinkSaysItCannotOpen) {
  ScopedEnv noDisplay("DISPLAY", nullptr);
  ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  // The shipped script, with a check after each link that its toast is up.
  std::ifstream in(e2e::GameRun::Script("settings_links.txt"));
  std::string script;
  for (std::string line; std::getline(in, line);) {
    script += line + "\n";
    if (line.rfind("tap ", 0) == 0 && line.find("/Btn") != std::string::npos &&
        line.find("BtnSetting") == std::string::npos && line.find("BtnClose") == std::string::npos)
      script += "wait 0.3\nexpect-object GameRoot/GUI/UIRoot/ToastLayer/Tips\n";
  }
  const e2e::GameResult r = world.RunText(script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* line :
       {"SettingView: the privacy policy could not be opened", "SettingView: the user agreement could not be opened",
        "SettingView: no mail draft could be opened"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}
