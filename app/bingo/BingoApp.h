// The bingo program's wiring: preference store, random seed, clock, renderer, UI, the first
// scene (framework root with the launch, SDK root), the automation driver, and the frame loop
// (stepped for --fast, real time at 60 frames a second otherwise). main only parses options
// and hands them here.
#pragma once

#include "app/bingo/BingoOptions.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {
class Application;
class LogFile;
}  // namespace engine

class BingoApp {
 public:
  explicit BingoApp(BingoOptions options);
  ~BingoApp();

  // Runs until the script, the frame limit, the unscripted headless run's length or a quit ends it;
  // returns the process exit code.
  int Run();

 private:
  // The wall clock moved by --wall-clock-offset or BINGO_WALL_CLOCK_OFFSET (for runs on later
  // days); false (logged) for a value that is no whole number of seconds or is out of range.
  bool SetUpWallClock();
  // The SQLite store in --data-dir (or the user's data folder); memory, with an error
  // line, when it cannot be opened.
  bool SetUpPreferences();
  // The log file "logs/bingo.log" in the data folder, with every line from info up (the
  // terminal shows warnings and errors; with --verbose info too; BINGO_LOG_LEVEL overrides).
  void SetUpLog();
  std::filesystem::path DataDir() const;
  int RunApplication();
  void SeedRandom();
  void Loop(engine::Application& app);
  bool Done(engine::Application& app) const;

  BingoOptions options_;
  std::unique_ptr<engine::LogFile> logFile_;
  int64_t frames_ = 0;
  bool limitedRun_ = false;  // headless without a script: a short run of the launch
};
