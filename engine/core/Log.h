// The engine's log: levelled lines to stderr and to any attached sink. Tests attach a
// LogCapture to check that a behaviour "logs the line X". Sinks get lines with their text as
// given (the SDK's colour tags stay in the text); the terminal gets them without markup, and
// a line repeated right after itself is counted instead of printed again.
#pragma once

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
  LogLevel level;
  std::string text;
};

// Receives every line at or above the log's level. Sinks are called on the thread that logs.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text, bool routine = false);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // fmt-style helpers: Log::Errorf("cannot open {}", path).
  template <class... A>
  static void Debugf(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  // A routine event (an advert's callback, a cooldown starting or ending): sinks such as the log
  // file keep it at its level, but the terminal shows it only when it shows info lines too.
  static void Routine(LogLevel level, std::string_view text) { Write(level, text, true); }
  template <class... A>
  static void RoutineWarningf(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...), true);
  }
  // True when a line at this level would reach stderr or a sink: callers of hot paths skip
  // formatting lines that nobody reads.
  static bool IsEnabled(LogLevel level);

  // Lines below this level reach neither stderr nor sinks' console echo (sinks see all).
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
  // Prints the count of a repeated line still held back (call before exiting).
  static void Flush();
  // The text without rich-text markup: colour, size, bold and italic tags.
  static std::string StripMarkup(std::string_view text);
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
};

// Collects every line logged while it lives. Use in tests:
//   engine::LogCapture log; DoThing(); EXPECT_TRUE(log.Contains("cannot open"));
class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogRecord& record) override;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  std::vector<LogRecord> Records() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

}  // namespace engine
