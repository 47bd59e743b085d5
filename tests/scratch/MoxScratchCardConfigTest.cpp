// The scratch-card table: the shipped table loads; broken tables are refused with the member
// that breaks a rule, and missing, empty or malformed texts are logged; unknown ids log.
#include "engine/core/Log.h"
#include "scratch/MoxScratchCardConfig.h"
#include "tests/scratch/ScratchTestFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Mox::SDK;
using scratchtest::Json;
using scratchtest::TableJson;

namespace {

// Fixture for the card table's tests. config() returns the one shared instance, so a test loads a
// table and then reads the result from that same object.
class ConfigTest : public scratchtest::ScratchTest {
 protected:
  static MoxScratchCardConfig& config() { return MoxScratchCardConfig::Instance(); }
};

}  // namespace

TEST_F(ConfigTest, TheShippedTableLoadsWithDrawableKindsAndKnownPrizes) {
  config().Initialize();
  ASSERT_TRUE(config().IsLoaded());
  EXPECT_GE(config().general().FirstRewardInterval.Value, 1);
  EXPECT_GE(config().general().CardGroupAmount.Value, 1);
  int drawable = 0;
  // Prize lists hold ids, not amounts, so a list is good only if its ids resolve to rows of the
  // reward table; an id with no row gives nullptr.
  for (const auto& [key, kind] : config().config()) {
    // Adds 1 for a kind open from the first day: UnlockDay 0 or 1 counts, 2 does not. With a sum
    // of 0 a new player would have no card to draw.
    drawable += kind.UnlockDay <= 1;
    for (int id : kind.SecondGoldReward) EXPECT_NE(config().GetRewardConfig(id), nullptr) << key;
    // A kind with TotalMax 0 gives no first prizes, so its FirstReward need not name a row.
    if (kind.TotalMax > 0) {
      EXPECT_NE(config().GetRewardConfig(kind.FirstReward), nullptr) << key;
    }
  }
  EXPECT_GT(drawable, 0);
}

TEST_F(ConfigTest, BrokenTablesAreRefusedNamingWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* reason;
  };
  // Each edit breaks one rule of a table that otherwise loads, and reason is the piece of text the
  // log must hold, either the member's name or the unknown id.
  const Case cases[] = {
      {"first-prize interval 0", [](Json& t) { t["General"]["FirstRewardInterval"]["Value"] = 0; },
       "FirstRewardInterval"},
      {"group size 0", [](Json& t) { t["General"]["CardGroupAmount"]["Value"] = 0; }, "CardGroupAmount"},
      {"video interval 0", [](Json& t) { t["General"]["VideoInterval"]["Value"] = 0; }, "VideoInterval"},
      {"a parameter missing", [](Json& t) { t["General"].erase("CoinRate"); }, "CoinRate"},
      {"unknown second prize", [](Json& t) { t["Config"]["1"]["SecondUSDReward"] = {999}; }, "999"},
      {"unknown first prize", [](Json& t) { t["Config"]["2"]["FirstReward"] = 998; }, "998"},
      {"no second prize",
       [](Json& t) {
         // Both lists have to be emptied, since a kind with coins or cash left in either one still
         // has a second prize to give.
         t["Config"]["1"]["SecondGoldReward"] = Json::array();
         t["Config"]["1"]["SecondUSDReward"] = Json::array();
       },
       "no second prize"},
      {"no third prize",
       [](Json& t) {
         t["Config"]["2"]["ThirdGoldReward"] = Json::array();
         t["Config"]["2"]["ThirdUSDReward"] = Json::array();
       },
       "no third prize"},
      {"nothing drawable",
       [](Json& t) {
         // With UnlockDay 2 on every kind, none passes the UnlockDay <= 1 test that makes a kind
         // drawable on the first day.
         for (auto& [k, v] : t["Config"].items()) v["UnlockDay"] = 2;
       },
       "UnlockDay"},
      {"prize of no kind", [](Json& t) { t["Reward"]["201"]["RewardType"] = 3; }, "RewardType"},
      {"negative prize", [](Json& t) { t["Reward"]["203"]["Reward"] = -1; }, "Reward"},
      {"a number where a list belongs", [](Json& t) { t["Config"]["1"]["ThirdGoldReward"] = 5; }, "ThirdGoldReward"},
  };
  for (const Case& c : cases) {
    // A fresh table for each case keeps one case's damage out of the next.
    Json table = TableJson();
    c.breakIt(table);
    // Made inside the loop, so that the reason is looked for in a capture that belongs to this
    // load.
    engine::LogCapture log;
    EXPECT_FALSE(config().LoadFromText(table.dump())) << c.what;
    EXPECT_FALSE(config().IsLoaded()) << c.what;
    EXPECT_TRUE(log.Contains("解析刮刮卡配置错误")) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what;
  }
}

TEST_F(ConfigTest, MissingEmptyOrMalformedTextsLeaveTheTableEmpty) {
  {
    engine::LogCapture log;
    // Spaces and a line break count as no text at all: the loading error is expected here, not the
    // parsing error of the next block.
    EXPECT_FALSE(config().LoadFromText("  \n"));
    EXPECT_TRUE(log.Contains("<color=#FF0000>加载刮刮卡配置错误,跳过加载</color>"));
  }
  {
    engine::LogCapture log;
    EXPECT_FALSE(config().LoadFromText("{\"Config\": "));
    // Just the start of the line is compared, because the cause follows the colon.
    EXPECT_TRUE(log.Contains("<color=#FF0000>解析刮刮卡配置错误: "));
  }
  EXPECT_TRUE(config().config().empty());
}

TEST_F(ConfigTest, UnknownIdsAreLoggedAndGiveNothing) {
  // A good table is loaded first, so a nullptr below comes from the unknown id and not from an
  // empty table.
  ASSERT_TRUE(config().LoadFromText(TableJson().dump()));
  engine::LogCapture log;
  EXPECT_EQ(config().GetScratchCardConfig("77"), nullptr);
  EXPECT_EQ(config().GetRewardConfig(555), nullptr);
  EXPECT_TRUE(log.Contains("错误ID: 77"));
  EXPECT_TRUE(log.Contains("错误ID: 555"));
  ASSERT_NE(config().GetScratchCardConfig("2"), nullptr);
  EXPECT_EQ(config().GetScratchCardConfig("2")->ScratchCardType, 2);
}
