// The slot table: the shipped one keeps every authoring rule and builds its reels in record
// order; a table that breaks a rule is refused whole with a line naming the row (the slot
// then stays closed); a missing table says so.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "tests/sdk/slot/SlotTables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Mox::SDK;
using slottest::Json;

namespace {

class MoxSlotConfigTest : public ::testing::Test {
 protected:
  // The smallest table that keeps the rules, and the starting point of each refusal case. The
  // strips pair a symbol with its weight, one strip for each reel. The second combination puts
  // 201, 301 and 202 on reels 1, 2 and 3, and each of them is on its own strip.
  static Json Good() {
    return slottest::Table(
        {slottest::Strip{{201, 5}, {101, 1}, {301, 4}}, slottest::Strip{{301, 5}, {101, 1}, {202, 2}},
         slottest::Strip{{202, 3}, {302, 2}, {101, 1}}},
        {{.match = {101, 101, 101}}, {.match = {201, 301, 202}, .obtainType = 0, .mode = 3}});
  }
};

}  // namespace

TEST_F(MoxSlotConfigTest, ShippedTableLoadsWithReelsInRecordOrder) {
  // The shipped folder is set explicitly, as the asset root is global and other suites point it at
  // test data.
  engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
  MoxSlotConfig& c = MoxSlotConfig::Instance();
  c.Initialize();
  ASSERT_TRUE(c.config.has_value()) << c.unavailableReason();
  ASSERT_TRUE(c.reels.has_value());
  // Reel r collects column r of the table: entry i has to equal the whole Rell entry of row i, so
  // the order of the records is the order on the reel.
  for (int r = 0; r < 3; ++r) {
    const auto& reel = (*c.reels)[static_cast<size_t>(r)];
    ASSERT_EQ(reel.size(), c.config->Rells.size());
    for (size_t i = 0; i < reel.size(); ++i) {
      const auto& row = c.config->Rells[i];
      EXPECT_EQ(reel[i], r == 0 ? row.Rell1 : r == 1 ? row.Rell2 : row.Rell3);
      // The first number of an entry is its symbol, which must have a record in Items.
      EXPECT_NE(c.GetItem(reel[i][0]), nullptr);
    }
  }
  EXPECT_TRUE(c.unavailableReason().empty());
  EXPECT_EQ(c.GetItem(999), nullptr);
  EXPECT_GT(c.config->General.PrizeProgress.Value, 0);
}

TEST_F(MoxSlotConfigTest, TableBreakingARuleIsRefusedNamingTheRow) {
  struct Case {
    const char* what;
    // Changes one thing in a good table, so the refusal can be traced to that rule alone.
    std::function<void(Json&)> breakIt;
    const char* named;  // part of the reason
  };
  // A strip entry reads symbol, weight, stop position, and the position has to equal the index of
  // its row. That is why a 0 in the row with index 2 is refused.
  const std::vector<Case> cases = {
      {"a forced symbol that is not on its reel",
       [](Json& t) {
         // 201 exists in Items and on the first strip, but the third holds 202, 302 and 101. A
         // combination could not stop there, so being a known symbol is not enough.
         t["SpecialReward"][1]["Match"] = {201, 301, 201};
       },
       "SpecialReward[1]: symbol 201 is not on the strip of Rell3"},
      {"a stop position that is not the entry's own", [](Json& t) { t["Rells"][2]["Rell2"][2] = 0; },
       "Rells[2].Rell2: stop position 0"},
      {"a strip symbol missing from Items", [](Json& t) { t["Rells"][0]["Rell1"][0] = 999; },
       "Rells[0].Rell1: symbol 999"},
      {"a reel whose weights add up to 0",
       [](Json& t) {
         // Each row has to be cleared: the weights of this reel are 3, 2 and 1, so zeroing the
         // first alone would leave a valid sum of 3.
         for (auto& row : t["Rells"]) row["Rell3"][1] = 0;
       },
       "Rell3 add up to 0"},
      {"no special combination", [](Json& t) { t["SpecialReward"] = Json::array(); }, "SpecialReward"},
      {"special weights of 0",
       [](Json& t) {
         // The rule concerns the sum here too, so both combinations lose their weight.
         for (auto& s : t["SpecialReward"]) s["Weight"] = 0;
       },
       "SpecialReward: the weights"},
      {"no guarantee threshold", [](Json& t) { t["General"]["PrizeProgress"]["Value"] = 0; }, "PrizeProgress"},
      {"a one-reward combination with two amounts", [](Json& t) { t["SpecialReward"][1]["ObtainType"] = 1; },
       "SpecialReward[1]: one reward"},
      {"a per-symbol combination with the seven", [](Json& t) { t["SpecialReward"][0]["ObtainType"] = 0; },
       "SpecialReward[0]: one reward per symbol"},
      {"a cash symbol without an amount type", [](Json& t) { t["Items"]["301"]["Type"] = 0; }, "Items[\"301\"]"},
      {"an upside-down amount range",
       [](Json& t) {
         // Lower bound 9 above upper bound 3.
         t["Items"]["202"]["RewardRange"] = {9, 3};
       },
       "Items[\"202\"]: RewardRange"},
      {"an ordinary mode among the special ones", [](Json& t) { t["SpecialReward"][0]["RewardMode"] = 0; },
       "SpecialReward[0]: RewardMode"},
      {"a match of two reels",
       [](Json& t) {
         t["SpecialReward"][0]["Match"] = {101, 101};
       },
       "SpecialReward[0]: Match"},
  };
  // Shows that the unbroken table is accepted, so the refusals below come from the changes. It
  // also leaves a loaded configuration behind, which the first refused table then has to clear.
  ASSERT_TRUE(MoxSlotConfig::Instance().LoadFromText(Good().dump())) << MoxSlotConfig::Instance().unavailableReason();
  for (const Case& c : cases) {
    // A fresh copy for each case, so that the changes don't add up.
    Json table = Good();
    c.breakIt(table);
    engine::LogCapture log;
    MoxSlotConfig& config = MoxSlotConfig::Instance();
    EXPECT_FALSE(config.LoadFromText(table.dump())) << c.what;
    EXPECT_FALSE(config.config.has_value()) << c.what;
    EXPECT_FALSE(config.reels.has_value()) << c.what;
    // The reason must name the broken row both in the log and in unavailableReason(), behind the
    // common error prefix.
    EXPECT_TRUE(log.Contains("<color=#FF0000>解析Slot配置错误: ")) << c.what;
    EXPECT_TRUE(log.Contains(c.named)) << c.what << ": " << config.unavailableReason();
    EXPECT_NE(config.unavailableReason().find(c.named), std::string::npos) << c.what;
  }
}

TEST_F(MoxSlotConfigTest, MissingOrUnreadableTextLeavesTheSlotClosed) {
  {
    engine::LogCapture log;
    // Text made of blanks alone counts as missing, with a log line and a reason of its own, apart
    // from the parse errors below.
    EXPECT_FALSE(MoxSlotConfig::Instance().LoadFromText("  \n"));
    EXPECT_TRUE(log.Contains("<color=#FF0000>加载Slot配置错误,跳过加载</color>"));
    EXPECT_NE(MoxSlotConfig::Instance().unavailableReason().find("missing"), std::string::npos);
  }
  // Three depths of failure: text that isn't JSON, a number where the list of rows belongs, and a
  // word where an item needs a number.
  for (const char* text : {"{not json", R"({"Rells": 3})", R"({"Items": {"101": {"Prize": "lots"}}})"}) {
    engine::LogCapture log;
    EXPECT_FALSE(MoxSlotConfig::Instance().LoadFromText(text)) << text;
    EXPECT_TRUE(log.Contains("解析Slot配置错误")) << text;
    EXPECT_FALSE(MoxSlotConfig::Instance().reels.has_value());
    // The last text does contain an item 101, yet nothing of it may remain: a table is taken whole
    // or not at all.
    EXPECT_EQ(MoxSlotConfig::Instance().GetItem(101), nullptr);
  }
}
