// The bingo program's wiring: the game's services (their one owner), preference store, random
// seed, clock, renderer, UI, the first scene (framework root with the launch, SDK root), the
// automation driver, and the frame loop (stepped for --fast, real time at 60 frames a second
// otherwise). main only parses options and hands them here.
#pragma once

#include "app/bingo/BingoOptions.h"
#include "engine/core/Services.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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

  // The same run in three steps, for a host that owns the frame loop (the browser's animation
  // frame): Start sets everything up (false: Finish gives the exit code), Frame runs one
  // frame (false once the run is over), Finish tears down and returns the exit code.
  bool Start();
  bool Frame();
  int Finish();
  // Stepped clock only: frames as fast as they go until `budgetSeconds` of real time have
  // passed, the run is over, or `yield` says to give the host its turn (a request in flight).
  bool FastFrames(double budgetSeconds, const std::function<bool()>& yield);
  engine::Application* App() { return app_.get(); }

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
  bool StartApplication();
  int FinishApplication();
  void SeedRandom();
  void Loop(engine::Application& app);
  bool Done(engine::Application& app) const;

  BingoOptions options_;
  // Every service and model of this game: made on first use, destroyed after the application
  // (in the reverse of their declared order, game/GameServices.h).
  engine::Services services_;
  std::unique_ptr<engine::LogFile> logFile_;
  std::unique_ptr<engine::Application> app_;
  int startCode_ = 0;  // the exit code when Start failed
  int64_t frames_ = 0;
  bool limitedRun_ = false;  // headless without a script: a short run of the launch
};
