// The engine's log: console output and sinks.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Global state
// ---------------------------------------------------------------------------------------------
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogSink*> sinks;
  LogLevel consoleLevel = LogLevel::Info;
  // The last line printed and how often it came again since.
  LogLevel lastLevel = LogLevel::Info;
  std::string lastLine;
  int repeats = 0;
  LogState() {
    if (const char* env = std::getenv("BINGO_LOG_LEVEL")) {
      if (!std::strcmp(env, "debug"))
        consoleLevel = LogLevel::Debug;
      else if (!std::strcmp(env, "warning"))
        consoleLevel = LogLevel::Warning;
      else if (!std::strcmp(env, "error"))
        consoleLevel = LogLevel::Error;
    }
  }
};

// A function-local static is built on first use and its initialization is thread-safe, so code
// that logs during static initialization still finds a constructed state.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

// Prints the held-back count of the last line; the caller holds the lock.
void FlushRepeats(LogState& s) {
  if (s.repeats == 0) return;
  std::fprintf(stderr, "[%s] (the line before came %d more time%s)\n", LevelName(s.lastLevel), s.repeats,
               s.repeats == 1 ? "" : "s");
  s.repeats = 0;
}

// Needs at <= text.size(): the subtraction is unsigned and would wrap for a larger offset.
bool StartsWith(std::string_view text, size_t at, std::string_view head) {
  return text.size() - at >= head.size() && text.compare(at, head.size(), head) == 0;
}

}  // namespace

std::string Log::StripMarkup(std::string_view text) {
  static constexpr std::string_view kTags[] = {"<color=", "</color>", "<size=", "</size>",
                                               "<b>",     "</b>",     "<i>",    "</i>"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      bool tag = false;
      for (std::string_view head : kTags) {
        if (!StartsWith(text, i, head)) continue;
        const size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;
        i = close;
        tag = true;
        break;
      }
      if (tag) continue;
    }
    out += text[i];
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Log
// ---------------------------------------------------------------------------------------------
void Log::Write(LogLevel level, std::string_view text, bool routine) {
  LogState& s = State();
  std::vector<LogSink*> sinks;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    if (level >= s.consoleLevel && (!routine || s.consoleLevel <= LogLevel::Info)) {
      std::string line = StripMarkup(text);
      if (level == s.lastLevel && line == s.lastLine) {
        ++s.repeats;
      } else {
        FlushRepeats(s);
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
        s.lastLevel = level;
        s.lastLine = std::move(line);
      }
    }
  }
  LogRecord record{level, std::string(text)};
  for (LogSink* sink : sinks) sink->Write(record);
}

bool Log::IsEnabled(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // One attached sink enables every level, because Write hands records to sinks whatever the
  // console level is.
  return level >= s.consoleLevel || !s.sinks.empty();
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

void Log::Flush() {
  std::lock_guard lock(State().mutex);
  // lastLine is kept, so the same line arriving after a flush is still held back and starts a new
  // count from 1.
  FlushRepeats(State());
  std::fflush(stderr);
}

LogLevel Log::ConsoleLevel() {
  std::lock_guard lock(State().mutex);
  return State().consoleLevel;
}

void Log::AddSink(LogSink* sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  // Removes every entry for this pointer, even if it was added twice; an unknown pointer changes
  // nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

// ---------------------------------------------------------------------------------------------
// LogCapture
// ---------------------------------------------------------------------------------------------
LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// The level must match exactly; a higher one does not count. An empty fragment matches any record
// of that level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.level == level && r.text.find(fragment) != std::string::npos;
  });
}

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.text.find(fragment) != std::string::npos;
  }));
}

std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace engine
