// The game's six controllers in the registry: order, first-run records, reading back.
#include "framework/registry/Ctrls.h"
#include "game/GameRegistry.h"
#include "game/bingo/LevelCtrl.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/UserCtrl.h"
#include "game/features/onlinebox/OnlineBoxCtrl.h"
#include "game/features/signin/SigninCtrl.h"
#include "game/features/tasks/TaskCtrl.h"
#include "tests/framework/registry/RecordingStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kKeys = {"AdModel",     "LevelModel", "OnlineBoxModel",
                                        "SigninModel", "TaskModel",  "UserModel"};

class GameRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { Mox::Ctrls::Reset(); }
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
  EXPECT_EQ(names,
            (std::vector<std::string>{"AdCtrl", "LevelCtrl", "OnlineBoxCtrl", "SigninCtrl", "TaskCtrl", "UserCtrl"}));
  EXPECT_NE(Mox::Ctrls::Get<UserCtrl>(), nullptr);
  EXPECT_EQ(Mox::Ctrls::At(5), Mox::Ctrls::Get<UserCtrl>());
}

TEST_F(GameRegistryTest, FirstRunWritesEachKeyOnceWithItsDefaultsInOrder) {
  RegisterGameControllers();
  Mox::Ctrls::InitCtrl();
  // The six records as the controllers are made, then the ad controller's start arms the
  // first-launch shield and stores that it has.
  std::vector<std::string> written = kKeys;
  written.push_back("AdModel");
  EXPECT_EQ(store->WrittenKeys(), written);
  int flushes = 0;
  for (const auto& entry : store->log) flushes += entry == "flush";
  EXPECT_EQ(flushes, 7) << "each record is flushed as it is written";
  EXPECT_EQ(store->GetString("LevelModel"), Mox::DumpJson(Mox::ToJson(LevelData{})));
  EXPECT_EQ(store->GetString("UserModel"), Mox::DumpJson(Mox::ToJson(UserData{})));
  EXPECT_EQ(store->GetString("AdModel"), R"({"isFirst":false})");
  EXPECT_EQ(store->GetString("LevelModel"),
            R"({"pass":0,"bingoTimes":0,"cashReceive":0,"startTimes":0,"finishTimes":0})");
}

TEST_F(GameRegistryTest, LaterRunReadsTheStoredRecordsAndWritesNothing) {
  store->SetString("LevelModel", R"({"pass":12,"startTimes":15})");
  store->SetString("SigninModel", R"({"startTime":1700000000000,"record":[0,1,3]})");
  store->SetString("TaskModel", R"({"finshTimes":2,"record":{"1":1}})");
  store->SetString("AdModel", R"({"isFirst":false})");
  for (const char* key : {"OnlineBoxModel", "UserModel"}) store->SetString(key, "{}");
  store->log.clear();
  RegisterGameControllers();
  Mox::Ctrls::InitCtrl();
  EXPECT_TRUE(store->WrittenKeys().empty());
  const LevelData& level = *Mox::Ctrls::Get<LevelCtrl>()->model().data;
  EXPECT_EQ(level.pass, 12);
  EXPECT_EQ(level.startTimes, 15);
  EXPECT_EQ(level.finishTimes, 0) << "a field the stored record lacks keeps its default";
  const SigninData& signin = *Mox::Ctrls::Get<SigninCtrl>()->model().data;
  EXPECT_EQ(signin.startTime, 1700000000000);
  EXPECT_EQ(signin.record, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(Mox::Ctrls::Get<TaskCtrl>()->model().data->record.at("1"), 1);
  EXPECT_FALSE(Mox::Ctrls::Get<AdCtrl>()->model().data->isFirst);
}
