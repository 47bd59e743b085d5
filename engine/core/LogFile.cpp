// The size-capped, rotated log file.
#include "engine/core/LogFile.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// Appends log records to a file that is rotated by size. Open hands out a LogFile only once Reopen
// has succeeded, and Write then filters by level, formats the line and appends it under the mutex.
// size_ tracks the bytes in the current file, so Write can call Rotate before a line would pass
// the cap, without asking the file system each time.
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

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return fmt::format("{}.{:03}Z", text, ms);
}

// Appends to the whole name instead of replacing the extension: "app.log" with 2 gives
// "app.log.2".
std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  return std::filesystem::path(file.string() + "." + std::to_string(n));
}

}  // namespace

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& file, Options options) {
  std::unique_ptr<LogFile> log(new LogFile(file, options));
  std::error_code ec;
  // Permissions are narrowed only on a folder made here; an existing one keeps its own. Errors
  // land in ec and are not checked, since a folder that can't be used makes Reopen fail.
  if (file.has_parent_path() && !std::filesystem::exists(file.parent_path(), ec)) {
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all, ec);
  }
  if (!log->Reopen()) {
    Log::Errorf("LogFile: cannot write the log file '{}'", file.string());
    return nullptr;
  }
  return log;
}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

bool LogFile::Reopen() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Private to the user, like the rest of the data folder.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "a");
  if (!file_) {
    ::close(fd);
    return false;
  }
  std::error_code ec;
  // Appending continues an earlier file, so its existing bytes count towards the cap.
  size_ = std::filesystem::file_size(path_, ec);
  if (ec) size_ = 0;
  return true;
}

// Write calls this with mutex_ held. The file is closed first, so the handle doesn't follow the
// renamed file.
void LogFile::Rotate() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  if (options_.keep <= 0) {
    std::filesystem::remove(path_, ec);
  } else {
    std::filesystem::remove(Numbered(path_, options_.keep), ec);
    // Goes from the highest number down so that no rename overwrites a file still to be moved.
    // With keep 3, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2", then the live file
    // becomes ".1".
    for (int n = options_.keep - 1; n >= 1; --n)
      if (std::filesystem::exists(Numbered(path_, n), ec))
        std::filesystem::rename(Numbered(path_, n), Numbered(path_, n + 1), ec);
    std::filesystem::rename(path_, Numbered(path_, 1), ec);
  }
  Reopen();
}

void LogFile::Write(const LogRecord& record) {
  if (record.level < options_.level) return;
  const std::string line =
      fmt::format("{} [{}] {}\n", UtcNow(), LevelName(record.level), Log::StripMarkup(record.text));
  std::lock_guard lock(mutex_);
  // With a cap of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte one rotates.
  // The size_ > 0 test lets a line longer than the cap into an empty file instead of rotating for
  // nothing.
  if (size_ > 0 && size_ + line.size() > options_.maxBytes) Rotate();
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  // Hands each line to the system at once, so it isn't lost in the stdio buffer if the process
  // crashes.
  std::fflush(file_);
  size_ += line.size();
}

}  // namespace engine
