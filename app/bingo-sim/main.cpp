// bingo-sim: plays N bingo levels per mode headless with a seeded random source, a stepped
// clock and a bot in the player's place, and prints the economy report. See --help.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/bingo/config/ConfigManager.h"

#include "SimOptions.h"
#include "SimReport.h"
#include "Simulator.h"
#include <fmt/format.h>

#include <cstdio>
#include <unistd.h>

namespace {

// A one-line progress bar on stderr, redrawn at whole percents.
class ProgressBar {
 public:
  ProgressBar(bool enabled, int64_t total)
      : enabled_(enabled && isatty(STDERR_FILENO) && total >= 2000), total_(total) {}
  ~ProgressBar() {
    if (enabled_ && shown_ >= 0) std::fputs("\r\033[K", stderr);
  }
  void Set(int64_t done, const char* label) {
    if (!enabled_) return;
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent == shown_) return;
    shown_ = percent;
    const int width = 40;
    const int filled = percent * width / 100;
    fmt::print(stderr, "\r[{}{}] {:3}% {}", std::string(static_cast<size_t>(filled), '#'),
               std::string(static_cast<size_t>(width - filled), ' '), percent, label);
    std::fflush(stderr);
  }

 private:
  bool enabled_;
  int64_t total_;
  int shown_ = -1;
};

const char* ModeLabel(LevelMode mode) {
  switch (mode) {
    case LevelMode::CardByOne:
      return "1 card";
    case LevelMode::CardByTow:
      return "2 cards";
    case LevelMode::CardByFour:
      return "4 cards";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = ParseSimOptions(argc, argv, exitCode);
  if (!options) return exitCode;

  // The draw's per-ball debug lines stay out of the report's way.
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  if (!options->resources.empty()) engine::Assets::SetRoot(options->resources);
  if (!ConfigManager::Instance().Initialize()) {
    fmt::print(stderr, "bingo-sim: the game tables under {} could not be loaded\n", engine::Assets::Root().string());
    return 1;
  }

  Simulator simulator(*options);
  std::vector<ModeStats> results;
  ProgressBar bar(options->progress, options->levels * static_cast<int64_t>(options->modes.size()));
  int64_t before = 0;
  for (LevelMode mode : options->modes) {
    auto stats = simulator.RunMode(mode, [&](int64_t done) { bar.Set(before + done, ModeLabel(mode)); });
    if (!stats) {
      fmt::print(stderr, "bingo-sim: the {} run failed (see the log above)\n", ModeLabel(mode));
      return 1;
    }
    results.push_back(*stats);
    before += options->levels;
  }
  bar.Set(before, "");
  const std::string report = FormatReport(*options, results);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return 0;
}
