// Amount texts: decimal rounding, coin suffixes, cash per language and diamonds.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/DecimalText.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine::money_literals;
#include <limits>

using namespace Mox::SDK;
using DecimalText::Rounding;

namespace {

// Pins down how numbers turn into the texts players see, from bare decimal rounding up to coins,
// cash and diamonds. DecimalText rounds on decimal digits, and the amount formats add suffixes,
// rates and units. Cash texts depend on shared state, namely the stored language, the language
// tool that reads it and the installed pay settings, so these must be set before formatting.
// Organic users get whole diamonds in place of cash, and the verdict is either passed in or taken
// from the SDK root.
struct RoundCase {
  double value;
  int decimals;
  Rounding rounding;
  const char* expected;
};

TEST(DecimalTextTest, RoundsOnDecimalDigits) {
  // The two modes differ only on exact ties: 0.125 gives 0.13 away from zero but 0.12 to even,
  // while 0.135 gives 0.14 to even because 3 is odd. A negative value that rounds to zero loses
  // its sign, large values are written out without an exponent, and NaN and infinity become zero.
  const RoundCase cases[] = {
      {0.125, 2, Rounding::HalfAwayFromZero, "0.13"},
      {1.005, 2, Rounding::HalfAwayFromZero, "1.01"},  // the double is 1.00499999999999989...
      {2.675, 2, Rounding::HalfAwayFromZero, "2.68"},
      {0.005, 2, Rounding::HalfAwayFromZero, "0.01"},
      {0.0049, 2, Rounding::HalfAwayFromZero, "0.00"},
      {12.5, 2, Rounding::HalfAwayFromZero, "12.50"},
      {9.995, 2, Rounding::HalfAwayFromZero, "10.00"},
      {999.9995, 3, Rounding::HalfAwayFromZero, "1000.000"},
      {0, 2, Rounding::HalfAwayFromZero, "0.00"},
      {-0.0, 2, Rounding::HalfAwayFromZero, "0.00"},
      {-0.001, 2, Rounding::HalfAwayFromZero, "0.00"},
      {-1.005, 2, Rounding::HalfAwayFromZero, "-1.01"},
      {1e-7, 2, Rounding::HalfAwayFromZero, "0.00"},
      {1e21, 2, Rounding::HalfAwayFromZero, "1000000000000000000000.00"},
      {123456789.5, 0, Rounding::HalfAwayFromZero, "123456790"},
      {2.5, 0, Rounding::HalfAwayFromZero, "3"},
      {-2.5, 0, Rounding::HalfAwayFromZero, "-3"},
      {2.5, 0, Rounding::HalfEven, "2"},
      {3.5, 0, Rounding::HalfEven, "4"},
      {-2.5, 0, Rounding::HalfEven, "-2"},
      {2.5000001, 0, Rounding::HalfEven, "3"},
      {0.125, 2, Rounding::HalfEven, "0.12"},
      {0.135, 2, Rounding::HalfEven, "0.14"},
      {0.5, 0, Rounding::HalfEven, "0"},
      {std::numeric_limits<double>::quiet_NaN(), 2, Rounding::HalfAwayFromZero, "0.00"},
      {std::numeric_limits<double>::infinity(), 0, Rounding::HalfAwayFromZero, "0"},
  };
  for (const RoundCase& c : cases)
    EXPECT_EQ(DecimalText::Fixed(c.value, c.decimals, c.rounding), c.expected)
        << c.value << " to " << c.decimals << " decimals";
}

TEST(DecimalTextTest, TrimmedDropsTrailingZeros) {
  EXPECT_EQ(DecimalText::Trimmed(1.234567, 3), "1.235");
  EXPECT_EQ(DecimalText::Trimmed(2.0, 3), "2");
  EXPECT_EQ(DecimalText::Trimmed(1.2, 3), "1.2");
  // Rounding comes before trimming: 1.9996 becomes 2.000 and then 2. The decimal point goes too
  // when no digit is left after it.
  EXPECT_EQ(DecimalText::Trimmed(1.9996, 3), "2");
  EXPECT_EQ(DecimalText::Trimmed(0.5, 3), "0.5");
}

TEST(DecimalTextTest, FloatsRoundAsTheDecimalsTheyWereWrittenWith) {
  // Widened directly, 1.005f is about 1.004999995 and would round down to 1.00. FromFloat returns
  // the double nearest to the short decimal instead, so the tie is seen as a tie.
  EXPECT_EQ(DecimalText::FromFloat(1.005f), 1.005);
  EXPECT_EQ(DecimalText::Fixed(DecimalText::FromFloat(0.335f), 2), "0.34");
  EXPECT_EQ(DecimalText::FromFloat(12.5f), 12.5);
}

// ---- coins -------------------------------------------------------------------------------------

TEST(MoxUnitFormatTest, CoinsGetMagnitudeSuffixes) {
  // Suffixes start at one million and step by a thousand, with up to three trimmed decimals:
  // 1234567 is 1.234567 million, shown as 1.235M. Smaller amounts are rounded to whole numbers.
  // Letter case matters, as q is 1e15 and Q is 1e18. Q is the last suffix, so 4.2e21 shows as
  // 4200Q.
  struct Case {
    double amount;
    const char* prefix;
    const char* expected;
  } cases[] = {
      {0, "", "0"},           {1e9, "x", "x1B"},           {1234567, "", "1.235M"},
      {2000000, "", "2M"},    {999999, "", "999999"},      {999999.4, "", "999999"},
      {1234.5, "+", "+1235"}, {1500000000000, "", "1.5T"}, {2.5e15, "", "2.5q"},
      {3e18, "", "3Q"},       {4.2e21, "", "4200Q"},       {1000500, "", "1.001M"},  // 1.0005 rounds away from zero
  };
  for (const Case& c : cases) EXPECT_EQ(MoxUnitFormat::ToCoin(c.amount, c.prefix), c.expected) << c.amount;
  EXPECT_EQ(MoxUnitFormat::ToCoin(1500000, ""), "1.5M") << "int form";
  EXPECT_EQ(MoxUnitFormat::ToCoin(2.5f, ""), "3") << "float form";
}

// ---- cash --------------------------------------------------------------------------------------

class CashFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::Install(nullptr);
    WithdrawConfig config;
    config.languageType = SDKLanguageType::English;
    // Each row is language, rate, unit and styles. Thai is left out for the fallback tests, and
    // Chinese carries a large rate to test exactness.
    config.pays = {
        {SDKLanguageType::English, 1, "$", {}},
        {SDKLanguageType::Indonesian, 1, "Rp", {}},
        {SDKLanguageType::Portuguese, 5, "R$", {}},
        {SDKLanguageType::Chinese, 16000, "Rp", {}},
    };
    WithdrawConfig::SetInstance(config);
  }
  void TearDown() override {}
  // A table that knows the five languages, so that ChangeLanguage accepts them.
  void UseLanguage(std::string_view name) {
    // The order matters: InitLanguageProperty takes the language from the preferences, so the name
    // has to be stored first.
    engine::Preferences::SetString(LanguagesTool::kLanguageKey, name);
    LanguagesTool::Instance().InitLanguageProperty();
  }
};

TEST_F(CashFormatTest, RateTimesTheExactAmountWithTwoDecimalsAndTheUnitBeforeItExceptInIndonesian) {
  struct Case {
    const char* language;
    engine::Money cash;
    bool showUnit;
    const char* shown;
  };
  // The amount is multiplied by the rate of the language: 0.35 at rate 5 is 1.75, and 0.07 at
  // 16000 is 1120. The language alone decides the side of the unit, not the unit's text:
  // Indonesian and Chinese share Rp here, yet only Indonesian puts it last.
  const Case cases[] = {
      {"English", 12.5_cash, true, "$12.50"},
      {"English", 12.5_cash, false, "12.50"},
      {"English", 0.7_cash + 0.1_cash, true, "$0.80"},  // a sum of two table amounts, not 0.7999...
      {"English", 0.35_cash, true, "$0.35"},
      {"English", 0_cash, true, "$0.00"},
      {"English", 3_cash, true, "$3.00"},
      {"English", engine::Money::Units(5), true, "$0.05"},
      {"English", 123456789_cash, true, "$123456789.00"},
      {"Indonesian", 12.5_cash, true, "12.50Rp"},
      {"Indonesian", 0.01_cash, false, "0.01"},
      {"Portuguese", 0.35_cash, true, "R$1.75"},
      {"Portuguese", 0.2_cash, true, "R$1.00"},
      {"Chinese", 0.07_cash, true, "Rp1120.00"},  // a large rate stays exact
      {"Chinese", 1000000000_cash, true, "Rp16000000000000.00"},
  };
  for (const Case& c : cases) {
    UseLanguage(c.language);
    EXPECT_EQ(MoxUnitFormat::ToCash(c.cash, c.showUnit), c.shown) << c.language << " " << c.cash;
  }
}

TEST_F(CashFormatTest, LanguageWithoutPayConfigurationUsesTheDefaultLanguage) {
  UseLanguage("Thai");
  // Thai has no row, so both the rate and the unit come from English, the default.
  EXPECT_EQ(MoxUnitFormat::ToCash(2_cash, true), "$2.00");
}

TEST_F(CashFormatTest, NoPayConfigurationLogsAndGivesEmptyText) {
  WithdrawConfig none;
  // Neither Thai nor the default Chinese has a row, so both steps of the lookup fail, although an
  // English row exists.
  none.languageType = SDKLanguageType::Chinese;
  none.pays = {{SDKLanguageType::English, 1, "$", {}}};
  WithdrawConfig::SetInstance(none);
  UseLanguage("Thai");
  engine::LogCapture log;
  EXPECT_EQ(MoxUnitFormat::ToCash(12.5_cash, true), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Thai"));
  EXPECT_EQ(MoxUnitFormat::ToAuditCash(12.5_cash, true, "+", "D", false), "+") << "the prefix stays";
}

TEST_F(CashFormatTest, OrganicUsersSeeWholeDiamonds) {
  UseLanguage("English");
  // The amount is rounded to a whole number first, ties to even, and only then multiplied by 100.
  // So 2.5 gives 200 and not 250, 3.5 gives 400, and 0.4 gives 0.
  EXPECT_EQ(MoxUnitFormat::ToAuditCash(2.5_cash, true, "+", "\u2666", true), "+\u2666200") << "2.5 goes to 2";
  EXPECT_EQ(MoxUnitFormat::ToAuditCash(3.5_cash, true, "+", "\u2666", true), "+\u2666400");
  // Without the unit the diamond sign is dropped, but the prefix stays.
  EXPECT_EQ(MoxUnitFormat::ToAuditCash(2.5_cash, false, "+", "\u2666", true), "+200");
  EXPECT_EQ(MoxUnitFormat::ToAuditCash(0.4_cash, true, "", "", true), "0");
  // With the verdict false the diamond text is ignored and the ordinary cash format follows the
  // prefix.
  EXPECT_EQ(MoxUnitFormat::ToAuditCash(2.5_cash, true, "+", "\u2666", false), "+$2.50");
}

}  // namespace

// ---- the facade's verdict ----------------------------------------------------------------------

namespace {

TEST(AuditCashTest, FollowsTheFacadesOrganicVerdict) {
  for (bool organic : {true, false}) {
    // Made inside the loop, so each verdict gets an application and an SDK root of its own.
    engine::Application app{std::make_unique<engine::SteppedClockSource>()};
    engine::Preferences::Install(nullptr);
    engine::Preferences::SetString(LanguagesTool::kLanguageKey, "English");
    // A language tool left from earlier tests would otherwise be used again; the new one takes its
    // language from InitLanguageProperty below.
    engine::Services::Current().Drop<LanguagesTool>();
    WithdrawConfig config;
    config.pays = {{SDKLanguageType::English, 1, "$", {}}};
    WithdrawConfig::SetInstance(config);
    SDKStartupSettings settings;
    settings.isOrganic = organic;
    SDKStartup::CreateRoot(settings);
    LanguagesTool::Instance().InitLanguageProperty();
    // No verdict is passed here, unlike in the tests above, so the format has to get it from the
    // root made with these settings.
    EXPECT_EQ(MoxUnitFormat::ToAuditCash(2.5_cash, true, "+", "D"), organic ? "+D200" : "+$2.50");
    EXPECT_EQ(MoxUnitFormat::ToAuditCash(3_cash, false, "", ""), organic ? "300" : "3.00");
    // 0.5 is a tie between 0 and 1 and goes to the even 0, so an organic user sees no diamonds for
    // it.
    EXPECT_EQ(MoxUnitFormat::ToAuditCash(0.5_cash, true, "", "D"), organic ? "D0" : "$0.50");
  }
}

}  // namespace
