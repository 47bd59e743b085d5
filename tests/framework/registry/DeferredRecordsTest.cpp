// Records held back by a DeferredRecords scope: a run of saves costs one write, and whatever
// touches the store (a read, another write, a delete, another store installed), the model
// going or the scope's end writes the latest record first, so nobody sees a stale value.
// Without a scope every save writes at once.
#include "engine/prefs/DeferredRecords.h"
#include "framework/registry/BaseModel.h"
#include "tests/framework/registry/RecordingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TallyData : Mox::ModelData {
  int wins = 0;
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("wins", r.wins);
  }
};

class TallyModel : public Mox::BaseModel<TallyData> {
 public:
  TallyModel() : BaseModel(Mox::ModelAttribute("Tally")) {}
  void Win() {
    ++data->wins;
    Save();
  }
};

std::string Record(int wins) { return "Tally={\"wins\":" + std::to_string(wins) + "}"; }

class DeferredRecordsTest : public ::testing::Test {
 protected:
  test::ScopedRecordingStore store;
};

}  // namespace

TEST_F(DeferredRecordsTest, WithoutAScopeEverySaveWritesAtOnce) {
  auto model = Mox::CreateModel<TallyModel>();
  store->log.clear();
  model->Win();
  model->Win();
  EXPECT_EQ(store->log, (std::vector<std::string>{Record(1), "flush", Record(2), "flush"}));
}

TEST_F(DeferredRecordsTest, ARunOfSavesIsWrittenOnceWhenSomethingTouchesTheStore) {
  struct Case {
    const char* what;
    std::function<void()> touch;
  };
  const std::vector<Case> cases{
      {"a read of another key", [] { (void)engine::Preferences::GetString("other"); }},
      {"a key looked up", [] { (void)engine::Preferences::HasKey("Tally"); }},
      {"a write of another key", [] { engine::Preferences::SetInt("other", 1); }},
      {"a flush", [] { engine::Preferences::Flush(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = Mox::CreateModel<TallyModel>();
    engine::DeferredRecords scope;
    store->log.clear();
    for (int i = 0; i < 5; ++i) model->Win();
    EXPECT_TRUE(store->log.empty()) << "nothing written while nobody looks";
    c.touch();
    ASSERT_FALSE(store->log.empty());
    EXPECT_EQ(store->log.front(), Record(model->data->wins));
    EXPECT_EQ(store->WrittenKeys()[0], "Tally");
    EXPECT_EQ(std::count(store->log.begin(), store->log.end(), Record(model->data->wins)), 1);
    // Later changes are held back again.
    store->log.clear();
    model->Win();
    EXPECT_TRUE(store->log.empty());
  }
}

TEST_F(DeferredRecordsTest, AReaderOfTheKeySeesTheLatestRecord) {
  auto model = Mox::CreateModel<TallyModel>();
  engine::DeferredRecords scope;
  model->Win();
  model->Win();
  // A second model of the same key (a reload) reads what the first holds.
  auto reloaded = Mox::CreateModel<TallyModel>();
  EXPECT_EQ(reloaded->data->wins, 2);
  model->Win();
  EXPECT_EQ(engine::Preferences::GetString("Tally"), R"({"wins":3})");
}

TEST_F(DeferredRecordsTest, ADeleteComesAfterTheHeldBackWrite) {
  auto model = Mox::CreateModel<TallyModel>();
  engine::DeferredRecords scope;
  model->Win();
  engine::Preferences::DeleteKey("Tally");
  EXPECT_FALSE(engine::Preferences::HasKey("Tally")) << "the held-back write must not bring the key back";
}

TEST_F(DeferredRecordsTest, AModelThatGoesWritesItsRecordFirst) {
  auto model = Mox::CreateModel<TallyModel>();
  engine::DeferredRecords scope;
  store->log.clear();
  model->Win();
  model.reset();
  EXPECT_EQ(store->log, (std::vector<std::string>{Record(1), "flush"}));
  store->log.clear();
  engine::DeferredRecords::WritePending();
  EXPECT_TRUE(store->log.empty()) << "nothing is left pending for the model that went";
}

TEST_F(DeferredRecordsTest, TheOutermostScopeWritesAndFlushesAtItsEnd) {
  auto model = Mox::CreateModel<TallyModel>();
  store->log.clear();
  {
    engine::DeferredRecords outer;
    {
      engine::DeferredRecords inner;
      model->Win();
    }
    EXPECT_TRUE(store->log.empty()) << "an inner scope's end writes nothing";
    model->Win();
  }
  EXPECT_EQ(store->log, (std::vector<std::string>{Record(2), "flush"}));
  // After the scope, saves write at once again.
  store->log.clear();
  model->Win();
  EXPECT_EQ(store->log, (std::vector<std::string>{Record(3), "flush"}));
}

TEST_F(DeferredRecordsTest, HeldBackRecordsGoToTheStoreTheyWereMadeFor) {
  auto model = Mox::CreateModel<TallyModel>();
  engine::DeferredRecords scope;
  model->Win();
  {
    test::ScopedRecordingStore other;
    EXPECT_TRUE(other->log.empty());
  }
  EXPECT_EQ(store->GetString("Tally"), R"({"wins":1})");
}
