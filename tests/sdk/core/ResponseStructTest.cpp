// Reading the server's answer envelope: hostile answers give one error, never an exception,
// and members of the wrong kind read as their defaults.
#include "sdk/core/ResponseStruct.h"

#include <gtest/gtest.h>

#include <string>

using Mox::SDK::ResponseStruct;

TEST(ResponseStructTest, AnswersThatCannotBeReadGiveAnErrorAndNoException) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a number beyond double in a member that is read", R"({"status":200,"linkTimeMs":1e400})"},
      {"a number beyond double as the status", R"({"status":1e400,"msg":"x"})"},
      {"a number beyond double deep in the payload", R"({"status":200,"data":{"a":[1,{"b":-1e999}]}})"},
      {"not JSON", "<html>oops</html>"},
      {"cut short", R"({"status":200,"data":{"a")"},
      {"a JSON array", "[1,2,3]"},
      {"a text that isn't UTF-8", "{\"status\":200,\"msg\":\"\xff\xfe\"}"},
      {"empty", ""},
      {"nested past the bound",
       R"({"status":200,"data":{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}}"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier failure can't satisfy the check.
    std::string error;
    std::optional<ResponseStruct> r;
    // The assignment sits inside the macro so that an exception fails this one case by name and
    // the rest still run.
    EXPECT_NO_THROW(r = ResponseStruct::Parse(c.text, error)) << c.name;
    EXPECT_FALSE(r) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ResponseStructTest, MembersOfTheWrongKindOrRangeReadAsDefaults) {
  std::string error;
  // One answer holds all the odd members together, so a bad one must not spoil its neighbours or
  // the parse. The status is above the int limit of 2147483647 and must read as 0, not as a
  // wrapped number. An array as data gives an empty object.
  const auto r = ResponseStruct::Parse(
      R"({"status":99999999999,"msg":5,"data":[1],"ts":1700000000,"linkTimeMs":"x","dataEncode":null})", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->status, 0) << "a status beyond int is not 200";
  EXPECT_EQ(r->msg, "");
  EXPECT_TRUE(r->data.is_object() && r->data.empty());
  // Not a default: a number here is kept, as its digits in text.
  EXPECT_EQ(r->ts, "1700000000");
  EXPECT_EQ(r->linkTimeMs, 0);
}
