// The SQLite preference store: values by key across close and reopen, flush as the only way
// to the file, verbatim bytes, private file modes, refusal of damaged files, and a child
// process killed at random moments that never leaves a mix of two flushes.
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using testsupport::TempDir;

// The tests write through a SqlitePreferenceStore in a temporary folder and judge the result from
// a newly opened store, from the file's bytes and modes, or from the captured log. One
// parameterized suite holds the in-memory store to the same value rules. The crash test forks a
// writer whose values all carry a generation number, kills it, and checks that the file holds one
// whole generation. The small helpers here read, spoil or rewrite files without going through the
// store.
unsigned Mode(const fs::path& p) {
  struct stat st {};
  // A missing file gives 0, which matches none of the modes the tests expect.
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content and creates the file if needed. The temporary stream closes at the
// end of the statement, so the bytes are written before the next step reads them.
void WriteBytes(const fs::path& p, std::string_view bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Runs SQL on a database file directly, as another program might have.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // Opening creates the file when it is missing, which the cases that spoil an empty folder rely
  // on. A failed ASSERT leaves only this helper, not the calling test.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Runs every statement of a text separated by semicolons, as the case with two INSERTs needs.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The value is copied, because the pointer from getenv may no longer hold once the variable is
    // changed. A null value in the constructor means unset.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional means that the variable did not exist before, which differs from one set
    // to empty text.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The same value rules for the file store and the in-memory store
// ---------------------------------------------------------------------------------------------
class StoreContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The parameter picks the store: true for the file, false for memory.
    if (GetParam()) {
      sqlite_ = SqlitePreferenceStore::Open(dir_.Path());
      ASSERT_NE(sqlite_, nullptr);
      store_ = sqlite_.get();
    } else {
      store_ = &memory_;
    }
  }
  // Declared before sqlite_ so that it is destroyed after it: the store closes its file while the
  // folder object still exists.
  TempDir dir_;
  MemoryPreferenceStore memory_;
  std::unique_ptr<SqlitePreferenceStore> sqlite_;
  // Owns nothing; it points to memory_ or to the object held by sqlite_.
  PreferenceStore* store_ = nullptr;
};

TEST_P(StoreContract, ValuesByKeyWithTypedFallbacks) {
  PreferenceStore& s = *store_;
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetString("a", "none"), "none");
  EXPECT_EQ(s.GetInt("a", -1), -1);
  s.SetString("a", "text");
  s.SetInt("n", 42);
  EXPECT_TRUE(s.HasKey("a"));
  EXPECT_EQ(s.GetString("a"), "text") << "writes are visible before any flush";
  EXPECT_EQ(s.GetInt("n"), 42);
  // The fallback 7 comes back, not 0 or an error, and the stored text stays as it was.
  EXPECT_EQ(s.GetInt("a", 7), 7) << "a text value does not read as a number";
  EXPECT_EQ(s.GetString("n", "x"), "x") << "a number does not read as text";
  s.SetInt("a", 5);
  EXPECT_EQ(s.GetInt("a"), 5) << "a key can change its kind";
  s.DeleteKey("a");
  // Deleting a key that was never set is allowed and changes nothing.
  s.DeleteKey("never-set");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("n"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("n"));
  EXPECT_TRUE(s.Flush());
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Sqlite"s : "Memory"s; });

// ---------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------
TEST(SqlitePreferenceStore, ValuesSurviveCloseAndReopenVerbatim) {
  TempDir dir;
  // The s suffix keeps what follows an embedded NUL; a plain literal would be cut there. The other
  // entries would break a store that built its SQL by pasting text, or that demanded valid UTF-8.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"plain", "value"},
      {"quote'key", "it's \"quoted\""},
      {"sql", "x'); DROP TABLE prefs; --"},
      {"'; DELETE FROM prefs WHERE '1'='1", "key is SQL"},
      {"nul\0key"s, "nul\0value\0"s},
      {"", "empty key"},
      {"empty value", ""},
      {"utf8 \xe0\xb8\x81 \xe4\xb8\xad", "\xf0\x9f\x8e\xb2 bingo"},
      {"not utf8", "\xff\xfe\x80"},
      {"%s %n ?1 :name", "{0} {}"},
      {"json", R"({"coins": 10, "list": [1, 2]})"},
  };
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}, {"neg", -17}};
  {
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    for (auto& [k, v] : texts) store->SetString(k, v);
    for (auto& [k, v] : ints) store->SetInt(k, v);
    // Flushed first and deleted afterwards, so that the delete has to remove a row already in the
    // file and not just cancel a pending write.
    store->SetString("deleted", "x");
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("deleted");
    ASSERT_TRUE(store->Flush());
  }
  auto store = SqlitePreferenceStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  for (auto& [k, v] : texts) {
    EXPECT_TRUE(store->HasKey(k)) << k;
    EXPECT_EQ(store->GetString(k, "<missing>"), v) << k;
  }
  // The fallback 12345 is none of the stored numbers, so a missing key cannot pass for a value.
  for (auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 12345), v) << k;
  EXPECT_FALSE(store->HasKey("deleted"));
  EXPECT_FALSE(store->HasKey("nul")) << "a key is not cut at its NUL";
  EXPECT_FALSE(store->HasKey("quote"));
}

TEST(SqlitePreferenceStore, OnlyFlushedWritesReachTheFile) {
  TempDir dir;
  auto writer = SqlitePreferenceStore::Open(dir.Path());
  ASSERT_NE(writer, nullptr);
  writer->SetString("first", "1");
  EXPECT_TRUE(writer->HasPendingWrites());
  {
    auto reader = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->HasKey("first")) << "nothing reaches the file before Flush";
  }
  ASSERT_TRUE(writer->Flush());
  EXPECT_FALSE(writer->HasPendingWrites());
  // Both changes are still pending here, so a second reader goes on seeing "first" and no "second"
  // until the flush.
  writer->DeleteAll();
  writer->SetString("second", "2");
  {
    auto reader = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetString("first"), "1");
    EXPECT_FALSE(reader->HasKey("second"));
  }
  ASSERT_TRUE(writer->Flush());
  auto reader = SqlitePreferenceStore::Open(dir.Path());
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(reader->HasKey("first")) << "DeleteAll reached the file with the flush";
  EXPECT_EQ(reader->GetString("second"), "2");
}

TEST(SqlitePreferenceStore, ClosingWritesWhatIsPending) {
  TempDir dir;
  {
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    // There is no Flush on purpose: the end of this block destroys the store, and that alone must
    // write the value.
    store->SetInt("music", 1);
  }
  auto store = SqlitePreferenceStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("music"), 1);
}

// ---------------------------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------------------------
TEST(SqlitePreferenceStore, FileAndCreatedFoldersArePrivate) {
  TempDir dir;
  const fs::path data = dir.Path() / "share" / "bingo";
  // The mask belongs to the whole process, so it is put back right after Open, before an assertion
  // could leave the test.
  const mode_t oldMask = ::umask(0);  // a permissive umask must not widen the modes
  auto store = SqlitePreferenceStore::Open(data);
  ::umask(oldMask);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->File(), data / "prefs.sqlite");
  store->SetString("k", "v");
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(Mode(data / "prefs.sqlite"), 0600u);
  EXPECT_EQ(Mode(data), 0700u);
  EXPECT_EQ(Mode(dir.Path() / "share"), 0700u);
  // Checked while the store is still open, because SQLite normally removes the -wal and -shm files
  // when the last connection closes.
  ASSERT_TRUE(fs::exists(data / "prefs.sqlite-wal")) << "the store runs in WAL mode";
  EXPECT_EQ(Mode(data / "prefs.sqlite-wal"), 0600u);
  EXPECT_EQ(Mode(data / "prefs.sqlite-shm"), 0600u);
}

TEST(SqlitePreferenceStore, AnExistingFileIsMadePrivate) {
  TempDir dir;
  { ASSERT_NE(SqlitePreferenceStore::Open(dir.Path()), nullptr); }
  ::chmod((dir.Path() / "prefs.sqlite").c_str(), 0644);
  auto store = SqlitePreferenceStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(Mode(dir.Path() / "prefs.sqlite"), 0600u);
}

TEST(SqlitePreferenceStore, BadFilesAreRefusedWithOneLineAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> spoil;
    const char* line;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteBytes(f, std::string(8192, 'x')); }, "is damaged"},
      {"truncated",
       [](const fs::path& f) {
         {
           // The inner block closes the store, which writes the 500 pending values, before the
           // file is cut. They hold 500 x 200 = 100,000 bytes, so halving the file takes away real
           // content.
           auto s = SqlitePreferenceStore::Open(f.parent_path());
           for (int i = 0; i < 500; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'v'));
         }
         fs::resize_file(f, fs::file_size(f) / 2);
       },
       "is damaged"},
      {"foreign table", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(a, b)"); }, "cannot read"},
      {"newer format", [](const fs::path& f) { RunSql(f, "PRAGMA user_version=9"); }, "newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.sqlite";
    // The folder is still empty here, so each spoiler makes the file itself, either directly or
    // through SQLite.
    c.spoil(file);
    const std::string before = ReadBytes(file);
    // Started after the spoiler, which may open a store of its own, so the single record counted
    // below comes from the refused Open.
    LogCapture log;
    EXPECT_EQ(SqlitePreferenceStore::Open(dir.Path()), nullptr);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << log.Records().front().text;
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(file) == before) << "the damaged file is kept for the player to recover";
  }
}

TEST(SqlitePreferenceStore, UnusableFoldersAreRefused) {
  TempDir dir;
  WriteBytes(dir.Path() / "file", "x");
  LogCapture log;
  EXPECT_EQ(SqlitePreferenceStore::Open(dir.Path() / "file"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a folder"));
  EXPECT_EQ(SqlitePreferenceStore::Open({}), nullptr);
  if (::geteuid() != 0) {  // root may write anywhere
    const fs::path locked = dir.Path() / "locked";
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    // Mode 0500 lets the folder be listed and entered but not written, so "bingo" cannot be
    // created inside it.
    EXPECT_EQ(SqlitePreferenceStore::Open(locked / "bingo"), nullptr);
  }
}

TEST(SqlitePreferenceStore, DefaultDataDirFollowsXdgThenHome) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(DefaultDataDir(), fs::path("/srv/data/bingo"));
  }
  // Stays set for both blocks below, which fall back to HOME; the block above needs none, as an
  // absolute XDG_DATA_HOME wins.
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DefaultDataDir(), fs::path("/home/player/.local/share/bingo"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
    EXPECT_EQ(DefaultDataDir(), fs::path("/home/player/.local/share/bingo")) << "a relative XDG_DATA_HOME is ignored";
  }
}

// ---------------------------------------------------------------------------------------------
// Killed at any moment
// ---------------------------------------------------------------------------------------------
namespace {

constexpr int kKeys = 24;
const std::string kBigKey = "big";

// What generation g writes: every key carries g, so a mix of two flushes shows.
std::string KeyValue(int g, int i) { return std::to_string(g) + ":" + std::to_string(i); }
// The letter repeats every 26 generations, so the number at the end tells them apart: 1 and 27
// both fill with 'b', but end in "1" and "27".
std::string BigValue(int g) { return std::string(48 * 1024, static_cast<char>('a' + g % 26)) + std::to_string(g); }

// The child: writes generation after generation, reporting each completed flush on the pipe.
[[noreturn]] void WriteGenerations(const fs::path& dir, int first, int reportFd) {
  auto store = SqlitePreferenceStore::Open(dir);
  // _exit leaves the forked child without running the exit handlers or flushing the stdio buffers
  // it inherited from the test process.
  if (!store) ::_exit(2);
  for (int g = first;; ++g) {
    // The clearing and the rewriting belong to one flush, so a reader must never find the store
    // empty or half filled.
    if (g % 7 == 0) store->DeleteAll();  // a flush that clears and rewrites everything
    for (int i = 0; i < kKeys; ++i) store->SetString("k" + std::to_string(i), KeyValue(g, i));
    store->SetString(kBigKey, BigValue(g));
    // The key exists only in odd generations, so a lost or early delete shows as well as a lost
    // write.
    if (g % 2)
      store->SetInt("odd", g);
    else
      store->DeleteKey("odd");
    store->SetInt("gen", g);
    if (!store->Flush()) ::_exit(3);
    // Sent only after Flush has returned true, so a reported number stands for a completed flush.
    // A write this small to a pipe is not split, so the parent never reads half a number.
    if (::write(reportFd, &g, sizeof g) != sizeof g) ::_exit(4);
  }
}

// Checks that the store holds exactly generation g; returns an explanation when it does not.
std::string Mismatch(const SqlitePreferenceStore& s, int g) {
  for (int i = 0; i < kKeys; ++i)
    if (s.GetString("k" + std::to_string(i)) != KeyValue(g, i))
      return "k" + std::to_string(i) + " is from another flush";
  if (s.GetString(kBigKey) != BigValue(g)) return "the big value is from another flush";
  // Checks presence before value: in an even generation the key must be absent, whatever number it
  // would hold.
  if ((g % 2) != s.HasKey("odd")) return "'odd' does not match the generation";
  if (g % 2 && s.GetInt("odd") != g) return "'odd' is from another flush";
  return {};
}

}  // namespace

TEST(SqlitePreferenceStore, KilledWriterLeavesTheLastCompletedFlushOrTheOneUnderWay) {
  TempDir dir;
  // The fixed seed repeats the same flush and spin counts in each run; where the kill lands still
  // depends on scheduling.
  std::mt19937 random(20240611);
  int next = 1;
  int lastSeen = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The store opened at the end of the previous round is already closed, so the child inherits
    // no open SQLite connection, which must not be used across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      // Never returns, so the child cannot run on into the parent's half of the loop.
      WriteGenerations(dir.Path(), next, fds[1]);
    }
    ::close(fds[1]);
    // Let a random number of flushes complete, then kill it somewhere in the next one.
    int reported = next - 1;
    const int flushes = std::uniform_int_distribution<int>(1, 6)(random);
    for (int i = 0; i < flushes; ++i) {
      int g = 0;
      // The parent has closed its copy of the write end, so a child that exits early ends this
      // read with 0 bytes instead of leaving it waiting forever.
      ASSERT_EQ(::read(fds[0], &g, sizeof g), static_cast<ssize_t>(sizeof g)) << "the writer died on its own";
      reported = g;
    }
    // Yields between 0 and 3000 times so that the kill falls at different points of the writer's
    // work.
    for (int spins = std::uniform_int_distribution<int>(0, 3000)(random); spins > 0; --spins) ::sched_yield();
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is really gone, so that it no longer writes or holds locks when the
    // file is opened below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped before it was killed, status " << status;
    // The writer may have completed more flushes since the last read. If 3 was read but 4 and 5
    // are still in the pipe, reported becomes 5; the loop ends because no write end is left open.
    for (int g = 0; ::read(fds[0], &g, sizeof g) == sizeof g;) reported = g;  // reports not read yet
    ::close(fds[0]);

    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    const int g = store->GetInt("gen", -1);
    // With 5 as the last report the file may hold 5, or 6 when the kill came after the commit but
    // before its report. Less would be a lost flush.
    EXPECT_TRUE(g == reported || g == reported + 1) << "holds generation " << g << ", last completed " << reported;
    EXPECT_EQ(Mismatch(*store, g), "") << "generation " << g;
    EXPECT_GE(g, lastSeen);
    lastSeen = g;
    // The next writer goes on from what the file really holds, so generation numbers keep rising
    // over the rounds.
    next = g + 1;
  }
}

TEST(SqlitePreferenceStore, AnUnreadableValueIsKeptAsideUnderItsKeyAndNamed) {
  struct Case {
    const char* name;
    const char* sql;   // puts the unreadable row "UserModel" (and maybe an earlier backup)
    const char* kept;  // where its text is kept
    const char* text;  // the text kept
  };
  // 99999999999 does not fit an int, whose largest value here is 2147483647, yet its digits are
  // kept as text. In the last case the first backup name is taken by another text, so the new one
  // goes under ".2".
  const Case cases[] = {
      {"unknown kind", "INSERT INTO prefs VALUES(CAST('UserModel' AS BLOB), 7, CAST('{\"coin\":5}' AS BLOB))",
       "UserModel.damaged", "{\"coin\":5}"},
      {"integer kind holding text", "INSERT INTO prefs VALUES(CAST('UserModel' AS BLOB), 1, 'abc')",
       "UserModel.damaged", "abc"},
      {"integer out of range", "INSERT INTO prefs VALUES(CAST('UserModel' AS BLOB), 1, 99999999999)",
       "UserModel.damaged", "99999999999"},
      {"an earlier backup with another text",
       "INSERT INTO prefs VALUES(CAST('UserModel' AS BLOB), 9, 'new');"
       "INSERT INTO prefs VALUES(CAST('UserModel.damaged' AS BLOB), 0, CAST('old' AS BLOB))",
       "UserModel.damaged.2", "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The rows are inserted into the prefs table, so one open and close has to create it first.
    SqlitePreferenceStore::Open(dir.Path()).reset();  // the schema
    RunSql(dir.Path() / "prefs.sqlite", c.sql);
    {
      LogCapture log;
      // Opened while the capture is already running, so warnings given during loading are recorded
      // too.
      auto store = SqlitePreferenceStore::Open(dir.Path());
      ASSERT_NE(store, nullptr);
      EXPECT_FALSE(store->HasKey("UserModel")) << "the key starts afresh";
      EXPECT_EQ(store->GetString(c.kept), c.text);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"UserModel\"")) << "the line names the key";
      EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + c.kept + "\""));
      // The owner writes its fresh record; the backup goes to the file with it.
      store->SetString("UserModel", "{}");
      ASSERT_TRUE(store->Flush());
    }
    auto reopened = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString(c.kept), c.text);
    EXPECT_EQ(reopened->GetString("UserModel"), "{}");
    // Converted to std::string because comparing two char pointers would compare addresses. The
    // earlier backup must still hold its own text.
    if (std::string(c.kept) == "UserModel.damaged.2") {
      EXPECT_EQ(reopened->GetString("UserModel.damaged"), "old");
    }
  }
}
