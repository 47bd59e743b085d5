// The login records: user info and remote configuration parsed by member name.
#include "engine/core/Log.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/UserInfo.h"

#include <gtest/gtest.h>

using namespace Mox::SDK;

namespace {

// Feeds JSON text to FormatData of UserInfo and RemoteConfig and checks both the returned record
// and the shared one behind Data(). Good text replaces the shared record; bad text returns
// nothing, logs an error and leaves the shared record as it was. That record outlives a single
// call, so a test that depends on the previous one sets it first.
TEST(UserInfoTest, PartialTextKeepsInitialValues) {
  auto info = UserInfo::FormatData(R"({"userId": 42, "channel": "gp", "isFirstOpen": true, "futureField": [1]})");
  ASSERT_TRUE(info);
  ASSERT_TRUE(UserInfo::Data());
  EXPECT_EQ(UserInfo::Data()->userId, 42);
  EXPECT_EQ(UserInfo::Data()->channel, "gp");
  EXPECT_TRUE(UserInfo::Data()->isFirstOpen);
  EXPECT_EQ(UserInfo::Data()->traceId, "");
  EXPECT_EQ(UserInfo::Data()->city, "");
  EXPECT_EQ(UserInfo::Data()->registerDays, 0);
}

TEST(UserInfoTest, NumbersAndFlagsSentAsTextAreRead) {
  // Conversion works both ways: the text "123" becomes the number 123, and the number 77 becomes
  // the text "77".
  auto info = UserInfo::FormatData(R"({"userId": "123", "isMatched": 1, "sysUserId": 77, "traceId": "t-1"})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->userId, 123);
  EXPECT_TRUE(info->isMatched);
  EXPECT_EQ(info->sysUserId, "77");
}

TEST(UserInfoTest, MalformedTextLogsAndKeepsThePreviousInfo) {
  ASSERT_TRUE(UserInfo::FormatData(R"({"traceId": "keep-me", "userId": 7})"));
  // The first four aren't JSON objects. The rest are, but hold a value the field can't take: text
  // that is no number, a number too large, a fraction, and an object where text belongs.
  for (const char* bad : {"{\"traceId\": ", "", "[1, 2]", "\"text\"", R"({"userId": "abc"})", R"({"userId": 1e40})",
                          R"({"userId": 2.5})", R"({"city": {"name": "x"}})"}) {
    engine::LogCapture log;
    EXPECT_FALSE(UserInfo::FormatData(bad)) << bad;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "格式化UserInfo错误: ")) << bad;
    ASSERT_TRUE(UserInfo::Data());
    // A partly applied record would show here: {"userId": 2.5} has no traceId, so storing it would
    // lose "keep-me".
    EXPECT_EQ(UserInfo::Data()->traceId, "keep-me") << bad;
    EXPECT_EQ(UserInfo::Data()->userId, 7) << bad;
  }
}

TEST(UserInfoTest, WrittenRecordReadsBackTheSame) {
  auto first =
      UserInfo::FormatData(R"({"traceId": "a", "city": "Bangkok", "userId": 9, "isBindingUser": 2, "unionSite": "s"})");
  ASSERT_TRUE(first);
  auto again = UserInfo::FormatData(first->ToJson().dump());
  ASSERT_TRUE(again);
  // first is read after the second FormatData, so a returned record must stay valid once the
  // shared one is replaced.
  EXPECT_EQ(again->ToJson(), first->ToJson());
  EXPECT_EQ(first->ToJson().begin().key(), "traceId") << "members in table order";
}

TEST(RemoteConfigTest, EarnSwitchReadsTheConfigOrTheDefault) {
  auto none = RemoteConfig::FormatData(R"({"isMatched": true})");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->GetEarnedSwitch(0), 0) << "no config";
  EXPECT_EQ(none->GetEarnedSwitch(5), 5);
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {R"({"config": {}})", 0},
      {R"({"config": {"other": 1}})", 0},
      {R"({"config": {"online_earn_switch": 1}})", 1},
      {R"({"config": {"online_earn_switch": "1"}})", 1},
      {R"({"config": {"online_earn_switch": true}})", 1},
      {R"({"config": {"online_earn_switch": 3}})", 3},
      {R"({"config": {"online_earn_switch": "on"}})", 0},
  };
  for (const Case& c : cases) {
    auto r = RemoteConfig::FormatData(c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->GetEarnedSwitch(0), c.expected) << c.text;
  }
  ASSERT_TRUE(RemoteConfig::Data());
  engine::LogCapture log;
  EXPECT_FALSE(RemoteConfig::FormatData(R"({"config": [1]})"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "格式化RemoteConfig错误: "));
  // The previous record is the loop's last, whose "on" reads as 0.
  EXPECT_EQ(RemoteConfig::Data()->GetEarnedSwitch(0), 0) << "the previous record stays";
}

}  // namespace
