// Loading, checking and running automation scripts.
#include "engine/automation/AutomationDriver.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <cassert>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

// Checks a whole script against the command registry, then runs it as one routine that awaits each
// command in turn. A load must succeed before Start has any effect. Commands call back through
// Fail and Finish, which set flags that Run reads after each command and ask the application to
// quit. The routine uses this driver's members, so destruction stops it, provided its application
// is still the current one.
AutomationDriver::~AutomationDriver() {
  if (routine_ && app_ && Application::Current() == app_) app_->Routines().Stop(routine_);
}

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------
bool AutomationDriver::LoadFile(const std::string& path) {
  // Binary mode hands the parser the file's bytes without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = fmt::format("script '{}': cannot be read", path);
    Log::Error(error_);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path);
}

bool AutomationDriver::LoadText(std::string_view text, std::string name) {
  // Cleared first, so that after a failed load Start does nothing.
  loaded_ = false;
  std::string parseError;
  auto script = AutomationScript::Parse(text, std::move(name), parseError);
  if (!script) {
    error_ = "script " + parseError;
    Log::Error(error_);
    return false;
  }
  const AutomationCommands& commands = AutomationCommands::Global();
  for (const AutomationLine& line : script->lines) {
    std::string problem;
    const AutomationCommand* c = commands.Find(line.command);
    const int n = static_cast<int>(line.args.size());
    // The count is tested before the command's own check, so "wait" without an argument gets the
    // usage message.
    if (!c)
      problem = fmt::format("unknown command '{}'", line.command);
    else if (n < c->minArgs || n > c->maxArgs)
      problem = fmt::format("usage: {}", c->usage);
    else if (c->check)
      problem = c->check(line);
    if (!problem.empty()) {
      error_ = fmt::format("script {}:{}: {} (in '{}')", script->name, line.number, problem, line.text);
      Log::Error(error_);
      return false;
    }
  }
  // The script is taken over only after each line has passed; a rejected one leaves script_ as it
  // was.
  script_ = std::move(*script);
  loaded_ = true;
  error_.clear();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------------------------
void AutomationDriver::Start() {
  app_ = Application::Current();
  assert(app_ && "AutomationDriver::Start needs a running application");
  if (!loaded_ || running_) return;
  running_ = true;
  routine_ = app_->Routines().Start(Run(), nullptr);
}

Routine AutomationDriver::Run() {
  Log::Infof("script {}: {} commands", script_.name, script_.lines.size());
  // The line is a reference into script_ that commands hold across frames, so script_ must not
  // change during the run.
  for (const AutomationLine& line : script_.lines) {
    currentLine_ = line.number;
    const AutomationCommand* c = AutomationCommands::Global().Find(line.command);
    if (!c) {  // removed from the registry after loading
      Fail(fmt::format("unknown command '{}'", line.command));
      co_return;
    }
    co_await c->run(*this, line);
    // Fail or Finish has already set the final state and asked to quit, so Run leaves without
    // touching it. currentLine_ keeps the line that ended the script.
    if (failed_ || stopRequested_) co_return;
  }
  currentLine_ = 0;
  running_ = false;
  finished_ = true;
  Log::Infof("script {}: done", script_.name);
  if (quitAtEnd) App().Quit(0);
}

Application& AutomationDriver::App() {
  // Lets App work before Start has set the pointer.
  if (!app_) app_ = Application::Current();
  return *app_;
}

void AutomationDriver::Fail(std::string message) {
  // Only the first failure is kept, so error_ names the original cause.
  if (failed_) return;
  failed_ = true;
  running_ = false;
  error_ = fmt::format("script {}:{}: {}", script_.name, currentLine_, message);
  Log::Error(error_);
  Stop(1);
}

void AutomationDriver::Finish(int exitCode) {
  // Kept apart from failed_, so a script ended by a command does not read as failed.
  stopRequested_ = true;
  running_ = false;
  finished_ = true;
  Log::Infof("script {}:{}: quit", script_.name, currentLine_);
  Stop(exitCode);
}

void AutomationDriver::Stop(int exitCode) { App().Quit(exitCode); }

void AutomationDriver::Print(std::string_view line) {
  if (output) {
    output(line);
    return;
  }
  // A string_view need not end in a null, so the write goes by length.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace engine
