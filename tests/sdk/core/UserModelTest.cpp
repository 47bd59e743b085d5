// The SDK balances: a new installation, writes that notify then save, persistence across
// runs, damaged records kept aside, the online day mark, and the login that sets it all up.
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/UserInfo.h"
#include "tests/sdk/core/SdkRunFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Mox::SDK;

namespace {

class UserModelTest : public sdktest::SdkRunFixture {
 protected:
  static nlohmann::json Stored() {
    return nlohmann::json::parse(engine::Preferences::GetString(MoxUserModel::kDataKey));
  }
  // The keys holding damaged records, found by trying the prefix with the known time.
  static std::string BackupAt(int64_t ms) { return std::string(MoxUserModel::kDamagedKeyPrefix) + std::to_string(ms); }
};

TEST_F(UserModelTest, LoginSetsUpTheUserInfoTheBalancesAndTheMonitor) {
  const int64_t start = Local(2025, 6, 10, 9, 0, 0);
  StartAndLogin(start);
  ASSERT_TRUE(UserInfo::data);
  EXPECT_EQ(UserInfo::data->traceId, "trace-1");
  MoxUserModel& user = MoxUserModel::Instance();
  EXPECT_EQ(user.coin(), 0);
  EXPECT_EQ(user.cash(), 0);
  ASSERT_TRUE(engine::Preferences::HasKey(MoxUserModel::kDataKey)) << "a new record is saved at once";
  EXPECT_EQ(Stored()["coin"], 0);
  EXPECT_GE(Stored()["bornTime"].get<int64_t>(), start);
  EXPECT_TRUE(MoxMonitorModel::isStart());
  const auto& models = MoxMonitorModel::models();
  EXPECT_NE(std::find(models.begin(), models.end(), &user), models.end()) << "registered with the monitor";
}

TEST_F(UserModelTest, AWriteTellsTheListenersOnceThenSaves) {
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  MoxUserModel& user = MoxUserModel::Instance();
  std::vector<double> heard;
  double storedDuringCall = -1;
  auto connection = user.cashChange.Connect([&](double value) {
    heard.push_back(value);
    storedDuringCall = Stored()["cash"].get<double>();
  });
  int coinCalls = 0;
  auto coinConnection = user.coinChange.Connect([&](double) { ++coinCalls; });
  user.SetCash(12.5);
  EXPECT_EQ(heard, std::vector<double>{12.5});
  EXPECT_EQ(storedDuringCall, 0) << "listeners run before the save";
  EXPECT_EQ(Stored()["cash"].get<double>(), 12.5);
  user.SetCash(12.5);
  EXPECT_EQ(heard, (std::vector<double>{12.5, 12.5})) << "the same value notifies again";
  EXPECT_EQ(coinCalls, 0);
  user.SetCoin(300);
  EXPECT_EQ(coinCalls, 1);
  EXPECT_EQ(Stored()["coin"].get<double>(), 300);
  user.SetBornDay(4);
  EXPECT_EQ(Stored()["bornDay"].get<int>(), 4);
}

TEST_F(UserModelTest, BalancesSurviveANewRun) {
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  MoxUserModel::Instance().SetCash(0.1 + 0.2);
  MoxUserModel::Instance().SetCoin(1234567);
  const int64_t born = MoxUserModel::Instance().data().bornTime;
  EndRun();
  StartAndLogin(Local(2025, 6, 12, 9, 0, 0));
  EXPECT_EQ(MoxUserModel::Instance().cash(), 0.1 + 0.2) << "the exact double comes back";
  EXPECT_EQ(MoxUserModel::Instance().coin(), 1234567);
  EXPECT_EQ(MoxUserModel::Instance().data().bornTime, born);
}

TEST_F(UserModelTest, PartialRecordKeepsItsDefaults) {
  engine::Preferences::SetString(MoxUserModel::kDataKey, R"({"cash": 3.25})");
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  EXPECT_EQ(MoxUserModel::Instance().cash(), 3.25);
  EXPECT_EQ(MoxUserModel::Instance().coin(), 0);
  EXPECT_EQ(MoxUserModel::Instance().bornDay(), 1);
}

TEST_F(UserModelTest, DamagedRecordIsKeptAsideAndBalancesStartFromZero) {
  const char* damaged[] = {"{\"cash\": 12", "[1, 2]", "42", R"({"cash": "lots"})", R"({"coin": 1e999})", ""};
  for (const char* text : damaged) {
    engine::Preferences::Install(nullptr);
    engine::Preferences::SetString(MoxUserModel::kDataKey, text);
    const int64_t start = Local(2025, 6, 10, 9, 0, 0);
    engine::LogCapture log;
    StartRun(start);
    const int64_t loginAt = WallNow();
    ASSERT_TRUE(Login());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "用户数据损坏")) << text;
    EXPECT_EQ(MoxUserModel::Instance().cash(), 0) << text;
    EXPECT_EQ(MoxUserModel::Instance().coin(), 0) << text;
    // The backup key carries the time the damage was found (the login's frame).
    bool kept = false;
    for (int64_t t = loginAt; t < loginAt + 1000 && !kept; ++t)
      if (engine::Preferences::HasKey(BackupAt(t))) {
        kept = true;
        EXPECT_EQ(engine::Preferences::GetString(BackupAt(t)), text);
      }
    EXPECT_TRUE(kept) << "the damaged text is kept: " << text;
    EXPECT_TRUE(Stored().is_object()) << "a sound record replaces it";
    EndRun();
  }
}

TEST_F(UserModelTest, ABalanceOutOfRangeStartsFromZeroAndTheRecordIsKeptAside) {
  struct Case {
    const char* stored;
    double cash, coin;
  };
  const Case cases[] = {
      {R"({"cash": -3.5, "coin": 40})", 0, 40},
      {R"({"cash": 2.5, "coin": -1})", 2.5, 0},
      {R"({"cash": 1e300, "coin": 40})", 0, 40},
      {R"({"cash": 2.5, "coin": 40, "lastTime": -9})", 2.5, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Preferences::Install(nullptr);
    engine::Preferences::SetString(MoxUserModel::kDataKey, c.stored);
    StartRun(Local(2025, 6, 10, 9, 0, 0));
    engine::LogCapture log;
    const int64_t loginAt = WallNow();
    ASSERT_TRUE(Login());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "用户数据字段无效"));
    EXPECT_EQ(MoxUserModel::Instance().cash(), c.cash);
    EXPECT_EQ(MoxUserModel::Instance().coin(), c.coin) << "the values that pass are kept";
    std::string kept;
    for (int64_t t = loginAt; t < loginAt + 1000 && kept.empty(); ++t)
      if (engine::Preferences::HasKey(BackupAt(t))) kept = engine::Preferences::GetString(BackupAt(t));
    EXPECT_EQ(kept, c.stored) << "the record as it was is kept whole";
    EXPECT_GE(Stored()["lastTime"].get<int64_t>(), 0) << "the mended record is written";
    EndRun();
  }
}

TEST_F(UserModelTest, ASecondDamagedRecordDoesNotReplaceTheFirstBackup) {
  StartRun(Local(2025, 6, 10, 9, 0, 0));
  engine::Preferences::SetString(MoxUserModel::kDataKey, "first damage");
  MoxUserModel::Instance().Initialize();
  engine::Preferences::SetString(MoxUserModel::kDataKey, "second damage");
  MoxUserModel::Instance().Initialize();
  const int64_t now = WallNow();
  EXPECT_EQ(engine::Preferences::GetString(BackupAt(now)), "first damage");
  EXPECT_EQ(engine::Preferences::GetString(BackupAt(now) + "_1"), "second damage");
}

TEST_F(UserModelTest, NonFiniteWritesAreRefused) {
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  MoxUserModel& user = MoxUserModel::Instance();
  user.SetCash(5);
  int calls = 0;
  auto connection = user.cashChange.Connect([&](double) { ++calls; });
  engine::LogCapture log;
  user.SetCash(std::numeric_limits<double>::quiet_NaN());
  user.SetCash(std::numeric_limits<double>::infinity());
  EXPECT_EQ(user.cash(), 5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Stored()["cash"].get<double>(), 5);
  EXPECT_EQ(log.Count("现金数值无效"), 2);
}

TEST_F(UserModelTest, LastTimeMovesOnceAfterMidnightWhileOnline) {
  StartAndLogin(Local(2025, 11, 2, 23, 59, 57));  // end of a 25-hour day in New York
  const int64_t before = MoxUserModel::Instance().data().lastTime;
  Run(2);
  EXPECT_EQ(MoxUserModel::Instance().data().lastTime, before);
  Run(4);
  const int64_t moved = MoxUserModel::Instance().data().lastTime;
  EXPECT_GE(moved, Local(2025, 11, 3));
  EXPECT_LE(moved, Local(2025, 11, 3) + 1100);
  EXPECT_EQ(Stored()["lastTime"].get<int64_t>(), moved);
  Run(5);
  EXPECT_EQ(MoxUserModel::Instance().data().lastTime, moved) << "once per day";
}

}  // namespace
