// Single JSON values under the three rule sets: what each accepts, and that a refused value
// leaves the target alone.
#include "engine/core/JsonValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::Json;
using engine::JsonValueProblem;
using engine::JsonValueRules;
using P = JsonValueProblem;

// Gives single JSON values to ReadJsonValue and checks both the problem it returns and what the
// target holds afterwards. The integer test runs each text of its table under all three rule sets;
// the other tests pick the rules that matter for one kind of target. Targets are reused from check
// to check, so a refusal is seen to keep the value of the last successful read.
struct IntCase {
  const char* json;
  // None means that the value is read; for the other outcomes the expected number is ignored.
  P record, table, lenient;
  int expected;  // the value read where it is read
};

TEST(JsonValue, IntegersUnderEachRuleSet) {
  // 2.0 counts as whole except under the table rules, which refuse a number written with a
  // fraction whatever its value. 2147483648 and -2147483649 lie one step outside int.
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were converted to a signed
  // number before the range check.
  const IntCase cases[] = {
      {"12", P::None, P::None, P::None, 12},
      {"-7", P::None, P::None, P::None, -7},
      {"2.0", P::None, P::WrongKind, P::None, 2},
      {"2.5", P::NotWhole, P::WrongKind, P::NotWhole, 0},
      {"\"12\"", P::WrongKind, P::WrongKind, P::None, 12},
      {"\" +3 \"", P::WrongKind, P::WrongKind, P::None, 3},
      {"\"abc\"", P::WrongKind, P::WrongKind, P::WrongKind, 0},
      {"true", P::WrongKind, P::WrongKind, P::WrongKind, 0},
      {"2147483648", P::OutOfRange, P::OutOfRange, P::OutOfRange, 0},
      {"-2147483649", P::OutOfRange, P::OutOfRange, P::OutOfRange, 0},
      {"18446744073709551615", P::OutOfRange, P::OutOfRange, P::OutOfRange, 0},
      {"\"3e9\"", P::WrongKind, P::WrongKind, P::OutOfRange, 0},
  };
  for (const IntCase& c : cases) {
    const Json j = Json::parse(c.json);
    const std::pair<JsonValueRules, P> runs[] = {{JsonValueRules::Record(), c.record},
                                                 {JsonValueRules::Table(), c.table},
                                                 {JsonValueRules::Lenient(), c.lenient}};
    for (const auto& [rules, want] : runs) {
      // No row expects -99, so a write on a refused value would show.
      int out = -99;
      EXPECT_EQ(engine::ReadJsonValue(j, out, rules), want) << c.json;
      EXPECT_EQ(out, want == P::None ? c.expected : -99) << c.json << ": a refused value changes nothing";
    }
  }
}

TEST(JsonValue, UnsignedTargetsRefuseNegatives) {
  // The range is that of the target's own type: unchecked, -1 would wrap to 255 and 256 to 0.
  uint8_t small = 1;
  EXPECT_EQ(engine::ReadJsonValue(Json(-1), small, JsonValueRules::Record()), P::OutOfRange);
  EXPECT_EQ(engine::ReadJsonValue(Json(256), small, JsonValueRules::Record()), P::OutOfRange);
  EXPECT_EQ(engine::ReadJsonValue(Json(255), small, JsonValueRules::Record()), P::None);
  EXPECT_EQ(small, 255);
}

TEST(JsonValue, FloatingValuesAreRangeCheckedOnlyWhenLenient) {
  float f = 1;
  EXPECT_EQ(engine::ReadJsonValue(Json(0.5), f, JsonValueRules::Table()), P::None);
  EXPECT_FLOAT_EQ(f, 0.5f);
  // Json("0.25") is a JSON string, not a number.
  EXPECT_EQ(engine::ReadJsonValue(Json("0.25"), f, JsonValueRules::Record()), P::WrongKind);
  EXPECT_EQ(engine::ReadJsonValue(Json("0.25"), f, JsonValueRules::Lenient()), P::None);
  EXPECT_FLOAT_EQ(f, 0.25f);
  // A float ends near 3.4e38, so 1e300 is refused here, while the double below takes it.
  EXPECT_EQ(engine::ReadJsonValue(Json(1e300), f, JsonValueRules::Lenient()), P::OutOfRange);
  EXPECT_FLOAT_EQ(f, 0.25f);
  double d = 0;
  EXPECT_EQ(engine::ReadJsonValue(Json(1e300), d, JsonValueRules::Lenient()), P::None);
  EXPECT_EQ(d, 1e300);
}

TEST(JsonValue, FlagsAndTextsTakeOtherKindsOnlyWhenLenient) {
  bool b = false;
  EXPECT_EQ(engine::ReadJsonValue(Json("true"), b, JsonValueRules::Record()), P::WrongKind);
  EXPECT_FALSE(b);
  EXPECT_EQ(engine::ReadJsonValue(Json("True"), b, JsonValueRules::Lenient()), P::None);
  EXPECT_TRUE(b);
  // The flag is true at this point, so a read that did nothing would be noticed.
  EXPECT_EQ(engine::ReadJsonValue(Json(0), b, JsonValueRules::Lenient()), P::None);
  EXPECT_FALSE(b);
  EXPECT_EQ(engine::ReadJsonValue(Json("yes"), b, JsonValueRules::Lenient()), P::WrongKind);

  std::string s = "kept";
  EXPECT_EQ(engine::ReadJsonValue(Json(12), s, JsonValueRules::Record()), P::WrongKind);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(engine::ReadJsonValue(Json(12), s, JsonValueRules::Lenient()), P::None);
  EXPECT_EQ(s, "12");
  // A number has an obvious text, an array doesn't, so even the lenient rules refuse it.
  EXPECT_EQ(engine::ReadJsonValue(Json::array(), s, JsonValueRules::Lenient()), P::WrongKind);
}

}  // namespace
