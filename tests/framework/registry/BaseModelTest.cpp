// Models: first run, stored records (older and newer), damaged records, models without a key,
// and when the OnInit hook runs.
#include "engine/core/Log.h"
#include "framework/registry/BaseModel.h"
#include "tests/framework/registry/RecordingStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how a BaseModel loads its data from the preference store and writes it back, with small
// record types whose Fields() names the stored members. CreateModel looks up the model's key:
// without a record it saves the defaults, a sound record is loaded without a write, and a damaged
// one is copied to a ".damaged" key before a mended record replaces it. A test typically seeds the
// store, creates the model, then compares the data, the store's contents and the logged errors.
// Each test has its own recording store.
struct CounterData : Mox::ModelData {
  int wins = 0;
  int losses = 0;
  std::vector<int> days;
  // The order of these calls is the order of the members in the written JSON, which the tests
  // compare as exact text. The names are the stored keys: after a rename, old records would no
  // longer fill the field and it would start from its default.
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("wins", r.wins);
    v("losses", r.losses);
    v("days", r.days);
  }
};

// A record that refuses stored values out of its ranges.
struct RangedData : Mox::ModelData {
  int lives = 3;
  int level = 1;
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("lives", r.lives);
    v("level", r.level);
  }
  // A value out of range goes back to the default and is not clamped: lives of 10 becomes 3, not
  // 9. The defaults passed here repeat the member initialisers above, so the two must be changed
  // together.
  void CheckRanges(Mox::JsonReadIssues& issues) {
    Mox::KeepInRange(lives, 0, 9, 3, "lives", issues);
    Mox::KeepInRange(level, 1, 100, 1, "level", issues);
  }
};

class RangedModel : public Mox::BaseModel<RangedData> {
 public:
  RangedModel() : BaseModel(Mox::ModelAttribute("RangedModel")) {}
};

// Global because OnInit runs inside CreateModel, before the test holds the model.
std::vector<std::string> g_hooks;

class CounterModel : public Mox::BaseModel<CounterData> {
 public:
  CounterModel() : BaseModel(Mox::ModelAttribute("CounterModel")) {}

 protected:
  // Includes the value of wins, so the entry shows whether the record had been read when the hook
  // ran.
  void OnInit() override { g_hooks.push_back("OnInit wins=" + std::to_string(data->wins)); }
};

class LooseModel : public Mox::BaseModel<CounterData> {
 public:
  LooseModel() : BaseModel(Mox::ModelAttribute()) {}
};

// An empty key is treated like no key at all.
class EmptyKeyModel : public Mox::BaseModel<CounterData> {
 public:
  EmptyKeyModel() : BaseModel(Mox::ModelAttribute("")) {}
};

class BaseModelTest : public ::testing::Test {
 protected:
  void SetUp() override { g_hooks.clear(); }
  test::ScopedRecordingStore store;
};

}  // namespace

TEST_F(BaseModelTest, FirstRunSavesTheDefaultsAtOnce) {
  auto model = Mox::CreateModel<CounterModel>();
  // Creating the model is enough: the defaults are written and flushed without a call to Save().
  EXPECT_EQ(store->log, (std::vector<std::string>{R"(CounterModel={"wins":0,"losses":0,"days":[]})", "flush"}));
  ASSERT_TRUE(model->dataKey());
  EXPECT_EQ(*model->dataKey(), "CounterModel");
}

TEST_F(BaseModelTest, StoredRecordIsReadOnceAndNotWrittenBack) {
  store->SetString("CounterModel", R"({"wins":4,"losses":1,"days":[3]})");
  // Seeding goes through the recording store and is logged as well, so it is cleared to leave just
  // what the model does.
  store->log.clear();
  auto model = Mox::CreateModel<CounterModel>();
  EXPECT_EQ(model->data->wins, 4);
  EXPECT_EQ(model->data->days, (std::vector<int>{3}));
  EXPECT_TRUE(store->log.empty()) << "loading writes nothing";
  model->data->wins = 5;
  model->Save();
  EXPECT_EQ(store->log, (std::vector<std::string>{R"(CounterModel={"wins":5,"losses":1,"days":[3]})", "flush"}));
}

TEST_F(BaseModelTest, OlderRecordKeepsNewFieldDefaultsAndNewerMembersAreIgnored) {
  store->SetString("CounterModel", R"({"wins":2,"retiredField":"x"})");
  auto model = Mox::CreateModel<CounterModel>();
  EXPECT_EQ(model->data->wins, 2);
  EXPECT_EQ(model->data->losses, 0);
  // Neither the missing "losses" and "days" nor the unknown "retiredField" counts as damage. The
  // unknown member is gone after the next save.
  EXPECT_FALSE(store->HasKey("CounterModel.damaged"));
  model->Save();
  EXPECT_EQ(store->GetString("CounterModel"), R"({"wins":2,"losses":0,"days":[]})");
}

TEST_F(BaseModelTest, DamagedRecordIsKeptUnderABackupKeyAndTheModelStartsFromDefaults) {
  const char* damaged[] = {"{\"wins\":4,", "not json at all", "[1,2,3]", "17", ""};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // Clears the backup of the row before; otherwise ".damaged" would be taken and this row's text
    // would land under ".damaged.2".
    store->DeleteAll();
    store->SetString("CounterModel", text);
    engine::LogCapture log;
    auto model = Mox::CreateModel<CounterModel>();
    EXPECT_EQ(model->data->wins, 0);
    EXPECT_EQ(store->GetString("CounterModel.damaged"), text) << "the damaged text is not lost";
    EXPECT_EQ(store->GetString("CounterModel"), R"({"wins":0,"losses":0,"days":[]})");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CounterModel.damaged"));
  }
}

TEST_F(BaseModelTest, RepeatedDamageKeepsEveryDamagedText) {
  store->SetString("CounterModel", "first damage");
  (void)Mox::CreateModel<CounterModel>();
  // Creating the model replaced the damaged text with the defaults, so each round has to store its
  // damage anew.
  store->SetString("CounterModel", "second damage");
  (void)Mox::CreateModel<CounterModel>();
  store->SetString("CounterModel", "second damage");
  (void)Mox::CreateModel<CounterModel>();
  EXPECT_EQ(store->GetString("CounterModel.damaged"), "first damage");
  EXPECT_EQ(store->GetString("CounterModel.damaged.2"), "second damage");
  // The third round finds its text already under ".damaged.2" and adds no further key.
  EXPECT_FALSE(store->HasKey("CounterModel.damaged.3")) << "the same text is kept once";
}

TEST_F(BaseModelTest, MemberOfTheWrongTypeIsBackedUpAndOnlyThatFieldStartsFromItsDefault) {
  const std::string text = R"({"wins":"seven","losses":3,"days":[1,2]})";
  store->SetString("CounterModel", text);
  engine::LogCapture log;
  auto model = Mox::CreateModel<CounterModel>();
  EXPECT_EQ(model->data->wins, 0);
  EXPECT_EQ(model->data->losses, 3);
  EXPECT_EQ(model->data->days, (std::vector<int>{1, 2}));
  // The backup holds the whole original text, including the members that were read without
  // trouble.
  EXPECT_EQ(store->GetString("CounterModel.damaged"), text);
  EXPECT_EQ(store->GetString("CounterModel"), R"({"wins":0,"losses":3,"days":[1,2]})");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "wins"));
}

TEST_F(BaseModelTest, ModelWithoutAKeyIsNotPersisted) {
  auto loose = Mox::CreateModel<LooseModel>();
  auto empty = Mox::CreateModel<EmptyKeyModel>();
  EXPECT_FALSE(loose->dataKey());
  // Without a usable key data stays null, so it must be checked before use on such models. Save()
  // then does nothing, as the empty log shows.
  EXPECT_FALSE(loose->data);
  EXPECT_FALSE(empty->data);
  loose->Save();
  empty->Save();
  EXPECT_TRUE(store->log.empty());
}

TEST_F(BaseModelTest, OnInitRunsOnceAfterTheRecordIsLoaded) {
  store->SetString("CounterModel", R"({"wins":9})");
  auto model = Mox::CreateModel<CounterModel>();
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"OnInit wins=9"}));
}

TEST(ModelAttributeTest, KeyOrNone) {
  EXPECT_FALSE(Mox::ModelAttribute().DataKet());
  EXPECT_EQ(*Mox::ModelAttribute("UserModel").DataKet(), "UserModel");
}

TEST_F(BaseModelTest, StoredValuesOutOfRangeAreBackedUpAndOnlyThoseFieldsStartFromTheirDefaults) {
  struct Case {
    const char* stored;
    int lives, level;
    bool damaged;
  };
  // A sound record, one bad field at a time, then both. The largest int still parses as a number
  // but exceeds 100, so level becomes 1 while lives keeps its 2.
  const Case cases[] = {
      {R"({"lives":2,"level":40})", 2, 40, false},
      {R"({"lives":-1,"level":40})", 3, 40, true},
      {R"({"lives":2,"level":2147483647})", 2, 1, true},
      {R"({"lives":10,"level":0})", 3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store->DeleteAll();
    store->SetString("RangedModel", c.stored);
    engine::LogCapture log;
    auto model = Mox::CreateModel<RangedModel>();
    EXPECT_EQ(model->data->lives, c.lives);
    EXPECT_EQ(model->data->level, c.level);
    EXPECT_EQ(store->HasKey("RangedModel.damaged"), c.damaged);
    // A sound row leaves no backup and no error, so the checks below do not apply to it.
    if (!c.damaged) continue;
    EXPECT_EQ(store->GetString("RangedModel.damaged"), c.stored) << "kept whole, before the defaults";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of range"));
    EXPECT_EQ(Mox::ParseJson(store->GetString("RangedModel"))["lives"], c.lives) << "the mended record is written";
  }
}
