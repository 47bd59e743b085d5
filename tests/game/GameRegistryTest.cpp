// The game's six controllers and the settings controller in the registry: order, first-run
// records, reading back.
#include "framework/registry/Ctrls.h"
#include "game/GameRegistry.h"
#include "game/bingo/LevelCtrl.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/UserCtrl.h"
#include "game/features/onlinebox/OnlineBoxCtrl.h"
#include "game/features/settings/SettingsCtrl.h"
#include "game/features/signin/SigninCtrl.h"
#include "game/features/tasks/TaskCtrl.h"
#include "tests/framework/registry/RecordingStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Creates the game's controllers over a recording store and compares the stored texts and the
// order of writes with what a first run, a later run and a damaged record should give. A test
// fills the store first, then registers the controllers, then calls InitCtrl, which reads the
// records and writes where needed. The registry is shared by the whole process, so it is reset
// around each test. The keys are listed in the order in which the controllers are created.
const std::vector<std::string> kKeys = {"SettingsModel", "AdModel",   "LevelModel", "OnlineBoxModel",
                                        "SigninModel",   "TaskModel", "UserModel"};

class GameRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { Mox::Ctrls::Reset(); }
  // TearDown runs before the fixture's members are destroyed, so the controllers are released
  // while the store still exists.
  void TearDown() override { Mox::Ctrls::Reset(); }
  test::ScopedRecordingStore store;
};

}  // namespace

TEST_F(GameRegistryTest, ControllersAreCreatedInTheirFixedOrderWithUserCtrlLast) {
  RegisterGameControllers();
  RegisterGameControllers();  // a second call adds nothing
  Mox::Ctrls::InitCtrl();
  std::vector<std::string> names;
  for (int i = 0; i < Mox::Ctrls::Count(); ++i) names.push_back(Mox::Ctrls::NameAt(i));
  EXPECT_EQ(names, (std::vector<std::string>{"SettingsCtrl", "AdCtrl", "LevelCtrl", "OnlineBoxCtrl", "SigninCtrl",
                                             "TaskCtrl", "UserCtrl"}));
  EXPECT_NE(Mox::Ctrls::Get<UserCtrl>(), nullptr);
  EXPECT_EQ(Mox::Ctrls::At(Mox::Ctrls::Count() - 1), Mox::Ctrls::Get<UserCtrl>());
}

TEST_F(GameRegistryTest, FirstRunWritesEachKeyOnceWithItsDefaultsInOrder) {
  RegisterGameControllers();
  Mox::Ctrls::InitCtrl();
  // The seven records as the controllers are made, then the ad controller's start arms the
  // first-launch shield and stores that it has.
  std::vector<std::string> written = kKeys;
  written.push_back("AdModel");
  EXPECT_EQ(store->WrittenKeys(), written);
  int flushes = 0;
  for (const auto& entry : store->log) flushes += entry == "flush";
  // Seven first records plus the second write of AdModel.
  EXPECT_EQ(flushes, 8) << "each record is flushed as it is written";
  EXPECT_EQ(store->GetString("LevelModel"), Mox::DumpJson(Mox::ToJson(LevelData{})));
  EXPECT_EQ(store->GetString("UserModel"), Mox::DumpJson(Mox::ToJson(UserData{})));
  // This is the text of the second write, after the shield was armed, so it differs from a record
  // still at its defaults.
  EXPECT_EQ(store->GetString("AdModel"), R"({"isFirst":false})");
  // The literal fixes the names and order of the members in storage; the comparison with ToJson
  // above would still pass if a member were renamed.
  EXPECT_EQ(store->GetString("LevelModel"),
            R"({"pass":0,"bingoTimes":0,"cashReceive":0,"startTimes":0,"finishTimes":0})");
}

TEST_F(GameRegistryTest, LaterRunReadsTheStoredRecordsAndWritesNothing) {
  store->SetString("LevelModel", R"({"pass":12,"startTimes":15})");
  store->SetString("SigninModel", R"({"startTime":1700000000000,"record":[0,1,3]})");
  store->SetString("TaskModel", R"({"finshTimes":2,"record":{"1":1}})");
  // With the first launch already recorded, the ad controller's start has nothing to store.
  store->SetString("AdModel", R"({"isFirst":false})");
  // An empty object counts as a stored record; a missing key would be written with its defaults,
  // as on a first run.
  for (const char* key : {"OnlineBoxModel", "UserModel", "SettingsModel"}) store->SetString(key, "{}");
  // Filling the store was logged too, and would otherwise count as writes of this run.
  store->log.clear();
  RegisterGameControllers();
  Mox::Ctrls::InitCtrl();
  EXPECT_TRUE(store->WrittenKeys().empty());
  const LevelData& level = *Mox::Ctrls::Get<LevelCtrl>()->model().data;
  EXPECT_EQ(level.pass, 12);
  EXPECT_EQ(level.startTimes, 15);
  EXPECT_EQ(level.finishTimes, 0) << "a field the stored record lacks keeps its default";
  const SigninData& signin = *Mox::Ctrls::Get<SigninCtrl>()->model().data;
  // The value does not fit in 32 bits, so this also checks that the time is read at full width.
  EXPECT_EQ(signin.startTime, 1700000000000);
  EXPECT_EQ(signin.record, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(Mox::Ctrls::Get<TaskCtrl>()->model().data->record.at("1"), 1);
  EXPECT_FALSE(Mox::Ctrls::Get<AdCtrl>()->model().data->isFirst);
}

TEST_F(GameRegistryTest, StoredValuesOutOfTheirRangesStartFromTheirDefaultsAndTheRecordIsKeptAside) {
  struct Case {
    const char* key;
    const char* stored;
    const char* member;  // the failing member, back at its default
    Mox::Json expected;
    const char* kept;  // a member that passed and is kept
  };
  // A failing number in a record map goes back to 0 under its key, while a failing list entry is
  // removed: [0, -5, 2000000000, 1] becomes [0, 1]. A value of the wrong type is treated like one
  // out of range, so 0 for clearMarks gives its default, true.
  const std::vector<Case> cases = {
      {"UserModel", R"({"ticket": -40, "flybox": 3})", "ticket", 0, "flybox"},
      {"UserModel", R"({"coin": 2147483647, "ticket": 5})", "coin", 0, "ticket"},
      {"UserModel", R"({"cash": -1.5, "ticket": 5})", "cash", 0.0, "ticket"},
      {"LevelModel", R"({"pass": -3, "startTimes": 4})", "pass", 0, "startTimes"},
      {"OnlineBoxModel", R"({"gears": -1, "gameTimes": 2})", "gears", 0, "gameTimes"},
      {"OnlineBoxModel", R"({"record": {"1": -9}, "gameTimes": 2})", "record", Mox::Json{{"1", 0}}, "gameTimes"},
      {"TaskModel", R"({"record": {"1": 7}, "finshTimes": 2})", "record", Mox::Json{{"1", 0}}, "finshTimes"},
      {"SigninModel", R"({"record": [0, -5, 2000000000, 1], "startTime": 5})", "record", Mox::Json{0, 1}, "startTime"},
      {"SettingsModel", R"({"textSize": 7, "reducedMotion": true})", "textSize", 0, "reducedMotion"},
      {"SettingsModel", R"({"reducedMotion": "yes", "textSize": 1})", "reducedMotion", false, "textSize"},
      {"SettingsModel", R"({"clearMarks": 0, "textSize": 1})", "clearMarks", true, "textSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // SetUp runs once for the whole loop, so each case has to drop the controllers and the
    // previous case's records itself to act as a new run.
    Mox::Ctrls::Reset();
    store->DeleteAll();
    store->SetString(c.key, c.stored);
    RegisterGameControllers();
    Mox::Ctrls::InitCtrl();
    // Read from the store and not from the model, so the corrected record must already have been
    // written back during InitCtrl.
    const Mox::Json now = Mox::ParseJson(store->GetString(c.key));
    const Mox::Json before = Mox::ParseJson(c.stored);
    EXPECT_EQ(now[c.member], c.expected);
    EXPECT_EQ(now[c.kept], before[c.kept]) << "the values that pass are kept";
    // Compared as text, so the copy must be the stored string itself and not a record parsed and
    // written again.
    EXPECT_EQ(store->GetString(std::string(c.key) + ".damaged"), c.stored) << "the record as it was is kept whole";
  }
}
