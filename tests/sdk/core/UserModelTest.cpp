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

using namespace engine::money_literals;

using namespace Mox::SDK;

namespace {

// Checks how MoxUserModel loads, changes and saves coin and cash as one JSON record in
// Preferences. A test usually puts text under kDataKey, starts a run and logs in, which makes the
// model read that text, then compares the model with Stored(). Preferences outlive EndRun, so a
// second run sees what the first one saved. Records that can't be read or hold values out of range
// are kept under a key built from a prefix and the time in milliseconds.
class UserModelTest : public sdktest::SdkRunFixture {
 protected:
  // Parses the saved text anew on each call, so it shows what has been written and not what the
  // model holds in memory. Text that isn't JSON makes parse throw, which fails the test.
  static nlohmann::json Stored() {
    return nlohmann::json::parse(engine::Preferences::GetString(MoxUserModel::kDataKey));
  }
  // The keys holding damaged records, found by trying the prefix with the known time.
  static std::string BackupAt(int64_t ms) { return std::string(MoxUserModel::kDamagedKeyPrefix) + std::to_string(ms); }
};

TEST_F(UserModelTest, LoginSetsUpTheUserInfoTheBalancesAndTheMonitor) {
  const int64_t start = Local(2025, 6, 10, 9, 0, 0);
  StartAndLogin(start);
  ASSERT_TRUE(UserInfo::Data());
  EXPECT_EQ(UserInfo::Data()->traceId, "trace-1");
  MoxUserModel& user = MoxUserModel::Instance();
  EXPECT_EQ(user.coin(), 0);
  EXPECT_EQ(user.cash(), 0_cash);
  ASSERT_TRUE(engine::Preferences::HasKey(MoxUserModel::kDataKey)) << "a new record is saved at once";
  EXPECT_EQ(Stored()["coin"], 0);
  // Not an equality, because StartRun and Login step frames of 20 ms and the clock has moved past
  // start when the record is made.
  EXPECT_GE(Stored()["bornTime"].get<int64_t>(), start);
  EXPECT_TRUE(MoxMonitorModel::isStart());
  const auto& models = MoxMonitorModel::models();
  EXPECT_NE(std::find(models.begin(), models.end(), &user), models.end()) << "registered with the monitor";
}

TEST_F(UserModelTest, AWriteTellsTheListenersOnceThenSaves) {
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  MoxUserModel& user = MoxUserModel::Instance();
  std::vector<engine::Money> heard;
  // The saved cash is 0 at this point, so -1 would reveal that the listener never ran.
  double storedDuringCall = -1;
  auto connection = user.cashChange.Connect([&](engine::Money value) {
    heard.push_back(value);
    // Reads the store from inside the notification; finding the old amount there proves that
    // saving comes after the listeners.
    storedDuringCall = Stored()["cash"].get<double>();
  });
  int coinCalls = 0;
  auto coinConnection = user.coinChange.Connect([&](double) { ++coinCalls; });
  user.SetCash(12.5_cash);
  EXPECT_EQ(heard, std::vector<engine::Money>{12.5_cash});
  EXPECT_EQ(storedDuringCall, 0) << "listeners run before the save";
  EXPECT_EQ(Stored()["cash"].get<double>(), 12.5);
  user.SetCash(12.5_cash);
  EXPECT_EQ(heard, (std::vector<engine::Money>{12.5_cash, 12.5_cash})) << "the same value notifies again";
  EXPECT_EQ(coinCalls, 0);
  user.SetCoin(300);
  EXPECT_EQ(coinCalls, 1);
  EXPECT_EQ(Stored()["coin"].get<double>(), 300);
  user.SetBornDay(4);
  EXPECT_EQ(Stored()["bornDay"].get<int>(), 4);
}

TEST_F(UserModelTest, BalancesSurviveANewRun) {
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  MoxUserModel::Instance().SetCash(0.1_cash + 0.2_cash);
  MoxUserModel::Instance().SetCoin(1234567);
  const int64_t born = MoxUserModel::Instance().data().bornTime;
  // The comma in the search matters: as doubles, 0.1 + 0.2 would be written 0.30000000000000004,
  // which begins with 0.3 but has no comma after it.
  EXPECT_NE(engine::Preferences::GetString(MoxUserModel::kDataKey).find("\"cash\":0.3,"), std::string::npos)
      << "stored as a decimal with two places at most: " << engine::Preferences::GetString(MoxUserModel::kDataKey);
  EndRun();
  // The second run starts two days later, so a bornTime set afresh at login would differ from the
  // saved one.
  StartAndLogin(Local(2025, 6, 12, 9, 0, 0));
  EXPECT_EQ(MoxUserModel::Instance().cash(), 0.3_cash) << "the exact amount comes back";
  EXPECT_EQ(MoxUserModel::Instance().coin(), 1234567);
  EXPECT_EQ(MoxUserModel::Instance().data().bornTime, born);
}

TEST_F(UserModelTest, PartialRecordKeepsItsDefaults) {
  // Written before the login because the model reads its record then.
  engine::Preferences::SetString(MoxUserModel::kDataKey, R"({"cash": 3.25})");
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  EXPECT_EQ(MoxUserModel::Instance().cash(), 3.25_cash);
  EXPECT_EQ(MoxUserModel::Instance().coin(), 0);
  EXPECT_EQ(MoxUserModel::Instance().bornDay(), 1);
}

// Records written by earlier versions held cash as a binary double (sums drifted off the
// cent); they read as the nearest cent, once, and are written back with two places.
TEST_F(UserModelTest, AnOldRecordsCashReadsAsTheNearestCentAndIsWrittenBackWithTwoPlaces) {
  struct Case {
    const char* stored;
    engine::Money read;
    const char* written;
  };
  // 1.005 shows why the written digits count: the nearest double lies slightly below 1.005, so
  // rounding the binary value would give 1.00 and not 1.01.
  const Case cases[] = {
      {"0.7999999999999999", 0.8_cash, "0.8"},     // 0.70 + 0.10 as doubles
      {"0.30000000000000004", 0.3_cash, "0.3"},    // 0.1 + 0.2
      {"0.34999999403953552", 0.35_cash, "0.35"},  // a float 0.35 widened
      {"12", 12_cash, "12.0"},
      {"1.005", 1.01_cash, "1.01"},  // halves away from zero, on the written digits
      {"0.125", 0.13_cash, "0.13"},
      {"-0.0000000001", 0_cash, "0.0"},  // drift below zero is no debt
      {"1e-300", 0_cash, "0.0"},
  };
  for (const Case& c : cases) {
    engine::Preferences::Install(nullptr);
    engine::Preferences::SetString(MoxUserModel::kDataKey, std::string(R"({"cash": )") + c.stored + R"(, "coin": 7})");
    StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
    EXPECT_EQ(MoxUserModel::Instance().cash(), c.read) << c.stored;
    MoxUserModel::Instance().SetCoin(8);  // any write saves the record
    const std::string text = engine::Preferences::GetString(MoxUserModel::kDataKey);
    EXPECT_NE(text.find(std::string("\"cash\":") + c.written + ","), std::string::npos) << c.stored << " -> " << text;
    EndRun();
  }
}

TEST_F(UserModelTest, DamagedRecordIsKeptAsideAndBalancesStartFromZero) {
  // Covers a cut-off object, JSON that isn't an object, text in place of a number, and 1e999,
  // which is beyond the range of a double. An empty string counts as damage too, unlike a key that
  // was never set.
  const char* damaged[] = {"{\"cash\": 12", "[1, 2]", "42", R"({"cash": "lots"})", R"({"coin": 1e999})", ""};
  for (const char* text : damaged) {
    // Every case starts at the same wall time, so the backup keys could coincide; a new store
    // keeps a backup from an earlier case out of the search below.
    engine::Preferences::Install(nullptr);
    engine::Preferences::SetString(MoxUserModel::kDataKey, text);
    const int64_t start = Local(2025, 6, 10, 9, 0, 0);
    engine::LogCapture log;
    StartRun(start);
    const int64_t loginAt = WallNow();
    ASSERT_TRUE(Login());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "用户数据损坏")) << text;
    EXPECT_EQ(MoxUserModel::Instance().cash(), 0_cash) << text;
    EXPECT_EQ(MoxUserModel::Instance().coin(), 0) << text;
    // The backup key carries the time the damage was found (the login's frame).
    bool kept = false;
    // The exact time of the backup isn't known, so each millisecond from loginAt is tried. Login
    // steps at most 10 frames of 20 ms, or 200 ms, which is well inside the 1000 searched.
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
    engine::Money cash;
    double coin;
  };
  // Only the failing field goes back to zero: with cash 2.5 and coin -1, the cash stays 2.5 and
  // the coin becomes 0. A bad lastTime leaves both balances alone, yet still counts as a damaged
  // record.
  const Case cases[] = {
      {R"({"cash": -3.5, "coin": 40})", 0_cash, 40},
      {R"({"cash": 2.5, "coin": -1})", 2.5_cash, 0},
      {R"({"cash": 1e300, "coin": 40})", 0_cash, 40},
      {R"({"cash": 1e13, "coin": 40})", 0_cash, 40},
      {R"({"cash": 2.5, "coin": 40, "lastTime": -9})", 2.5_cash, 40},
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
  // Initialize is called directly, twice and with no frame in between, so both backups ask for the
  // same millisecond. The second must take the suffix "_1" and not overwrite the first.
  MoxUserModel::Instance().Initialize();
  engine::Preferences::SetString(MoxUserModel::kDataKey, "second damage");
  MoxUserModel::Instance().Initialize();
  const int64_t now = WallNow();
  EXPECT_EQ(engine::Preferences::GetString(BackupAt(now)), "first damage");
  EXPECT_EQ(engine::Preferences::GetString(BackupAt(now) + "_1"), "second damage");
}

TEST_F(UserModelTest, NegativeCashAndNonFiniteCoinWritesAreRefused) {
  StartAndLogin(Local(2025, 6, 10, 9, 0, 0));
  MoxUserModel& user = MoxUserModel::Instance();
  user.SetCash(5_cash);
  user.SetCoin(9);
  int calls = 0;
  auto connection = user.cashChange.Connect([&](engine::Money) { ++calls; });
  engine::LogCapture log;
  // One cent below zero, the smallest debt there is at two decimal places.
  user.SetCash(5_cash - 5.01_cash);
  user.SetCash(-engine::Money::Units(1));
  user.SetCoin(std::numeric_limits<double>::quiet_NaN());
  user.SetCoin(std::numeric_limits<double>::infinity());
  EXPECT_EQ(user.cash(), 5_cash);
  EXPECT_EQ(user.coin(), 9);
  // A refused write must not notify either, or listeners would show a balance that was never
  // taken.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Stored()["cash"].get<double>(), 5);
  EXPECT_EQ(log.Count("现金数值无效"), 2);
  EXPECT_EQ(log.Count("金币数值无效"), 2);
  // Money subtracts exactly, so this is zero and not a tiny negative remainder that the check
  // would refuse.
  user.SetCash(5_cash - 5_cash);
  EXPECT_EQ(user.cash(), 0_cash) << "spending the whole balance is allowed";
}

TEST_F(UserModelTest, LastTimeMovesOnceAfterMidnightWhileOnline) {
  // Clocks go back on this date, so midnight comes 25 hours after the day began and a fixed
  // 24-hour step would miss it. Login takes at most 0.2 s, so two more seconds end near 23:59:59,
  // and the next four pass midnight.
  StartAndLogin(Local(2025, 11, 2, 23, 59, 57));  // end of a 25-hour day in New York
  const int64_t before = MoxUserModel::Instance().data().lastTime;
  Run(2);
  EXPECT_EQ(MoxUserModel::Instance().data().lastTime, before);
  Run(4);
  const int64_t moved = MoxUserModel::Instance().data().lastTime;
  // The mark must be the time at which the new day was noticed, at most 1.1 s after midnight.
  EXPECT_GE(moved, Local(2025, 11, 3));
  EXPECT_LE(moved, Local(2025, 11, 3) + 1100);
  EXPECT_EQ(Stored()["lastTime"].get<int64_t>(), moved);
  Run(5);
  EXPECT_EQ(MoxUserModel::Instance().data().lastTime, moved) << "once per day";
}

}  // namespace
