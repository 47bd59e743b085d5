// A log file for a program's run: every line from a level up (info by default), without
// markup and with the UTC time, appended to one file that is capped in size; when the next
// line would pass the cap the file moves to "<name>.1" (older ones to ".2" ... up to `keep`,
// the oldest is dropped) and a new file starts. Attach it as a sink of the engine's log.
#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace engine {

class LogFile final : public LogSink {
 public:
  struct Options {
    uintmax_t maxBytes = 1u << 20;  // one file's cap
    int keep = 3;                   // older files kept beside it
    LogLevel level = LogLevel::Info;
  };
  // Opens (appends to) the file, making its folder; nullptr and an error line when it cannot.
  static std::unique_ptr<LogFile> Open(const std::filesystem::path& file, Options options);
  static std::unique_ptr<LogFile> Open(const std::filesystem::path& file) { return Open(file, Options{}); }
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Write(const LogRecord& record) override;
  const std::filesystem::path& Path() const { return path_; }

 private:
  LogFile(std::filesystem::path path, Options options) : path_(std::move(path)), options_(options) {}
  bool Reopen();
  void Rotate();

  std::filesystem::path path_;
  Options options_;
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  uintmax_t size_ = 0;
};

}  // namespace engine
