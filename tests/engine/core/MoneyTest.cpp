// Exact cash: decimal numbers rounded once on their written digits, exact sums and comparisons,
// the "#0.00" texts with a rate, the decimal written back, the draw, and the JSON field codec.
#include "engine/core/Money.h"
#include "engine/core/MoneyJson.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

using engine::Money;
using namespace engine::money_literals;

namespace {

TEST(MoneyTest, ADecimalNumberIsRoundedToTheCentOnTheDigitsItWasWrittenWith) {
  struct Case {
    double value;
    std::optional<int64_t> units;
  };
  const Case cases[] = {
      {0.35, 35},       // the double below 0.35 is still the written 0.35
      {0.7 + 0.1, 80},  // 0.7999999999999999, a sum stored by an earlier version
      {0.1 + 0.2, 30},  // 0.30000000000000004
      {1.005, 101},     // halves go away from zero
      {0.125, 13},
      {2.675, 268},   // binary 2.67499999..., written 2.675
      {-0.125, -13},  // a difference may be negative; loaders refuse such values
      {12, 1200},
      {0.004999, 0},
      {1e-300, 0},
      {-1e-9, 0},
      {9.99, 999},
      {1e13, 1'000'000'000'000'000},  // the largest amount
      {1e13 + 0.01, std::nullopt},
      {-1e14, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Money> m = Money::FromDecimal(c.value);
    ASSERT_EQ(m.has_value(), c.units.has_value()) << c.value;
    if (m) {
      EXPECT_EQ(m->units(), *c.units) << c.value;
    }
  }
}

TEST(MoneyTest, ADecimalTextIsRoundedOnItsOwnDigitsWithNoBinaryNumberBetween) {
  struct Case {
    const char* text;
    std::optional<int64_t> units;
  };
  const Case cases[] = {
      {"0.1249999999999999999", 12},  // a double would read 0.125 and round it up
      {"2.675", 268},
      {"-0.125", -13},
      {"007.10", 710},
      {".5", 50},
      {"+7.", 700},
      {"1'000.25", 100025},  // a literal's digit separators
      {"1.5e3", 150000},
      {"5E-3", 1},
      {"0.0049999", 0},
      {"-0", 0},
      {"1e13", 1'000'000'000'000'000},  // the largest amount
      {"10000000000000.01", std::nullopt},
      {"1e99999999", std::nullopt},
      {"1e-99999999", 0},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12 ", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Money> m = Money::FromDecimalText(c.text);
    ASSERT_EQ(m.has_value(), c.units.has_value()) << c.text;
    if (m) {
      EXPECT_EQ(m->units(), *c.units) << c.text;
    }
  }
  EXPECT_EQ((0.35_cash).units(), 35);
  EXPECT_EQ((1'000.5_cash).units(), 100050);
  EXPECT_EQ((3_cash).units(), 300);
}

TEST(MoneyTest, SumsAndComparisonsAreExact) {
  // The case that refused a $0.80 gear with $0.80 shown on both sides.
  const Money balance = 0.7_cash + 0.1_cash;
  EXPECT_EQ(balance, 0.8_cash);
  EXPECT_GE(balance, 0.8_cash);
  EXPECT_FALSE(balance < 0.8_cash);
  Money total;
  for (int i = 0; i < 10; ++i) total += 0.1_cash;
  EXPECT_EQ(total, 1_cash) << "ten dimes make a whole";
  EXPECT_EQ(1_cash - 0.35_cash, 0.65_cash);
  EXPECT_EQ(0.35_cash * 3, 1.05_cash);
  EXPECT_EQ(-(0.35_cash), Money::Units(-35));
  EXPECT_TRUE((0.35_cash - 0.36_cash).IsNegative());
  EXPECT_TRUE((0.35_cash - 0.35_cash).IsZero());
  // Beyond 64 bits the arithmetic stops at the edge instead of wrapping to the other sign.
  const Money most = Money::Units(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(most + 1_cash, most);
  EXPECT_EQ(most * 3, most);
  EXPECT_EQ(Money::Units(std::numeric_limits<int64_t>::min()) - 1_cash,
            Money::Units(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ(Money::Whole(std::numeric_limits<int64_t>::max()), most);
}

TEST(MoneyTest, WholeNumbersOfAnAmount) {
  struct Case {
    int64_t units, truncated, halfEven;
  };
  const Case cases[] = {{250, 2, 2},    {350, 3, 4},    {249, 2, 2},   {251, 2, 3}, {299, 2, 3},
                        {40, 0, 0},     {50, 0, 0},     {150, 1, 2},   {0, 0, 0},   {-250, -2, -2},
                        {-350, -3, -4}, {-251, -2, -3}, {-299, -2, -3}};
  for (const Case& c : cases) {
    EXPECT_EQ(Money::Units(c.units).WholeTruncated(), c.truncated) << c.units;
    EXPECT_EQ(Money::Units(c.units).WholeHalfEven(), c.halfEven) << c.units;
  }
}

TEST(MoneyTest, TextHasTwoDecimalsOfTheRateTimesTheAmount) {
  struct Case {
    Money amount;
    int64_t rate;
    const char* text;
  };
  const Case cases[] = {
      {0.8_cash, 1, "0.80"},
      {0_cash, 1, "0.00"},
      {Money::Units(5), 1, "0.05"},
      {12.5_cash, 1, "12.50"},
      {0.35_cash, 7, "2.45"},
      {0.07_cash, 16000, "1120.00"},
      {1.05_cash, 35, "36.75"},
      {-(1.05_cash), 1, "-1.05"},
      {Money::Units(-5), 1, "-0.05"},
      {Money::Units(1'000'000'000'000'000), 16000, "160000000000000000.00"},  // no overflow
      {Money::Units(std::numeric_limits<int64_t>::min()), 1, "-92233720368547758.08"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.amount.Text(c.rate), c.text) << c.amount.units() << " x " << c.rate;
}

TEST(MoneyTest, TheDecimalWrittenBackHasTwoPlacesAtMostAndReadsBackAsTheSameAmount) {
  for (int64_t units = -1000; units <= 200000; ++units) {
    const Money m = Money::Units(units);
    const engine::Json written = engine::ToJson(m);
    const std::string text = written.dump();
    const size_t dot = text.find('.');
    ASSERT_TRUE(dot == std::string::npos || text.size() - dot - 1 <= 2) << units << " written as " << text;
    ASSERT_EQ(Money::FromDecimal(engine::Json::parse(text).get<double>()), m) << text;
  }
  EXPECT_EQ(engine::ToJson(0.8_cash).dump(), "0.8");
  EXPECT_EQ(engine::ToJson(12.35_cash).dump(), "12.35");
}

TEST(MoneyTest, ADrawCoversBothEndsInWholeCentsAndTakesOneDrawOfTheSource) {
  engine::Random random(42);
  std::set<int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const Money m = engine::DrawMoney(random, 0.05_cash, 0.1_cash);
    ASSERT_GE(m, 0.05_cash);
    ASSERT_LE(m, 0.1_cash);
    seen.insert(m.units());
  }
  EXPECT_EQ(seen.size(), 6u) << "every cent from 0.05 to 0.10, both ends included";

  // Whatever the range (empty or upside down too), the draws after it stay where they were.
  for (const auto& [lo, hi] : {std::pair{1_cash, 3_cash}, std::pair{2_cash, 2_cash}, std::pair{3_cash, 1_cash}}) {
    engine::Random a(7), b(7);
    const Money m = engine::DrawMoney(a, lo, hi);
    (void)b.NextU64();
    EXPECT_EQ(a.NextU64(), b.NextU64()) << lo << " .. " << hi;
    EXPECT_GE(m, std::min(lo, hi));
  }
  engine::Random r(1);
  EXPECT_EQ(engine::DrawMoney(r, 3_cash, 1_cash), 3_cash) << "an upside-down range gives its low end";
}

// A record with a cash field, read and written by the JSON field codec.
struct Wallet {
  Money cash = 1_cash;
  int coins = 0;
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("cash", r.cash);
    v("coins", r.coins);
  }
};

TEST(MoneyJsonTest, CashMembersAreReadRoundedAndBadOnesAreRefused) {
  struct Case {
    const char* json;
    Money cash;    // after the read
    bool refused;  // the member was reported
  };
  const Case cases[] = {
      {R"({"cash": 0.35})", 0.35_cash, false}, {R"({"cash": 0.7999999999999999})", 0.8_cash, false},
      {R"({"cash": 7})", 7_cash, false},       {R"({"cash": 0})", 0_cash, false},
      {R"({"cash": -0.5})", 1_cash, true},     {R"({"cash": -1})", 1_cash, true},
      {R"({"cash": 1e300})", 1_cash, true},    {R"({"cash": 18446744073709551615})", 1_cash, true},
      {R"({"cash": "0.5"})", 1_cash, true},    {R"({"cash": true})", 1_cash, true},
      {R"({"coins": 3})", 1_cash, false},
  };
  for (const Case& c : cases) {
    Wallet w;
    engine::JsonReadIssues issues;
    ASSERT_TRUE(engine::FromJson(engine::ParseJson(c.json), w, issues)) << c.json;
    EXPECT_EQ(w.cash, c.cash) << c.json;
    EXPECT_EQ(!issues.empty(), c.refused) << c.json;
  }
  // Lenient readers (the server's answers) also take a number written as text.
  Wallet w;
  engine::JsonReadIssues issues;
  ASSERT_TRUE(engine::FromJson(engine::ParseJson(R"({"cash": "2.5"})"), w, issues, engine::JsonValueRules::Lenient()));
  EXPECT_EQ(w.cash, 2.5_cash);
  EXPECT_EQ(engine::DumpJson(engine::ToJson(Wallet{0.3_cash, 2})), R"({"cash":0.3,"coins":2})");
}

}  // namespace
