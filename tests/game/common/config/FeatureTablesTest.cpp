// The shop and prize-wheel tables: the shipped ones load with the game tables, rows come in
// key order, and bad rows (or a wheel too short to spin) stop the load with a line naming
// the table and the row.
#include "engine/core/Log.h"
#include "game/common/config/ConfigManager.h"
#include "game/common/config/ShopConfig.h"
#include "game/common/config/TruntableConfig.h"
#include "tests/game/common/config/TableFixture.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Builds tables by copying one good row, then breaks a single field and parses the result, so a
// refusal can only come from that change. The in-memory cases call ShopConfig::Parse or
// TruntableConfig::Parse directly; the first and last tests go through ConfigManager with a
// TableFixture as the asset root. Refusals are checked twice, by the empty result and by the text
// caught in a LogCapture.
const char* kShopRow = R"({"Key": 1, "Amount": 5, "Cost": 100, "CostType": 1, "RewardIcon": "Ic_tickets_s",
                           "CurrencyIcon": "Ic_coin", "AuditCurrencyIcon": "Ic_coin", "CurrencyScale": 0.5})";
const char* kWheelRow =
    R"({"Key": 1, "Reward": 100, "RewardType": 1, "Icon": "Ic_coins_b", "VerifyIcon": "Ic_coins_b"})";

// Makes a valid table of count rows. Key is overwritten in every copy to agree with its member
// name, since the template text always says 1.
Json Rows(const char* row, int count) {
  Json t = Json::object();
  for (int i = 1; i <= count; ++i) {
    Json r = Json::parse(row);
    r["Key"] = i;
    t[std::to_string(i)] = r;
  }
  return t;
}

TEST(FeatureTablesTest, ShippedTablesLoadWithTheGameTables) {
  TableFixture tables;
  ASSERT_TRUE(ConfigManager::Instance().Initialize());
  const auto& shop = ConfigManager::Instance().shop().configs;
  const auto& wheel = ConfigManager::Instance().truntable().configs;
  ASSERT_FALSE(shop.empty());
  ASSERT_GE(wheel.size(), TruntableConfig::kMinSegments);
  for (size_t i = 0; i < shop.size(); ++i) EXPECT_EQ(shop[i].Key, static_cast<int>(i) + 1);
  for (size_t i = 0; i < wheel.size(); ++i) EXPECT_EQ(wheel[i].Key, static_cast<int>(i) + 1);
  // Every kind of offer is on sale.
  for (int type = 1; type <= 3; ++type)
    EXPECT_TRUE(std::any_of(shop.begin(), shop.end(), [&](const auto& o) { return o.CostType == type; })) << type;
}

TEST(FeatureTablesTest, RowsAreHeldInKeyOrderWhateverTheirOrderInTheFile) {
  Json shop = Json::object();
  // Only Amount differs between these rows; all three keep Key 1 from kShopRow. The order checked
  // below therefore comes from the member names: "1" gives 10 and lands at index 0, "3" gives 30
  // and lands at index 2.
  for (const char* key : {"3", "1", "2"}) {
    Json r = Json::parse(kShopRow);
    r["Amount"] = std::stoi(key) * 10;
    shop[key] = r;
  }
  auto parsed = ShopConfig::Parse(shop);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->configs.size(), 3u);
  EXPECT_EQ(parsed->configs[0].Amount, 10);
  EXPECT_EQ(parsed->configs[2].Amount, 30);
  EXPECT_FLOAT_EQ(parsed->configs[0].CurrencyScale, 0.5f);
  EXPECT_EQ(parsed->configs[0].Type(), ShopConfig::CostType::Coin);
}

TEST(FeatureTablesTest, BadShopRowsStopTheLoadNamingTheRow) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* logged;
  };
  // The last two cases show how keys are checked against the number of rows. Without "2", two rows
  // remain and "2" is the one not found. With "x" added there are four rows, so "4" is looked for
  // and reported, not "x".
  const Case cases[] = {
      {"unknown cost type", [](Json& t) { t["2"]["CostType"] = 4; }, "row \"2\": CostType 4"},
      {"no ticket sold", [](Json& t) { t["2"]["Amount"] = 0; }, "row \"2\": Amount 0"},
      {"negative price", [](Json& t) { t["1"]["Cost"] = -5; }, "row \"1\": Cost -5"},
      {"missing amount", [](Json& t) { t["3"].erase("Amount"); }, "row \"3\""},
      {"a gap in the keys", [](Json& t) { t.erase("2"); }, "row \"2\": missing"},
      {"a stray key", [](Json& t) { t["x"] = t["1"]; }, "row \"4\": missing"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // The table is rebuilt for each case, so one case's damage does not carry over into the next.
    Json t = Rows(kShopRow, 3);
    c.spoil(t);
    EXPECT_FALSE(ShopConfig::Parse(t)) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    EXPECT_TRUE(log.Contains(ShopConfig::kAssetPath)) << c.what;
  }
}

TEST(FeatureTablesTest, TheWheelNeedsThreeGoodSegments) {
  {
    engine::LogCapture log;
    // Both rows are good in themselves, so the length alone is the reason for the refusal.
    EXPECT_FALSE(TruntableConfig::Parse(Rows(kWheelRow, 2)));
    EXPECT_TRUE(log.Contains("at least 3 segments"));
    EXPECT_FALSE(TruntableConfig::Parse(Json::object()));
  }
  auto three = TruntableConfig::Parse(Rows(kWheelRow, 3));
  ASSERT_TRUE(three);
  EXPECT_EQ(three->configs.size(), 3u);

  const std::pair<const char*, std::function<void(Json&)>> bad[] = {
      {"RewardType 0", [](Json& t) { t["2"]["RewardType"] = 0; }},
      {"Reward 0", [](Json& t) { t["2"]["Reward"] = 0; }},
      {"row \"2\"", [](Json& t) { t["2"].erase("VerifyIcon"); }},
  };
  for (const auto& [logged, spoil] : bad) {
    engine::LogCapture log;
    // Four rows are one more than the minimum. Even if the spoiled row were dropped, three would
    // be left, so the refusal has to come from the bad row and not from a short wheel.
    Json t = Rows(kWheelRow, 4);
    spoil(t);
    EXPECT_FALSE(TruntableConfig::Parse(t)) << logged;
    EXPECT_TRUE(log.Contains(logged)) << logged;
  }
}

TEST(FeatureTablesTest, AShortWheelTableStopsTheGameTablesLoad) {
  TableFixture tables;
  // The file is spelled TurntableConfig although the class is TruntableConfig. Written under the
  // class's spelling, the short table would sit beside the shipped one instead of replacing it.
  tables.Write("TurntableConfig", Rows(kWheelRow, 2));
  engine::LogCapture log;
  EXPECT_FALSE(ConfigManager::Instance().Initialize());
  EXPECT_FALSE(ConfigManager::Instance().IsInitialized());
  EXPECT_TRUE(log.Contains(TruntableConfig::kAssetPath));
}

}  // namespace
