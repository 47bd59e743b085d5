// The withdraw table loader and the pay settings of the shipped asset and of broken texts.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/WithdrawConfig.h"

#include <gtest/gtest.h>

#include <set>

using namespace Mox::SDK;

namespace {

// Checks that withdraw rows and pay settings obey the rules their readers depend on, both as
// shipped and when given as small JSON texts. The table tests go through one process-wide
// instance, so each loads what it needs before reading and none may count on rows left by another.
// Lookups return pointers, with null for no match, which is why a null check comes before the
// fields wherever a row might be absent. A bad table text is refused whole, while a bad pay row is
// dropped alone and the other rows stay usable.
class WithdrawTableTest : public ::testing::Test {
 protected:
  MoxWithdrawConfig& table() { return MoxWithdrawConfig::Instance(); }
};

TEST_F(WithdrawTableTest, ShippedTableIsConsistent) {
  table().Initialize();
  ASSERT_TRUE(table().IsLoaded());
  const WithdrawConfigStruct& c = table().config();
  ASSERT_FALSE(c.Withdraws.empty());
  std::set<int> gearIds;
  // Gears name their conditions by id only, so this loop also follows each id to its condition. A
  // dangling id stops the test, because the lines after it read through the pointer.
  for (const WithdrawGearsStruct& g : c.Withdraws) {
    EXPECT_TRUE(gearIds.insert(g.Id).second) << "gear ids are unique";
    EXPECT_GT(g.Amount, engine::Money()) << g.Id;
    // The limit is in hours. 596 hours are 2,145,600,000 ms, under the signed 32-bit maximum of
    // 2,147,483,647; 597 hours are 2,149,200,000 and would overflow.
    EXPECT_LT(g.TimeLimit, 597) << "the limit in ms must fit 32 bits";
    for (int id : g.Conditions) {
      const WithdrawConditionStruct* cond = table().GetConditionConfig(id);
      ASSERT_NE(cond, nullptr) << "gear " << g.Id << " condition " << id;
      // The map key used for the lookup and the Id inside the row are written separately in the
      // table, so they could disagree.
      EXPECT_EQ(cond->Id, id);
      EXPECT_GE(cond->Type, 0);
      EXPECT_LE(cond->Type, 4);
      EXPECT_GT(cond->Condition, 0);
      EXPECT_LT(cond->TimeLimit, 597);
    }
  }
  EXPECT_TRUE(c.Withdraws.front().Conditions.empty()) << "the first gear queues at once";
  // Each range is a pair in ascending order. The size is asserted first because the next line
  // indexes both elements.
  for (const auto* range : {&c.Constant.firstRange, &c.Constant.otherRange}) {
    ASSERT_EQ(range->Value.size(), 2u);
    EXPECT_LT(range->Value[0], range->Value[1]);
  }
  // Max itself is not drawn, so Min equal to Max would leave nothing to draw. With -5 and -1 the
  // possible whole numbers are -5 to -2.
  for (const DailyBoostStruct& d : c.Daily) EXPECT_LT(d.Min, d.Max) << "a draw from [Min, Max) needs Min < Max";
}

TEST_F(WithdrawTableTest, LookupsByIdAndRankBand) {
  // The smallest table that reaches every lookup. Gear 8 leaves out Cash and Conditions, and
  // Constant has no otherRange, so the defaults for absent members are tested along with the
  // values.
  ASSERT_TRUE(table().LoadFromText(R"({
    "Withdraws": [{"Id": 7, "Amount": 1.5, "Cash": 1.5, "Conditions": [3]}, {"Id": 8, "Amount": 2}],
    "Conditions": {"3": {"Id": 3, "Type": 2, "Condition": 3, "ReportPage": "p"}},
    "Daily": [{"MinRank": 0, "MaxRank": 99, "Min": -5, "Max": -1}, {"MinRank": 100, "MaxRank": 999, "Min": -50, "Max": -10}],
    "Game": [{"MinRank": 0, "MaxRank": 99, "Rank": 5}, {"MinRank": 100, "MaxRank": 999, "Rank": 50}],
    "Constant": {"firstRange": {"Key": "firstRange", "Value": [10, 20]}}
  })"));
  ASSERT_NE(table().GetWithdrawConfig(8), nullptr);
  EXPECT_EQ(table().GetWithdrawConfig(8)->Amount, engine::Money::Whole(2));
  // Money counts in hundredths, so 1.5 becomes 150 units with no binary rounding error.
  EXPECT_EQ(table().GetWithdrawConfig(7)->Cash, engine::Money::Units(150)) << "a table decimal is an exact amount";
  EXPECT_TRUE(table().GetWithdrawConfig(8)->Conditions.empty()) << "absent conditions mean none";
  EXPECT_EQ(table().GetWithdrawConfig(9), nullptr);
  ASSERT_NE(table().GetConditionConfig(3), nullptr);
  EXPECT_EQ(table().GetConditionConfig(3)->ReportPage, "p");
  EXPECT_EQ(table().GetConditionConfig(4), nullptr);
  // Both ends of a band belong to it: 99 is still in the first band and 100 opens the second.
  EXPECT_EQ(table().GetGameBoostByRank(99)->Rank, 5);
  EXPECT_EQ(table().GetGameBoostByRank(100)->Rank, 50);
  EXPECT_EQ(table().GetGameBoostByRank(5000)->Rank, 5) << "outside every band: the first band";
  // A rank below every band gets the first band, just as one above them does. -3 lies under
  // MinRank 0 and so reads the row with Min -5.
  EXPECT_EQ(table().GetDailyBoostByRank(-3)->Min, -5);
  EXPECT_EQ(table().config().Constant.firstRange.Value, (std::vector<int>{10, 20}));
  EXPECT_TRUE(table().config().Constant.otherRange.Value.empty());
}

TEST_F(WithdrawTableTest, BrokenTextsAreLoggedAndLeaveTheTableEmpty) {
  struct Case {
    const char* text;
    // A fragment of the expected error. Blank texts have a message of their own; everything else
    // shares the parse prefix, followed by the path of the member at fault where the case gives
    // one.
    const char* log;
  } cases[] = {
      {"", "<color=#FF0000>加载提现配置错误,跳过加载</color>"},
      {"  \n", "<color=#FF0000>加载提现配置错误,跳过加载</color>"},
      {"{\"Withdraws\": [", "<color=#FF0000>解析提现配置错误: "},
      {"[1, 2]", "<color=#FF0000>解析提现配置错误: "},
      {R"({"Withdraws": [{"Id": "seven"}]})", "<color=#FF0000>解析提现配置错误: "},
      {R"({"Withdraws": [{"Id": 1, "TimeLimit": 1e12}]})", "<color=#FF0000>解析提现配置错误: "},
      {R"({"Constant": {"firstRange": {"Value": [5]}}})", "<color=#FF0000>解析提现配置错误: "},
      // Negative or unreadable cash is refused as it is read, naming the gear and the member;
      // negative counts, the row named.
      {R"({"Withdraws": [{"Id": 1, "Amount": 1, "Cash": 1}, {"Id": 4, "Amount": 2, "Cash": -0.5}]})",
       "<color=#FF0000>解析提现配置错误: Withdraws[1].Cash: cash amount negative or out of range"},
      {R"({"Withdraws": [{"Id": 3, "Amount": -2, "Cash": 1}]})",
       "解析提现配置错误: Withdraws[0].Amount: cash amount negative"},
      {R"({"Withdraws": [{"Id": 1, "Amount": 1e300}]})", "解析提现配置错误: Withdraws[0].Amount: cash amount"},
      {R"({"Withdraws": [{"Id": 1, "Amount": "ten"}]})", "解析提现配置错误: Withdraws[0].Amount: expected a number"},
      {R"({"Conditions": {"7": {"Id": 7, "Type": 0, "Condition": -3}}})", "Conditions.7: Condition -3 is negative"},
  };
  // Gives the first failing load a row to drop. Without it an empty table after the failure would
  // prove nothing; the later cases start from the table that the failure before them left empty.
  ASSERT_TRUE(table().LoadFromText(R"({"Withdraws": [{"Id": 1}]})"));
  for (const Case& c : cases) {
    // A new capture for each case, so an error logged by an earlier text cannot satisfy this one.
    engine::LogCapture log;
    EXPECT_FALSE(table().LoadFromText(c.text)) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.log)) << c.text;
    EXPECT_FALSE(table().IsLoaded());
    EXPECT_TRUE(table().config().Withdraws.empty()) << "nothing of an earlier table stays";
    // The fallback to the first band needs a band to exist. With no rows the lookup gives null,
    // and callers have to allow for that.
    EXPECT_EQ(table().GetGameBoostByRank(1), nullptr);
  }
}

// ---- pay settings ------------------------------------------------------------------------------

TEST(PaySettingsTest, ShippedSettingsHaveMoneyForEveryLanguage) {
  const WithdrawConfig& settings = WithdrawConfig::Instance();
  EXPECT_EQ(settings.languageType, SDKLanguageType::English);
  for (auto language : {SDKLanguageType::Chinese, SDKLanguageType::English, SDKLanguageType::Indonesian,
                        SDKLanguageType::Portuguese, SDKLanguageType::Thai}) {
    const PayConfigItem* pay = settings.GetPayConfig(ToString(language));
    ASSERT_NE(pay, nullptr) << ToString(language);
    EXPECT_EQ(pay->languageType, language) << "each language has its own entry";
    EXPECT_GT(pay->rate, 0);
    EXPECT_FALSE(pay->unit.empty());
    EXPECT_EQ(pay->styles.size(), 2u) << "one style per payment channel";
    // The second argument is a payment mode counted from 1, so the two styles answer to modes 1
    // and 2, while 0 and 3 are outside.
    ASSERT_NE(settings.GetCashStyle(ToString(language), 2), nullptr);
    EXPECT_FALSE(settings.GetCashStyle(ToString(language), 2)->payName.empty());
  }
  EXPECT_EQ(settings.GetCashStyle("English", 0), nullptr) << "WithdrawMode None has no style";
  EXPECT_EQ(settings.GetCashStyle("English", 3), nullptr);
}

TEST(PaySettingsTest, PayConfigurationFallsBackToTheDefaultLanguage) {
  std::string error;
  auto parsed = WithdrawConfig::Parse(nlohmann::ordered_json::parse(R"({
    "languageType": "Portuguese",
    "pays": [{"languageType": 10, "rate": 1, "unit": "$"}, {"languageType": "Portuguese", "rate": 5, "unit": "R$"}]
  })"),
                                      error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->GetPayConfig("English")->unit, "$") << "languages as numbers or names";
  // Thai has no row, so the entry of the default language, Portuguese, is returned.
  EXPECT_EQ(parsed->GetPayConfig("Thai")->unit, "R$");
  // The default is looked up at the time of the call, not fixed while parsing. Changing it to
  // Chinese, which has no row either, leaves Thai with nothing to fall back on.
  parsed->languageType = SDKLanguageType::Chinese;
  EXPECT_EQ(parsed->GetPayConfig("Thai"), nullptr);
  // An unknown default language fails the whole parse, unlike an unknown language in a single pay
  // row, and the error text quotes the name.
  EXPECT_FALSE(WithdrawConfig::Parse(nlohmann::ordered_json::parse(R"({"languageType": "Klingon"})"), error));
  EXPECT_NE(error.find("Klingon"), std::string::npos);
}

TEST(PaySettingsTest, ABadPayRowCostsOnlyItsOwnLanguage) {
  engine::LogCapture log;
  std::string error;
  auto parsed = WithdrawConfig::Parse(nlohmann::ordered_json::parse(R"({
    "pays": [{"languageType": "Klingon", "rate": 9}, {"languageType": "Thai", "rate": "many"},
             {"languageType": "English", "rate": 1, "unit": "$"}]
  })"),
                                      error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_EQ(parsed->pays.size(), 1u);
  // One log entry for each dropped row: the unknown language and the rate that is not a number.
  EXPECT_EQ(log.Count("pays["), 2);
  // The text sets no languageType, so this also shows that the default is English when the member
  // is absent.
  EXPECT_EQ(parsed->GetPayConfig("Thai")->unit, "$") << "Thai falls back to the default language";
}

}  // namespace
