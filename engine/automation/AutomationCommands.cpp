// The command registry and the built-in commands.
#include "engine/automation/AutomationCommands.h"

#include "engine/app/Application.h"
#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/TextInputQueue.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------------------------
AutomationCommands& AutomationCommands::Global() {
  // The registry is filled before the static is set, so even the first caller finds the built-in
  // commands. It is not deleted, which keeps it usable while other statics are destroyed at exit.
  static AutomationCommands* commands = [] {
    auto* c = new AutomationCommands();
    RegisterBuiltinAutomationCommands(*c);
    return c;
  }();
  return *commands;
}

void AutomationCommands::Register(AutomationCommand command) {
  // The key is a separate copy: moving command.name into the map would leave the stored command
  // without its name.
  std::string name = command.name;
  commands_[std::move(name)] = std::move(command);
}

const AutomationCommand* AutomationCommands::Find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::optional<double> ParseSeconds(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::FromChars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value < 0 || value > kMaxScriptSeconds)
    return std::nullopt;
  return value;
}

// ---------------------------------------------------------------------------------------------
// Built-in commands
// ---------------------------------------------------------------------------------------------
namespace {

constexpr double kDefaultObjectTimeout = 10;

std::string CheckSeconds(const AutomationLine& line, size_t index) {
  // A missing argument is no error here, which lets an optional timeout be left out. The driver
  // checks the argument count before it calls this.
  if (index >= line.args.size() || ParseSeconds(line.args[index])) return {};
  return fmt::format("'{}' is not a number of seconds from 0 to {}", line.args[index], kMaxScriptSeconds);
}

// Why an object does not count as there (empty when it does).
std::string Absence(std::string_view path) {
  // The path is looked up afresh on each call, so a polling caller notices objects that appear,
  // vanish or change state between frames.
  SceneObject* o = SceneObject::FindPath(path);
  if (!o) return "not found";
  if (!o->ActiveInHierarchy()) return "inactive";
  return {};
}

// The value is used without a test because CheckSeconds accepted the same text when the script was
// loaded.
Routine RunWait(AutomationContext&, const AutomationLine& line) { co_await WaitSeconds(*ParseSeconds(line.args[0])); }

Routine RunTap(AutomationContext& ctx, const AutomationLine& line) {
  const std::string& path = line.args[0];
  SceneObject* target = SceneObject::FindPath(path);
  // This must come before any use of target, which is null when the path is not found.
  if (const std::string why = Absence(path); !why.empty()) {
    ctx.Fail(fmt::format("tap '{}': object {}", path, why));
    co_return;
  }
  const std::optional<Vec2> at = InputDispatcher::TapPoint(target);
  auto& dispatcher = ctx.App().Service<InputDispatcher>();
  // Having no tap point and hitting nothing at that point both leave hit null and share one
  // failure message.
  SceneObject* hit = at ? dispatcher.HitTest(*at) : nullptr;
  if (!hit) {
    ctx.Fail(fmt::format("tap '{}': nothing there takes taps", path));
    co_return;
  }
  // A person's tap lands on whatever is top-most: the object itself, one of its parts, or
  // (for an object with no graphic of its own) what it lies on; anything else covers it.
  if (hit != target && !hit->IsChildOf(target) && !target->IsChildOf(hit)) {
    ctx.Fail(fmt::format("tap '{}': covered by '{}'", path, hit->Path()));
    co_return;
  }
  dispatcher.TapAt(*at);
  co_await NextFrame();  // delivered in the next frame's input stage
}

Routine RunWaitObject(AutomationContext& ctx, const AutomationLine& line) {
  const std::string& path = line.args[0];
  // The given timeout was checked at load time, so it is used directly.
  const double timeout = line.args.size() > 1 ? *ParseSeconds(line.args[1]) : kDefaultObjectTimeout;
  const double start = Time::time();
  // Presence is tested before the timeout, so an object already there costs no frame, and one that
  // appears in the very frame the time runs out still counts. With a timeout of 2 and frames of
  // 0.5 s, the checks fall at 0, 0.5, 1, 1.5 and 2, and the last one fails if the object is still
  // absent. A timeout of 0 checks once.
  while (!Absence(path).empty()) {
    if (Time::time() - start >= timeout) {
      ctx.Fail(fmt::format("wait-object '{}': still {} after {} s", path, Absence(path), timeout));
      co_return;
    }
    co_await NextFrame();
  }
}

Routine RunExpectObject(AutomationContext& ctx, const AutomationLine& line) {
  if (const std::string why = Absence(line.args[0]); !why.empty())
    ctx.Fail(fmt::format("expect-object '{}': object {}", line.args[0], why));
  // Makes this function a coroutine, though it waits for no frame.
  co_return;
}

Routine RunScreenshot(AutomationContext& ctx, const AutomationLine& line) {
  // The frame drawn after the commands so far is ready one frame on.
  co_await NextFrame();
  std::filesystem::path file(line.args[0]);
  // With the directory "out", "menu/a.png" becomes "out/menu/a.png"; an absolute path is kept as
  // it is.
  if (file.is_relative()) file = std::filesystem::path(ctx.ScreenshotDir()) / file;
  Renderer* renderer = ctx.App().FindService<Renderer>();
  if (!renderer) {
    ctx.Fail(fmt::format("screenshot '{}': no renderer is installed", file.string()));
    co_return;
  }
  // Passing an error code keeps create_directories from throwing on a file system error. The
  // result of SaveScreenshot decides whether the command fails.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!renderer->SaveScreenshot(file.string())) {
    ctx.Fail(fmt::format("screenshot '{}' was not saved (this run has no renderer that draws)", file.string()));
    co_return;
  }
  ctx.Print(fmt::format("screenshot {}", file.string()));
}

Routine RunPref(AutomationContext& ctx, const AutomationLine& line) {
  const std::string& key = line.args[0];
  // An unset key is reported as output and does not fail the script.
  if (!Preferences::HasKey(key)) {
    ctx.Print(fmt::format("pref {} (not set)", key));
    co_return;
  }
  // The store keeps texts and integers apart; a text read of an integer gives the fallback.
  static const std::string kNoText = "\x01no text\x01";
  // Getting the fallback back means that no text is stored under the key, so it is read as an
  // integer instead. An empty stored text differs from the fallback and prints as text.
  const std::string text = Preferences::GetString(key, kNoText);
  if (text != kNoText)
    ctx.Print(fmt::format("pref {} = {}", key, text));
  else
    ctx.Print(fmt::format("pref {} = {}", key, Preferences::GetInt(key)));
}

// Types into the focused text input as a keyboard would, then submits (editing ends).
Routine RunType(AutomationContext& ctx, const AutomationLine& line) {
  auto& dispatcher = ctx.App().Service<InputDispatcher>();
  if (!dispatcher.Focused()) {
    ctx.Fail("type: no text input has focus (tap one first)");
    co_return;
  }
  auto& queue = ctx.App().Service<TextInputQueue>();
  // The text goes in ahead of the submit, because the submit ends editing.
  queue.PushText(line.args[0]);
  queue.PushSubmit();
  co_await NextFrame();  // delivered in the next frame's input stage
}

// The Back key (Escape on a desktop), as the keyboard gives it.
Routine RunBack(AutomationContext& ctx, const AutomationLine&) {
  ctx.App().Service<InputDispatcher>().PressBack();
  co_await NextFrame();  // delivered in the next frame's input stage
}

Routine RunQuit(AutomationContext& ctx, const AutomationLine&) {
  // Finish only sets flags and asks the application to quit. The driver sees the stop request once
  // this routine returns, and runs no further line.
  ctx.Finish(0);
  co_return;
}

}  // namespace

void RegisterBuiltinAutomationCommands(AutomationCommands& c) {
  c.Register({"wait", "wait SECONDS", 1, 1, [](const AutomationLine& l) { return CheckSeconds(l, 0); }, RunWait});
  c.Register({"tap", "tap PATH", 1, 1, nullptr, RunTap});
  c.Register({"wait-object", "wait-object PATH [TIMEOUT]", 1, 2,
              [](const AutomationLine& l) { return CheckSeconds(l, 1); }, RunWaitObject});
  c.Register({"expect-object", "expect-object PATH", 1, 1, nullptr, RunExpectObject});
  c.Register({"screenshot", "screenshot FILE", 1, 1, nullptr, RunScreenshot});
  c.Register({"pref", "pref KEY", 1, 1, nullptr, RunPref});
  c.Register({"type", "type TEXT", 1, 1, nullptr, RunType});
  c.Register({"back", "back", 0, 0, nullptr, RunBack});
  c.Register({"quit", "quit", 0, 0, nullptr, RunQuit});
}

}  // namespace engine
