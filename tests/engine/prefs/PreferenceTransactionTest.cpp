// Preference transactions: the flushes of a scope land in one commit at its end, nested scopes
// join the outer one, a scope left by an exception commits nothing, and a failed or abandoned
// commit keeps its writes for the next one - for the file store (seen from a second reader of
// the same file) and the in-memory store (seen by its commit count) alike.
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SqliteTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("prefs-txn-test");
    store_ = SqlitePreferenceStore::Open(dir_);
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // What a fresh process opening the file would read under `key` ("-" when absent).
  std::string OnDisk(const char* key) const {
    auto reader = SqlitePreferenceStore::Open(dir_);
    if (!reader) return "unreadable";
    return reader->HasKey(key) ? reader->GetString(key) : "-";
  }

  fs::path dir_;
  std::unique_ptr<SqlitePreferenceStore> store_;
};

}  // namespace

TEST_F(SqliteTransaction, FlushesInsideAScopeReachTheFileTogetherAtItsEnd) {
  {
    PreferenceTransaction outer(*store_);
    store_->SetString("balance", "90");
    EXPECT_TRUE(store_->Flush()) << "a held flush reports success";
    {
      PreferenceTransaction inner(*store_);  // a model's own action called from a larger one
      store_->SetString("gear", "started");
      EXPECT_TRUE(store_->Flush());
    }
    EXPECT_EQ(OnDisk("balance"), "-") << "the inner scope's end does not commit";
    EXPECT_EQ(OnDisk("gear"), "-");
    EXPECT_EQ(store_->GetString("balance"), "90") << "reads see the writes at once";
  }
  EXPECT_EQ(OnDisk("balance"), "90");
  EXPECT_EQ(OnDisk("gear"), "started");
  EXPECT_FALSE(store_->HasPendingWrites());
}

TEST_F(SqliteTransaction, AScopeLeftByAnExceptionCommitsNothingAndTheNextFlushCarriesItsWrites) {
  store_->SetString("balance", "100");
  ASSERT_TRUE(store_->Flush());
  try {
    PreferenceTransaction txn(*store_);
    store_->SetString("balance", "90");
    store_->Flush();
    throw std::runtime_error("cut short");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(OnDisk("balance"), "100") << "nothing of the abandoned scope is durable";
  EXPECT_TRUE(store_->HasPendingWrites());
  EXPECT_FALSE(store_->InTransaction());
  ASSERT_TRUE(store_->Flush()) << "the store is usable after an abandoned scope";
  EXPECT_EQ(OnDisk("balance"), "90");
}

TEST_F(SqliteTransaction, AnEarlyReturnCommitsWhatTheScopeWrote) {
  auto action = [&](bool refuseHalfway) {
    PreferenceTransaction txn(*store_);
    store_->SetString("first", "1");
    store_->Flush();
    if (refuseHalfway) return;
    store_->SetString("second", "2");
    store_->Flush();
  };
  action(true);
  EXPECT_EQ(OnDisk("first"), "1");
  EXPECT_EQ(OnDisk("second"), "-");
}

TEST(MemoryTransaction, EachOutermostScopeIsOneCommitAndAScopeWithoutFlushesNone) {
  MemoryPreferenceStore store;
  struct Case {
    const char* name;
    int flushesOutside;
    int scopes;       // outermost scopes, each with three flushes (one in a nested scope)
    int emptyScopes;  // scopes that write without a flush
    int expectedCommits;
  };
  const Case cases[] = {
      {"plain flushes", 3, 0, 0, 3},
      {"one scope", 0, 1, 0, 1},
      {"two scopes and a flush", 1, 2, 0, 3},
      {"scope without flush", 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = store.FlushCount();
    for (int i = 0; i < c.flushesOutside; ++i) EXPECT_TRUE(store.Flush());
    for (int i = 0; i < c.scopes; ++i) {
      PreferenceTransaction txn(store);
      store.SetInt("a", i);
      store.Flush();
      {
        PreferenceTransaction nested(store);
        store.Flush();
      }
      store.Flush();
      EXPECT_EQ(store.FlushCount(), before + c.flushesOutside + i) << "nothing commits before the scope's end";
    }
    for (int i = 0; i < c.emptyScopes; ++i) {
      PreferenceTransaction txn(store);
      store.SetInt("b", i);
    }
    EXPECT_EQ(store.FlushCount() - before, c.expectedCommits);
    EXPECT_FALSE(store.InTransaction());
  }
}

TEST(MemoryTransaction, AScopeOnTheCurrentStoreHoldsTheFlushesOfPreferences) {
  auto previous = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
  auto& store = static_cast<MemoryPreferenceStore&>(Preferences::Store());
  {
    PreferenceTransaction txn;
    Preferences::SetString("UserModel", "{}");
    Preferences::Flush();
    Preferences::SetString("mox_sdk_user_data", "{}");
    Preferences::Flush();
    EXPECT_EQ(store.FlushCount(), 0);
  }
  EXPECT_EQ(store.FlushCount(), 1);
  Preferences::Install(std::move(previous));
}
