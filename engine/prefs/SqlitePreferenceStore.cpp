// SQLite preference store: private file creation, schema, loading into memory and
// transactional flushes with bound parameters only.
#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------------------------
// One row per key; key and text values are stored as bytes so that nothing is reinterpreted.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key BLOB PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 0: text, 1: integer
    " value"
    ") WITHOUT ROWID";
// Kept in the file's user_version; Open refuses a file with a higher number. The statement in Open
// that stamps a new file spells the number out as a literal, so the two change together.
constexpr int kFormatVersion = 1;
// Stored in the kind column of each row, so renumbering the kinds would make existing files read
// wrongly.
constexpr int kKindText = 0;
constexpr int kKindInt = 1;
// How long a flush waits for another process that holds the file's write lock.
constexpr int kBusyTimeoutMs = 2000;

// The message belongs to the most recent call on the handle, so it has to be read before anything
// else runs on it. The handle is null when SQLite could not even allocate one.
std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A statement that lives for one query.
class Statement {
 public:
  // A failed prepare leaves the object empty rather than throwing, so callers test it before
  // stepping. Finalizing the null statement afterwards does nothing.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The text of the first column of the first row, or none.
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
  Statement st(db, sql);
  if (!st || sqlite3_step(st.get()) != SQLITE_ROW) return false;
  // SQL NULL comes back as a null pointer and is turned into an empty text. The text belongs to
  // the statement, so it is copied before st is finalized on return.
  const unsigned char* text = sqlite3_column_text(st.get(), 0);
  out = text ? reinterpret_cast<const char*>(text) : "";
  return true;
}

bool QueryInt(sqlite3* db, const char* sql, int& out) {
  Statement st(db, sql);
  if (!st || sqlite3_step(st.get()) != SQLITE_ROW) return false;
  out = sqlite3_column_int(st.get(), 0);
  return true;
}

// Asks for the blob before its size, since the first call may convert the value and so settle the
// length. A number is converted to its decimal digits, which is how LoadAll keeps an out-of-range
// integer as text.
std::string ColumnBytes(sqlite3_stmt* st, int column) {
  const void* data = sqlite3_column_blob(st, column);
  const int size = sqlite3_column_bytes(st, column);
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A key as a log line shows it: control bytes escaped, cut when long.
std::string Printable(std::string_view key) {
  std::string out;
  // Works on bytes: a newline becomes \x0A and a quote \x22, so a key can neither break the log
  // line nor end its quotes early. Bytes from 0x80 up pass through, which keeps UTF-8 readable.
  for (unsigned char c : key.substr(0, 120)) {
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\')
      out += fmt::format("\\x{:02X}", c);
    else
      out.push_back(static_cast<char>(c));
  }
  if (key.size() > 120) out += "…";
  return out;
}

bool BindBytes(sqlite3_stmt* st, int index, std::string_view bytes) {
  // A zero-length blob still binds as a blob (not NULL) through zeroblob.
  if (bytes.empty()) return sqlite3_bind_zeroblob(st, index, 0) == SQLITE_OK;
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes need not outlive the
  // call.
  return sqlite3_bind_blob64(st, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
}

// ---------------------------------------------------------------------------------------------
// Private folder and file
// ---------------------------------------------------------------------------------------------
// Creates the missing folders of dir, each private to the user; existing ones are left as
// they are (the user chose them).
bool EnsureFolder(const fs::path& dir) {
  std::vector<fs::path> missing;
  std::error_code ec;
  // Walks upwards to the nearest existing folder, collecting what is missing. For /a/b/c where
  // only /a exists, missing holds /a/b/c and then /a/b.
  for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
    if (fs::exists(p, ec)) {
      if (!fs::is_directory(p, ec)) {
        Log::Errorf("Preferences: '{}' is not a folder", p.string());
        return false;
      }
      break;
    }
    missing.push_back(p);
    // The root is its own parent, so without this stop the walk would never end if the root could
    // not be examined.
    if (p == p.parent_path()) break;
  }
  // Runs in reverse because a parent must exist before its child: /a/b first, then /a/b/c. EEXIST
  // is accepted, as the folder may have appeared since the walk.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      Log::Errorf("Preferences: cannot create the folder '{}': {}", it->string(), std::strerror(errno));
      return false;
    }
    ::chmod(it->c_str(), 0700);  // whatever the umask took away or left
  }
  return true;
}

// Makes sure the file exists with mode 0600 before SQLite opens it; SQLite gives its WAL
// and shared-memory files the database file's mode.
bool EnsurePrivateFile(const fs::path& file) {
  // The descriptor is closed again before SQLite opens the file: closing any descriptor of a file
  // drops the POSIX locks the process holds on it, including those SQLite would have taken.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Errorf("Preferences: cannot open '{}': {}", file.string(), std::strerror(errno));
    return false;
  }
  // Checks and changes the mode through the descriptor, so both act on the very file that was
  // opened even if the path is replaced meanwhile.
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) Log::Errorf("Preferences: '{}' is not a regular file", file.string());
  // Also narrows a file that already existed with a wider mode, such as 0644. A file that cannot
  // be made private is not used.
  if (ok && (st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
    Log::Errorf("Preferences: cannot make '{}' private: {}", file.string(), std::strerror(errno));
    ok = false;
  }
  ::close(fd);
  if (!ok) return false;
  // Side files left by an earlier run get the same mode.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = file.string() + suffix;
    struct stat sst {};
    // lstat does not follow links, so a symbolic link under a side file's name fails the
    // regular-file test and is left alone. The mask 077 picks out files that grant anything to
    // group or others.
    if (::lstat(side.c_str(), &sst) == 0 && S_ISREG(sst.st_mode) && (sst.st_mode & 077)) ::chmod(side.c_str(), 0600);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Data folder
// ---------------------------------------------------------------------------------------------
fs::path DefaultDataDir() {
  // Relative values are ignored, as the XDG base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "bingo";
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') {
    // The user database is the fallback when HOME is unset or relative; its answer has to pass the
    // same absolute-path test below.
    const struct passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || *home != '/') {
    Log::Error("Preferences: no data folder (neither XDG_DATA_HOME nor a home folder is set)");
    return {};
  }
  return fs::path(home) / ".local" / "share" / "bingo";
}

// ---------------------------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------------------------
SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& dataDir) {
  if (dataDir.empty()) {
    Log::Error("Preferences: no data folder given");
    return nullptr;
  }
  const fs::path file = dataDir / kFileName;
  if (!EnsureFolder(dataDir) || !EnsurePrivateFile(file)) return nullptr;

  sqlite3* db = nullptr;
  // Opened without the create flag, because EnsurePrivateFile has already made the file with the
  // right mode. An empty file counts as a valid, empty database.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    Log::Errorf("Preferences: cannot open '{}': {}", file.string(), ErrorText(db));
    // SQLite usually hands out a handle even when opening fails, and it must still be closed. No
    // store owns it yet, so that happens here by hand.
    sqlite3_close_v2(db);
    return nullptr;
  }
  // From here on the store owns the handle, so each early return below closes it through the
  // destructor.
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // The integrity check comes first: it is where a damaged file shows.
  std::string check;
  if (!QueryText(db, "PRAGMA quick_check", check) || check != "ok") {
    Log::Errorf("Preferences: '{}' is damaged ({}); it is left as it is and not used", file.string(),
                check.empty() ? ErrorText(db) : check);
    return nullptr;
  }
  // Nothing is written to the file before it is known to be ours and of a format we read.
  int version = 0;
  // A new file reports version 0 and no table. A file with the table but still at version 0, left
  // by a setup that stopped half way, is accepted too: creating the table again does nothing and
  // the version is then stamped.
  int tables = 0;
  if (!QueryInt(db, "PRAGMA user_version", version) ||
      !QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", tables)) {
    Log::Errorf("Preferences: cannot read '{}': {}", file.string(), ErrorText(db));
    return nullptr;
  }
  if (version > kFormatVersion) {
    Log::Errorf("Preferences: '{}' was written by a newer version (format {}); it is left as it is", file.string(),
                version);
    return nullptr;
  }
  // The statement is prepared but never stepped: preparing it already fails if one of the three
  // columns is absent, so a different table that happens to be called prefs is refused before
  // anything is written.
  if (tables > 0 && !Statement(db, "SELECT key, kind, value FROM prefs LIMIT 0")) {
    Log::Errorf("Preferences: cannot read '{}': {}", file.string(), ErrorText(db));
    return nullptr;
  }
  std::string mode;
  if (!QueryText(db, "PRAGMA journal_mode=WAL", mode)) {
    Log::Errorf("Preferences: cannot open '{}': {}", file.string(), ErrorText(db));
    return nullptr;
  }
  if (mode != "wal") Log::Warningf("Preferences: '{}' runs in journal mode '{}' (no WAL here)", file.string(), mode);
  // Each commit reaches the disk before Flush returns.
  if (!Exec(db, "PRAGMA synchronous=FULL") || !Exec(db, kSchema) ||
      (version < kFormatVersion && !Exec(db, "PRAGMA user_version=1"))) {
    Log::Errorf("Preferences: cannot set up '{}': {}", file.string(), ErrorText(db));
    return nullptr;
  }
  // Comes after the schema step, because preparing the statements fails while the table does not
  // exist.
  if (!store->Prepare() || !store->LoadAll()) {
    Log::Errorf("Preferences: cannot read '{}': {}", file.string(), ErrorText(db));
    return nullptr;
  }
  return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // Calls Commit directly, so writes held by an open transaction are written too. The upsert_ test
  // skips a store whose Open gave up before its statements were prepared.
  if (db_ && upsert_ && HasPendingWrites()) Commit();
  // Statements go before the connection, as close_v2 would otherwise keep the connection alive
  // until the last one is finalized.
  Finalize();
  sqlite3_close_v2(db_);
}

// Stops at the first failure, leaving the later pointers null, which Finalize accepts. The upsert
// lets WritePending store a key without knowing whether its row exists.
bool SqlitePreferenceStore::Prepare() {
  return sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &removeAll_, nullptr) == SQLITE_OK;
}

void SqlitePreferenceStore::Finalize() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(removeAll_);
  upsert_ = remove_ = removeAll_ = nullptr;
}

bool SqlitePreferenceStore::LoadAll() {
  Statement st(db_, "SELECT key, kind, value FROM prefs");
  if (!st) return false;
  struct Unreadable {
    std::string key, value, why;
  };
  std::vector<Unreadable> unreadable;
  int rc;
  // Rows that cannot be represented are only collected here, because a free backup name can be
  // chosen only after all keys have been read.
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    std::string key = ColumnBytes(st.get(), 0);
    const int kind = sqlite3_column_int(st.get(), 1);
    if (kind == kKindText) {
      values_.insert_or_assign(std::move(key), ColumnBytes(st.get(), 2));
    } else if (kind == kKindInt && sqlite3_column_type(st.get(), 2) == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(st.get(), 2);
      // SQLite integers have 64 bits. With a 32-bit int, 3000000000 exceeds 2147483647, so it is
      // set aside as the text "3000000000" rather than cut to another number.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        unreadable.push_back({std::move(key), ColumnBytes(st.get(), 2), "an out-of-range number"});
        continue;
      }
      values_.insert_or_assign(std::move(key), static_cast<int>(v));
    } else {
      unreadable.push_back({std::move(key), ColumnBytes(st.get(), 2), "a value of unknown form"});
    }
  }
  // Any other end means the read broke off. A partly filled map would make existing keys look
  // absent, so the load fails as a whole.
  if (rc != SQLITE_DONE) return false;
  // An unreadable value is kept aside as text under "<key>.damaged" (".damaged.N" when an
  // earlier backup with another text is there), written with the next flush, so that the
  // key's owner starting afresh never loses it. Backups are placed once every key is known.
  std::set<std::string, std::less<>> unreadableKeys;
  // These keys are not in values_, yet their rows are still in the file, so a backup written under
  // such a name would overwrite another unreadable value.
  for (const Unreadable& u : unreadable) unreadableKeys.insert(u.key);
  for (Unreadable& u : unreadable) {
    std::string backup = u.key + ".damaged";
    // Tries names until one is free or already holds this text. If "a.damaged" holds another text,
    // the next candidates are "a.damaged.2" and "a.damaged.3".
    for (int n = 2;; ++n) {
      auto it = values_.find(backup);
      if (it == values_.end() && !unreadableKeys.contains(backup)) break;
      if (it == values_.end()) {
        backup = u.key + ".damaged." + std::to_string(n);
        continue;
      }
      // The unreadable row stays in the file until its key is written again, so each start meets
      // it anew. Reusing a backup with the same text keeps copies from piling up.
      if (const auto* text = std::get_if<std::string>(&it->second); text && *text == u.value) break;
      backup = u.key + ".damaged." + std::to_string(n);
    }
    Log::Warningf("Preferences: '{}' holds {} under the key \"{}\"; it is kept under \"{}\" and the key starts afresh",
                  file_.string(), u.why, Printable(u.key), Printable(backup));
    values_.insert_or_assign(backup, std::move(u.value));
    dirty_.insert(std::move(backup));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------
bool SqlitePreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Values are not converted between kinds: a key last written by SetInt yields the fallback here
// although HasKey reports true. GetInt treats text the same way.
std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

int SqlitePreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  // The new value may replace one of the other kind. Only the key is marked, so setting 5 and then
  // 7 before a flush writes one row, with 7.
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_.emplace(key);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_.emplace(key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // A key that is not in memory is not marked, so deleting it gives the next flush no work.
  if (it == values_.end()) return;
  values_.erase(it);
  // A marked key with no value in memory is how WritePending recognises a deletion.
  dirty_.emplace(key);
}

void SqlitePreferenceStore::DeleteAll() {
  values_.clear();
  // Earlier marks are dropped because emptying the table covers them. Keys set afterwards are
  // marked again and written after the table is emptied.
  dirty_.clear();
  cleared_ = true;
}

// ---------------------------------------------------------------------------------------------
// Flush
// ---------------------------------------------------------------------------------------------
bool SqlitePreferenceStore::Commit() {
  if (!HasPendingWrites()) return true;
  // IMMEDIATE takes the write lock at once, so waiting for another process, up to kBusyTimeoutMs,
  // happens here and not after some rows are written.
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    Log::Errorf("Preferences: flush to '{}' failed: {}", file_.string(), ErrorText(db_));
    return false;
  }
  if (!WritePending() || !Exec(db_, "COMMIT")) {
    // Logged before the rollback, which would replace the error text.
    Log::Errorf("Preferences: flush to '{}' failed: {}", file_.string(), ErrorText(db_));
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail. The
    // dirty keys and the cleared flag are untouched, so the next commit repeats all the work.
    Exec(db_, "ROLLBACK");
    return false;
  }
  // Forgotten only after COMMIT succeeded.
  dirty_.clear();
  cleared_ = false;
  return true;
}

bool SqlitePreferenceStore::WritePending() {
  // Resetting makes the shared statement ready for its next key, and clearing the bindings
  // releases the copied bytes. The step's result is taken first, as it decides success.
  auto run = [](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  };
  // Must precede the loop, or it would delete the rows just written. After DeleteAll, setting a
  // and b and deleting a, the table is emptied, a is skipped and b is inserted.
  if (cleared_ && !run(removeAll_)) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      if (cleared_) continue;  // already gone with the rest
      if (!BindBytes(remove_, 1, key) || !run(remove_)) return false;
      continue;
    }
    // Parameters 1, 2 and 3 are key, kind and value. The && chain stops at the first failed
    // binding, and the statement then does not run.
    bool bound = BindBytes(upsert_, 1, key);
    if (auto* s = std::get_if<std::string>(&it->second)) {
      bound = bound && sqlite3_bind_int(upsert_, 2, kKindText) == SQLITE_OK && BindBytes(upsert_, 3, *s);
    } else {
      bound = bound && sqlite3_bind_int(upsert_, 2, kKindInt) == SQLITE_OK &&
              sqlite3_bind_int(upsert_, 3, std::get<int>(it->second)) == SQLITE_OK;
    }
    if (!bound || !run(upsert_)) {
      // When a binding failed, run was not called, so the statement is cleaned here for the next
      // attempt; after a failed run, repeating this does no harm.
      sqlite3_reset(upsert_);
      sqlite3_clear_bindings(upsert_);
      return false;
    }
  }
  return true;
}

}  // namespace engine
