// The game tables: the shipped content, the loader's rules (each broken rule is an error
// naming the table and the row) and the range lookups' order.
#include "engine/core/Log.h"
#include "game/common/Constant.h"
#include "tests/game/common/config/TableFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Shipped tables
// ---------------------------------------------------------------------------------------------
TEST(ShippedTables, LoadAndHoldTheirRules) {
  TableFixture tables;
  // ASSERT rather than EXPECT: every check below reads tables out of the shared ConfigManager,
  // which holds nothing worth checking if the load failed.
  ASSERT_TRUE(tables.Load());
  const ConfigManager& cm = ConfigManager::Instance();
  const auto& sys = cm.systemConfig();
  EXPECT_EQ(sys.MinCardNumber.Value, 1);
  EXPECT_EQ(sys.MaxCardNumber.Value, 75);
  // The pool is the numbers 1 .. 75, so a level may draw at most 75 balls; the loader rejects 76
  // in the error cases below.
  EXPECT_LE(sys.LevelBallAmount.Value, sys.PoolSize());

  // Five columns of fifteen split the pool without gap or overlap: 5 * 15 = 75. The index is cast
  // to AlphabetType, so the pairs must stay in the order of that enum's values.
  const int expectedRanges[5][2] = {{1, 15}, {16, 30}, {31, 45}, {46, 60}, {61, 75}};
  for (int c = 0; c < 5; ++c) {
    const auto& column = cm.cardConfig().GetConfig(static_cast<AlphabetType>(c));
    EXPECT_EQ(column.MinNumber, expectedRanges[c][0]);
    EXPECT_EQ(column.MaxNumber, expectedRanges[c][1]);
  }
  // Indexed by the LevelMode value: 0, 1 and 2 deal 1, 2 and 4 cards. The same numbers are
  // expected from TicketCostOf, so a level costs one ticket per card, and changing the shipped
  // CardNumber without the cost fails here.
  const int cards[3] = {1, 2, 4};
  for (int mode = 0; mode < 3; ++mode) {
    const auto* row = cm.levelConfig().GetConfig(static_cast<LevelMode>(mode));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CardNumber, cards[mode]);
    EXPECT_LE(row->Bingo, 5);
    EXPECT_EQ(Constant::TicketCostOf(static_cast<LevelMode>(mode)), cards[mode]);
  }
  // Both gear tables are open-ended at the top: a huge count is still covered.
  EXPECT_GT(cm.levelReward().GetConfig(1).MaxReward, engine::Money());
  // GetConfig answers a count that no range covers with an all-zero row instead of failing, so a
  // MaxReward above a default Money (zero) is what shows that a real row matched.
  EXPECT_GT(cm.levelReward().GetConfig(1000000).MaxReward, engine::Money());
  // The cell cash lookup returns an optional, so here a missing gear shows as an empty result and
  // not as a zero amount.
  ASSERT_TRUE(cm.levelReward().GetCashGear(1).has_value());
  EXPECT_TRUE(cm.levelReward().GetCashGear(1000000).has_value());
}

// ---------------------------------------------------------------------------------------------
// Configuration errors
// ---------------------------------------------------------------------------------------------
struct BrokenTable {
  // Printed on failure and also turned into the test's name, so it must stay unique even after its
  // punctuation and spaces become underscores.
  const char* what;
  const char* table;
  // Changes the parsed table in place. It should break a single rule, because the expected
  // fragment must come from that rule and not from another one that the edit trips as well.
  std::function<void(ordered_json&)> edit;
  const char* expectedFragment;  // part of the error line: the table and the row
};

// GoogleTest finds this overload through the argument's type and shows the case by its description
// instead of dumping the struct's bytes.
void PrintTo(const BrokenTable& c, std::ostream* os) { *os << c.what; }

class ConfigErrors : public ::testing::TestWithParam<BrokenTable> {};

// Reads a valid table, applies the case's edit, writes it back and loads everything through the
// normal path, so the file reading and the rules are tested together.
TEST_P(ConfigErrors, StopTheLoadingWithALineNamingTableAndRow) {
  const BrokenTable& c = GetParam();
  TableFixture tables;
  ordered_json json = tables.Read(c.table);
  c.edit(json);
  tables.Write(c.table, json);
  // Must exist before Load() runs, since the error line is logged during that call.
  engine::LogCapture log;
  EXPECT_FALSE(tables.Load()) << c.what;
  // Returning false is not enough: the shared manager must also report that it is not ready, so
  // that callers asking it later do not take a rejected table for a loaded one.
  EXPECT_FALSE(ConfigManager::Instance().IsInitialized());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expectedFragment))
      << c.what << ": no error line containing '" << c.expectedFragment << "'";
}

// The edits sit close to the limits they test. Column "1" cut to 16 .. 19 has four numbers for
// five rows; column "2" starting at 30 shares that number with column "1" (16 .. 30); a last gear
// ending at 900 leaves 901 uncovered. Fragments are matched as substrings, so they may stop before
// the full message, but a reworded message or a changed shipped range needs the matching fragment
// updated.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConfigErrors,
    ::testing::Values(
        BrokenTable{"system member missing", "SystemConfig", [](ordered_json& j) { j.erase("CellCoinReward"); },
                    "Config/SystemConfig, row \"CellCoinReward\": missing member"},
        BrokenTable{"system member unknown", "SystemConfig",
                    [](ordered_json& j) {
                      // Indexing a name that does not exist inserts it, so this adds a member
                      // beside the shipped ones, which stay valid.
                      j["Bonus"] = {{"Key", "x"}, {"Value", 1}};
                    },
                    "Config/SystemConfig, row \"Bonus\""},
        BrokenTable{"rows other than 5", "SystemConfig", [](ordered_json& j) { j["MaxRow"]["Value"] = 6; },
                    "Config/SystemConfig, row \"MaxRow\""},
        BrokenTable{"columns other than 5", "SystemConfig", [](ordered_json& j) { j["MaxColumn"]["Value"] = 4; },
                    "Config/SystemConfig, row \"MaxColumn\""},
        BrokenTable{"integer given as a fraction", "SystemConfig",
                    [](ordered_json& j) { j["LevelBallAmount"]["Value"] = 30.5; },
                    "Config/SystemConfig, row \"LevelBallAmount\": field \"Value\" must be an integer"},
        BrokenTable{"more balls than the pool", "SystemConfig",
                    [](ordered_json& j) { j["LevelBallAmount"]["Value"] = 76; },
                    "Config/SystemConfig, row \"LevelBallAmount\""},
        BrokenTable{"pool upside down", "SystemConfig", [](ordered_json& j) { j["MaxCardNumber"]["Value"] = 0; },
                    "Config/SystemConfig, row \"MaxCardNumber\""},
        BrokenTable{"card column missing", "CardConfig", [](ordered_json& j) { j.erase("4"); },
                    "Config/CardConfig, row \"4\": missing row"},
        BrokenTable{"card column with four numbers", "CardConfig", [](ordered_json& j) { j["1"]["MaxNumber"] = 19; },
                    "Config/CardConfig, row \"1\""},
        BrokenTable{"card columns overlap", "CardConfig", [](ordered_json& j) { j["2"]["MinNumber"] = 30; },
                    "Config/CardConfig, row \"2\": range 30 .. 45 overlaps"},
        BrokenTable{"card numbers outside the pool", "CardConfig", [](ordered_json& j) { j["4"]["MaxNumber"] = 80; },
                    "Config/CardConfig, row \"4\": range 61 .. 80 lies outside the ball pool"},
        BrokenTable{"card row not an object", "CardConfig", [](ordered_json& j) { j["3"] = 7; },
                    "Config/CardConfig, row \"3\": the row is not a JSON object"},
        BrokenTable{"level mode missing", "LevelConfig", [](ordered_json& j) { j.erase("2"); },
                    "Config/LevelConfig, row \"2\": missing row"},
        BrokenTable{"more than five guaranteed lines", "LevelConfig", [](ordered_json& j) { j["1"]["Bingo"] = 6; },
                    "Config/LevelConfig, row \"1\": Bingo = 6"},
        BrokenTable{"negative guaranteed lines", "LevelConfig", [](ordered_json& j) { j["0"]["Bingo"] = -1; },
                    "Config/LevelConfig, row \"0\": Bingo = -1"},
        BrokenTable{"no cards", "LevelConfig", [](ordered_json& j) { j["0"]["CardNumber"] = 0; },
                    "Config/LevelConfig, row \"0\": CardNumber = 0"},
        BrokenTable{"more cards than a level deals", "LevelConfig",
                    [](ordered_json& j) { j["2"]["CardNumber"] = 2147483647; },
                    "Config/LevelConfig, row \"2\": CardNumber = 2147483647 is outside 1 .. 32"},
        BrokenTable{"level field missing", "LevelConfig", [](ordered_json& j) { j["2"].erase("Security"); },
                    "Config/LevelConfig, row \"2\": missing field \"Security\""},
        BrokenTable{"settlement range upside down", "LevelReward", [](ordered_json& j) { j["1"]["MaxReward"] = 0.1; },
                    "Config/LevelReward, row \"1\""},
        BrokenTable{"gear keys with a gap", "CellCashReward",
                    [](ordered_json& j) {
                      // Copied before the erase, which destroys the original. The table then has
                      // the keys 1, 2, 3 and 5: still four rows, but "5" is not one of the four
                      // names allowed.
                      ordered_json g = j["4"];
                      j.erase("4");
                      j["5"] = g;
                    },
                    "Config/CellCashReward, row \"5\": member names must be \"1\" .. \"4\" without gap"},
        BrokenTable{"gears not open-ended", "CellCashReward", [](ordered_json& j) { j["4"]["MaxTimes"] = 900; },
                    "Config/CellCashReward, row \"4\": no gear covers the count 901"},
        BrokenTable{"gears leave a hole", "CellCashReward", [](ordered_json& j) { j["2"]["MinTimes"] = 30; },
                    "no gear covers the count 21"},
        BrokenTable{"gear cash as text", "CellCashReward", [](ordered_json& j) { j["1"]["Max"] = "1.0"; },
                    "Config/CellCashReward, row \"1\": field \"Max\" must be a number"},
        BrokenTable{
            "negative settlement cash", "LevelReward", [](ordered_json& j) { j["2"]["MinReward"] = -0.5; },
            "Config/LevelReward, row \"2\": field \"MinReward\" must be a cash amount of 0 or more, found -0.5"},
        BrokenTable{"negative cell cash", "CellCashReward", [](ordered_json& j) { j["3"]["Min"] = -1; },
                    "Config/CellCashReward, row \"3\": field \"Min\" must be a cash amount of 0 or more, found -1"},
        BrokenTable{"cell cash beyond any balance", "CellCashReward", [](ordered_json& j) { j["1"]["Max"] = 1e300; },
                    "Config/CellCashReward, row \"1\": field \"Max\" must be a cash amount of 0 or more"}),
    [](const ::testing::TestParamInfo<BrokenTable>& param) {
      std::string name = param.param.what;
      // GoogleTest accepts only letters, digits and underscores in a parameter name: "rows other
      // than 5" becomes "rows_other_than_5". The cast is needed because isalnum is undefined for
      // negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// These failures concern the file as a whole, so the expected line names the table without a row.
// Each case has its own block, which destroys its fixture and log capture before the next ones are
// made.
TEST(ConfigErrorsFiles, MissingOrMalformedTableStopsTheLoading) {
  {
    TableFixture tables;
    tables.Remove("LevelConfig");
    engine::LogCapture log;
    EXPECT_FALSE(tables.Load());
    EXPECT_TRUE(log.Contains("configuration error in Config/LevelConfig"));
  }
  {
    TableFixture tables;
    // The text ends inside the first row, so it fails as JSON before any rule about rows can
    // apply.
    tables.WriteText("CellCashReward", "{ \"1\": { \"MinTimes\": 1, ");
    engine::LogCapture log;
    EXPECT_FALSE(tables.Load());
    EXPECT_TRUE(log.Contains("configuration error in Config/CellCashReward"));
  }
}

// ---------------------------------------------------------------------------------------------
// Range lookups
// ---------------------------------------------------------------------------------------------
namespace {
// Builds one cell cash row. A maxTimes of 0 or below means no upper limit. There is no Key field,
// which the parser accepts.
ordered_json Gear(int minTimes, int maxTimes, float lo, float hi) {
  return {{"MinTimes", minTimes}, {"MaxTimes", maxTimes}, {"Min", lo}, {"Max", hi}};
}
// Same shape as Gear, but settlement rows name their amounts MinReward and MaxReward.
ordered_json Settle(int minTimes, int maxTimes, float lo, float hi) {
  return {{"MinTimes", minTimes}, {"MaxTimes", maxTimes}, {"MinReward", lo}, {"MaxReward", hi}};
}
}  // namespace

TEST(LevelRewardLookup, FirstMatchInAssetOrderWhateverTheKeys) {
  // ordered_json keeps the order of insertion, which is the order the settlement lookup follows.
  // Count 2 lies in both "10" (1 and up) and "2" (1 .. 3), and the row inserted first wins.
  ordered_json settle;
  settle["10"] = Settle(1, 0, 5, 5);  // "10" stands first although "2" sorts after it as text
  settle["2"] = Settle(1, 3, 9, 9);
  settle["3"] = Settle(7, -1, 4, 4);
  ordered_json gears;
  gears["1"] = Gear(1, 0, 1, 2);
  auto reward = LevelReward::Parse(settle, gears);
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->GetConfig(1).MinReward, engine::Money::Whole(5));
  // The rows carry no Key field, so it keeps its default of 0 and is not filled from the member
  // name "10".
  EXPECT_EQ(reward->GetConfig(2).Key, 0) << "Key is optional and informational";
  // Count 100 also fits row "3", which runs from 7 up and pays 4; getting 5 shows that the search
  // stops at the first match.
  EXPECT_EQ(reward->GetConfig(100).MinReward, engine::Money::Whole(5))
      << "MaxTimes 0 covers every count from MinTimes up";
  // Count 0 is below every MinTimes here, so the lookup returns the zero row.
  const auto none = reward->GetConfig(0);
  EXPECT_EQ(none.MinReward, engine::Money());
  EXPECT_EQ(none.MaxReward, engine::Money());
  EXPECT_EQ(none.MinTimes, 0);
}

TEST(LevelRewardLookup, NegativeMaxTimesIsOpenEnded) {
  ordered_json settle;
  settle["1"] = Settle(3, -1, 2, 4);
  ordered_json gears;
  gears["1"] = Gear(1, -5, 1, 2);
  auto reward = LevelReward::Parse(settle, gears);
  ASSERT_TRUE(reward);
  // One below MinTimes 3, so the open end upwards must not make the row match smaller counts.
  EXPECT_EQ(reward->GetConfig(2).MaxReward, engine::Money());
  EXPECT_EQ(reward->GetConfig(3).MaxReward, engine::Money::Whole(4));
  EXPECT_EQ(reward->GetConfig(1 << 30).MaxReward, engine::Money::Whole(4));
  EXPECT_TRUE(reward->GetCashGear(1 << 30).has_value());
}

TEST(LevelRewardLookup, CashGearsAreReadByNumberNotAssetOrder) {
  // Inserted as 3, 1, 2 so that insertion order and numeric order differ. Unlike the settlement
  // rows, cash gears are sorted by their key's number when parsed.
  ordered_json gears;
  gears["3"] = Gear(11, 0, 3, 3);
  gears["1"] = Gear(1, 5, 1, 1);
  gears["2"] = Gear(1, 10, 2, 2);  // overlaps "1": the lower key wins
  ordered_json settle;
  settle["1"] = Settle(1, 0, 1, 1);
  auto reward = LevelReward::Parse(settle, gears);
  ASSERT_TRUE(reward);
  // Stops the test on a wrong size, because the lines below index the vector unchecked.
  ASSERT_EQ(reward->cellCash.size(), 3u);
  EXPECT_EQ(reward->cellCash[0].Min, engine::Money::Whole(1));
  EXPECT_EQ(reward->cellCash[1].Min, engine::Money::Whole(2));
  EXPECT_EQ(reward->cellCash[2].Min, engine::Money::Whole(3));
  // Count 4 lies in gears 1 (1 .. 5) and 2 (1 .. 10) and takes the lower key; 6 is past gear 1 and
  // falls to gear 2; 11 is past both and reaches gear 3.
  EXPECT_EQ(reward->GetCashGear(4)->Min, engine::Money::Whole(1));
  EXPECT_EQ(reward->GetCashGear(6)->Min, engine::Money::Whole(2));
  EXPECT_EQ(reward->GetCashGear(11)->Min, engine::Money::Whole(3));
  EXPECT_FALSE(reward->GetCashGear(0).has_value()) << "below every gear";
}

// Sorted as text, "10", "11" and "12" would come between "1" and "2", which a table of nine gears
// or fewer could not reveal.
TEST(LevelRewardLookup, TwelveGearsSortNumerically) {
  ordered_json gears;
  // Inserted from 12 down to 1, so keeping the insertion order fails too. Each gear covers just
  // its own count and pays that number, except the last, which is open-ended.
  for (int k = 12; k >= 1; --k)
    gears[std::to_string(k)] = Gear(k, k == 12 ? 0 : k, static_cast<float>(k), static_cast<float>(k));
  ordered_json settle;
  settle["1"] = Settle(1, 0, 1, 1);
  auto reward = LevelReward::Parse(settle, gears);
  ASSERT_TRUE(reward);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(reward->cellCash[static_cast<size_t>(k - 1)].Min, engine::Money::Whole(k));
}

TEST(CardConfigLookup, ColumnOfANumber) {
  TableFixture tables;
  ASSERT_TRUE(tables.Load());
  const CardConfig& cards = ConfigManager::Instance().cardConfig();
  // Takes both sides of the B/I border (15, 16) and of the N/G border (45, 46), then the top of
  // the pool. 0 and 99 belong to no column: the lookup does not fail for them but answers O, so
  // that result alone does not prove a number is in the pool.
  const std::vector<std::pair<int, AlphabetType>> cases = {
      {1, AlphabetType::B},  {15, AlphabetType::B}, {16, AlphabetType::I}, {45, AlphabetType::N},
      {46, AlphabetType::G}, {75, AlphabetType::O}, {0, AlphabetType::O},  {99, AlphabetType::O}};
  for (auto [number, column] : cases) EXPECT_EQ(cards.getBallType(number), column) << number;
}
