// The automation driver: runs a script (--script FILE) against the application as a person
// would, one command after another, as a frame routine on game time (so a stepped --fast
// run skips its waits). A script that cannot be loaded, an unknown command, wrong arguments
// or a failed command stop the run with a message naming the file and line, and the
// application quits with exit code 1; the end of the script (or `quit`) quits with 0.
// Get it with app.Service<AutomationDriver>().
#pragma once

#include "engine/automation/AutomationCommands.h"
#include "engine/routine/RoutineRunner.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AutomationDriver final : public AutomationContext {
 public:
  AutomationDriver() = default;
  ~AutomationDriver() override;
  AutomationDriver(const AutomationDriver&) = delete;
  AutomationDriver& operator=(const AutomationDriver&) = delete;

  // ---- setup ------------------------------------------------------------------------------
  std::string screenshotDir = ".";
  bool quitAtEnd = true;                         // quit when the last command is done (headless runs)
  std::function<void(std::string_view)> output;  // default: stdout

  // Reads and checks a script file (every command known, argument counts and values).
  [[nodiscard]] bool LoadFile(const std::string& path);
  [[nodiscard]] bool LoadText(std::string_view text, std::string name);
  // Starts running the loaded script on the current application.
  void Start();

  // ---- state ------------------------------------------------------------------------------
  bool Loaded() const { return loaded_; }
  bool Running() const { return running_; }
  bool Finished() const { return finished_; }
  bool Failed() const override { return failed_; }
  // The failure message with file and line, or the load error.
  const std::string& Error() const { return error_; }
  // The line number of the command running now (0 when none).
  int CurrentLine() const { return currentLine_; }

  // ---- context for commands ---------------------------------------------------------------
  Application& App() override;
  void Fail(std::string message) override;
  void Finish(int exitCode) override;
  void Print(std::string_view line) override;
  const std::string& ScreenshotDir() const override { return screenshotDir; }

 private:
  Routine Run();
  void Stop(int exitCode);

  AutomationScript script_;
  bool loaded_ = false;
  bool running_ = false;
  bool finished_ = false;
  bool failed_ = false;
  bool stopRequested_ = false;
  std::string error_;
  int currentLine_ = 0;
  RoutineId routine_;
  Application* app_ = nullptr;
};

}  // namespace engine
