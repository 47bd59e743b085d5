// The user model: new-player values from the system table, coins read as whole numbers within
// the int range, coin and cash writes forwarded to the SDK balances and every SDK balance change
// relayed as a game event, and the game's own values saved at each write.
#include "engine/core/Services.h"

#include "EconomyFixture.h"
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace engine::money_literals;

using economytest::EconomyTest;

namespace {

// Returns a parsed copy, so a value held by a test doesn't follow later writes; call it again to
// see them. Text that isn't valid JSON makes parse throw and fails the test.
nlohmann::json StoredJson(const char* key) { return nlohmann::json::parse(engine::Preferences::GetString(key)); }

// Two records are in play: "UserModel" holds the game's own values and "mox_sdk_user_data" the
// SDK's. Live coin and cash come from the SDK's model, so a test must pick the record it means to
// check.
class UserModelTest : public EconomyTest {};

}  // namespace

TEST_F(UserModelTest, ANewPlayerStartsWithTheSystemTableDefaults) {
  nlohmann::ordered_json system = nlohmann::ordered_json::parse(std::ifstream(Dir() / "Config/SystemConfig.json"));
  system["DefaultCoin"]["Value"] = 777;
  system["DefaultTicket"]["Value"] = 9;
  system["DefaultCash"]["Value"] = 3;
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read again.
  std::ofstream(Dir() / "Config/SystemConfig.json") << system.dump();
  // Drops the manager that has already loaded the old table; the next Instance() then reads the
  // edited file. This must precede StartControllers(), where the new player's record is made.
  engine::Services::Current().Drop<ConfigManager>();
  ASSERT_TRUE(ConfigManager::Instance().Initialize());

  StartControllers();
  EXPECT_EQ(user().ticket(), 9);
  const nlohmann::json stored = StoredJson("UserModel");
  EXPECT_EQ(stored["coin"], 777) << "the record is saved at once with the new-player values";
  EXPECT_EQ(stored["ticket"], 9);
  EXPECT_EQ(stored["cash"], 3.0);
  EXPECT_EQ(stored["flybox"], 0);
  EXPECT_EQ(stored["isTrackOrganic"], false);
}

TEST_F(UserModelTest, CoinBalanceReadsRoundedHalfToEvenAndClampedToTheIntRange) {
  struct Case {
    double balance;
    int32_t expected;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The large values probe
  // both sides of the limits, since converting an out-of-range double to int is undefined in C++.
  // NaN has no nearest limit and reads as 0.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {2.4999, 2},
      {1234.5001, 1235},
      {2147483646.5, 2147483646},
      {2147483647.4, kMax},
      {2147483648.0, kMax},
      {1e300, kMax},
      {std::numeric_limits<double>::infinity(), kMax},
      {-2147483648.4, kMin},
      {-1e18, kMin},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(UserModel::CoinToInt(c.balance), c.expected) << "balance " << c.balance;

  // The same rules again through the live path, from the SDK balance to the game's getter.
  StartControllers();
  Mox::SDK::MoxUserModel::Instance().SetCoin(2.5);
  EXPECT_EQ(user().coin(), 2);
  Mox::SDK::MoxUserModel::Instance().SetCoin(3.5);
  EXPECT_EQ(user().coin(), 4);
  Mox::SDK::MoxUserModel::Instance().SetCoin(5e12);
  EXPECT_EQ(user().coin(), kMax) << "a balance beyond the int range reads as the largest int";
}

TEST_F(UserModelTest, CoinAndCashWritesGoToTheSdkBalancesAndComeBackAsGameEvents) {
  StartControllers();
  // The references stay bound to lists that grow as events arrive, so capturing must come before
  // the first write, and later checks see the whole history.
  auto& coinEvents = Capture<double>(EventID::EVENT_COIN_CHANGE);
  auto& cashEvents = Capture<engine::Money>(EventID::EVENT_CASH_CHANGE);

  user().SetCoin(300);
  EXPECT_EQ(Mox::SDK::MoxUserModel::Instance().coin(), 300);
  EXPECT_EQ(StoredJson("mox_sdk_user_data")["coin"], 300.0) << "the SDK saves its record";
  EXPECT_EQ(coinEvents, std::vector<double>{300.0});
  EXPECT_TRUE(log.Contains(">>金币数量>> 300"));
  EXPECT_TRUE(cashEvents.empty());

  user().SetCash(12.75_cash);
  EXPECT_EQ(Mox::SDK::MoxUserModel::Instance().cash(), 12.75_cash);
  EXPECT_EQ(user().cash(), 12.75_cash);
  EXPECT_EQ(cashEvents, std::vector<engine::Money>{12.75_cash});

  // A write inside the SDK (cash-out, scratch cards) reaches the game the same way.
  Mox::SDK::MoxUserModel::Instance().SetCash(2.5_cash);
  // A fractional balance shows the difference between the two paths: the event carries 41.5, while
  // the getter rounds the half to the even 42.
  Mox::SDK::MoxUserModel::Instance().SetCoin(41.5);
  EXPECT_EQ(cashEvents, (std::vector<engine::Money>{12.75_cash, 2.5_cash}));
  EXPECT_EQ(coinEvents, (std::vector<double>{300.0, 41.5})) << "the event carries the SDK balance as it is";
  EXPECT_EQ(user().coin(), 42);

  const nlohmann::json stored = StoredJson("UserModel");
  EXPECT_EQ(stored["coin"], 1000) << "the game's record keeps its own coin value; the SDK's is the live one";
}

TEST_F(UserModelTest, GameValuesAreSavedAtEachWriteAndReadBackByTheNextLaunch) {
  StartControllers();
  auto& ticketEvents = Capture<int>(EventID::EVENT_TICKET_CHANGE);
  user().SetTicket(5);
  EXPECT_EQ(ticketEvents, std::vector<int>{5});
  EXPECT_EQ(StoredJson("UserModel")["ticket"], 5) << "saved before the event went out";
  user().SetFlybox(3);
  user().SetIsTrackOrganic(true);
  EXPECT_EQ(StoredJson("UserModel")["flybox"], 3);
  EXPECT_EQ(StoredJson("UserModel")["isTrackOrganic"], true);

  // The values checked next can only come from the store, as the relaunch builds the model anew.
  Relaunch();
  EXPECT_EQ(user().ticket(), 5);
  EXPECT_EQ(user().flybox(), 3);
  EXPECT_TRUE(user().isTrackOrganic());
}

TEST_F(UserModelTest, RelayEndsWithTheModel) {
  StartControllers();
  auto& coinEvents = Capture<double>(EventID::EVENT_COIN_CHANGE);
  // Ends the game's model while the SDK's lives on, so the write below still changes a balance. A
  // subscription left behind would call into a destroyed model.
  Mox::Ctrls::Reset();
  Mox::SDK::MoxUserModel::Instance().SetCoin(10);
  EXPECT_TRUE(coinEvents.empty()) << "a model that is gone relays nothing";
}
