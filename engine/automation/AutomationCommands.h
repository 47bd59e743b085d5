// The automation command registry: each command has a name, a usage line, an argument
// count range, an optional load-time check of its arguments, and a routine that carries it
// out over as many frames as it needs. The built-in commands (wait, tap, wait-object,
// expect-object, screenshot, pref, quit) are always there; other layers add their own
// (view-level commands) with AutomationCommands::Global().Register(...).
//
// A command's routine reports failure with ctx.Fail("message") and returns; the driver then
// stops the script and exits non-zero, naming the line. Routines receive the context and
// the line by reference (both outlive the routine); a routine must not capture anything
// else by reference, so write commands as free functions or capture-less lambdas.
#pragma once

#include "engine/automation/AutomationScript.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Application;

class AutomationContext {
 public:
  virtual ~AutomationContext() = default;
  virtual Application& App() = 0;
  // Stops the script with a failure (the driver adds the file and line).
  virtual void Fail(std::string message) = 0;
  virtual bool Failed() const = 0;
  // Ends the script successfully, with the application's exit code.
  virtual void Finish(int exitCode) = 0;
  // Writes a line of the script's output (stdout by default).
  virtual void Print(std::string_view line) = 0;
  // Where screenshots with relative paths go.
  virtual const std::string& ScreenshotDir() const = 0;
};

struct AutomationCommand {
  std::string name;
  std::string usage;  // "tap PATH"
  int minArgs = 0;
  int maxArgs = 0;
  // Returns an error message for arguments that can never work (checked when loading).
  std::function<std::string(const AutomationLine&)> check;
  std::function<Routine(AutomationContext&, const AutomationLine&)> run;
};

class AutomationCommands {
 public:
  // The registry scripts use; holds the built-in commands from the start.
  static AutomationCommands& Global();

  // Adds or replaces a command.
  void Register(AutomationCommand command);
  const AutomationCommand* Find(std::string_view name) const;
  const std::map<std::string, AutomationCommand, std::less<>>& All() const { return commands_; }

 private:
  std::map<std::string, AutomationCommand, std::less<>> commands_;
};

// Adds wait, tap, wait-object, expect-object, screenshot, pref and quit.
void RegisterBuiltinAutomationCommands(AutomationCommands& commands);

// The longest time a script may wait for anything: a day of game time. A longer one is a
// mistake that would keep a --fast run stepping for ever.
inline constexpr double kMaxScriptSeconds = 86400;
// A number argument: a finite number of seconds from 0 to kMaxScriptSeconds; nullopt otherwise.
std::optional<double> ParseSeconds(std::string_view text);

}  // namespace engine
