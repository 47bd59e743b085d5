// The preference store kept on disk: one SQLite file ("prefs.sqlite") in the user's data
// folder, private to the user (file 0600, a folder it creates 0700), in WAL mode. Depends
// on SQLite and the engine log.
//
// Every value lives in an in-memory copy, so writes are visible to reads at once; Flush()
// writes the changes since the last flush in one transaction (inside a PreferenceTransaction,
// every flush of the scope in one transaction at its end). A crash or SIGKILL at any
// moment therefore leaves exactly the state of the last completed flush (or of the one
// under way, if its commit reached the disk) - never a mix. Keys and values are bound as
// parameters and stored as bytes, so any text (quotes, NULs, SQL) comes back verbatim.
// Use it from the main thread only.
#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The user's data folder: $XDG_DATA_HOME/bingo, else ~/.local/share/bingo. Empty (with a
// log line) when neither an absolute XDG_DATA_HOME nor a home folder is known.
std::filesystem::path DefaultDataDir();

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // ---- opening ----------------------------------------------------------------------------
  // Opens dataDir/prefs.sqlite, creating the folder and the file as needed. On failure (no
  // access, a damaged file, a file of a newer format) logs one line naming the file, leaves
  // the file as it is and returns nullptr; the caller can fall back to memory.
  [[nodiscard]] static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& dataDir);
  // Writes what is not flushed yet, then closes the file.
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // ---- values (PreferenceStore) -----------------------------------------------------------
  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  int GetInt(std::string_view key, int fallback = 0) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetInt(std::string_view key, int value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // ---- inspection -------------------------------------------------------------------------
  const std::filesystem::path& File() const { return file_; }
  // True when some write has not reached the file yet.
  bool HasPendingWrites() const { return cleared_ || !dirty_.empty(); }

 protected:
  // One SQLite transaction with every change since the last commit; false (and a log line)
  // when it failed, in which case the changes stay pending for the next commit. Flush() calls
  // it at once outside a PreferenceTransaction, and at the outermost one's end inside.
  bool Commit() override;

 private:
  using Value = std::variant<std::string, int>;

  SqlitePreferenceStore(std::filesystem::path file, sqlite3* db);
  bool Prepare();
  bool LoadAll();
  bool WritePending();
  void Finalize();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last flush
  bool cleared_ = false;                      // DeleteAll since the last flush
};

}  // namespace engine
