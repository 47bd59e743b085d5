// Login off the device against mox-devserver: the user info and then the remote
// configuration reach their parsers, the SDK models start in order, and the login fails
// cleanly when the server is down or refuses the request.
#include "engine/core/Log.h"
#include "sdk/core/HttpClient.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/UserInfo.h"
#include "tests/sdk/SdkTestFixture.h"
#include "tests/support/DevServerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Mox::SDK;
using nlohmann::ordered_json;

namespace {

// Each test checks two things: the answer the login gives and how far it got. The fixture replaces
// the SDK module hooks with recorders that append their names to one shared list, and the two
// parser hooks also keep the JSON they were given. A test starts the server process, points the
// SDK at its URL and then calls Login(), which steps the app until the callback answers. The
// server has to be started before its URL is read.
class LoginTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    SDKModules& m = SDKModules::Get();
    // The name is recorded before the text is parsed, so a refused text still leaves "userInfo" in
    // order. FormatData gets the original text, and the bool tells the login whether it was
    // accepted.
    m.formatUserInfo = [this](const std::string& text) {
      order.push_back("userInfo");
      userInfo = ordered_json::parse(text);
      return UserInfo::FormatData(text).has_value();
    };
    m.formatRemoteConfig = [this](const std::string& text) {
      order.push_back("remoteConfig");
      remoteConfig = ordered_json::parse(text);
      return RemoteConfig::FormatData(text).has_value();
    };
    // Hands back the JSON kept by formatUserInfo, so it is an empty optional until that hook has
    // run.
    m.currentUserInfo = [this] { return userInfo; };
    for (auto [hook, name] : {std::pair{&m.userModelInit, "user"},
                              {&m.withdrawModelInit, "withdraw"},
                              {&m.rateUsModelInit, "rateUs"},
                              {&m.scratchCardModelInit, "scratchCard"},
                              {&m.slotModelInit, "slot"},
                              {&m.monitorStart, "monitor"}})
      *hook = [this, name = std::string(name)] { order.push_back(name); };
  }
  void TearDown() override {
    // The client is a singleton that outlives this test, so its connections to this server are
    // dropped before the process stops.
    HttpClient::Instance().DropIdleConnections();
    server.Stop();
  }
  // There are three outcomes: empty when no answer came within the StepUntil limit, otherwise true
  // or false. Callers therefore check has_value() before they dereference.
  std::optional<bool> Login() {
    std::optional<bool> result;
    MoxSDKHelper::Instance().Login([&](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "the answer comes on a later frame";
    StepUntil([&] { return result.has_value(); }, 2000);
    return result;
  }

  testsupport::DevServerProcess server;
  std::vector<std::string> order;
  std::optional<ordered_json> userInfo, remoteConfig;
};

}  // namespace

TEST_F(LoginTest, LoginSucceedsAgainstTheLocalServer) {
  ASSERT_TRUE(server.Start(sdktest::kDebugSecret, sdktest::kReleaseSecret, {"--app-id", "app1"})) << server.Error();
  ASSERT_TRUE(SDKConstant::SetReleaseUrl(server.Url()));
  const auto ok = Login();
  ASSERT_TRUE(ok.has_value()) << server.Log();
  EXPECT_TRUE(*ok);
  ASSERT_TRUE(userInfo);
  EXPECT_EQ((*userInfo)["channel"], "gp");
  EXPECT_EQ(root->CallIdentifier(), 1) << "the login is one native call";
  // The remote configuration is in before the login reports, so the models start with it.
  ASSERT_TRUE(remoteConfig.has_value());
  EXPECT_EQ((*remoteConfig)["config"]["online_earn_switch"], 1);
  EXPECT_EQ(order, (std::vector<std::string>{"userInfo", "remoteConfig", "user", "withdraw", "rateUs", "scratchCard",
                                             "slot", "monitor"}));
  // The request after the login carries the user's trace id.
  const std::string traceId = (*userInfo)["traceId"];
  // The test doesn't know the request id, so the log text before it and the text after it are
  // searched for separately.
  EXPECT_NE(server.Log().find("answered /testenv/vextra-webapi-sdk/api/getPayOldClientConfig (requestId "),
            std::string::npos);
  EXPECT_NE(server.Log().find(", traceId " + traceId + ")"), std::string::npos) << server.Log();
}

TEST_F(LoginTest, LoginFailsWhenTheServerIsDown) {
  ASSERT_TRUE(
      SDKConstant::SetReleaseUrl("http://127.0.0.1:" + std::to_string(testsupport::DevServerProcess::UnusedPort())));
  const auto ok = Login();
  ASSERT_TRUE(ok.has_value());
  EXPECT_FALSE(*ok);
  EXPECT_TRUE(order.empty()) << "no user info, no models";
  // Every retry is a new native call.
  const auto again = Login();
  ASSERT_TRUE(again.has_value());
  EXPECT_FALSE(*again);
  EXPECT_EQ(root->CallIdentifier(), 2);
}

TEST_F(LoginTest, LoginFailsWhenTheServerRefusesTheSignature) {
  // Only the first secret differs from the passing test, so neither the app id nor the URL can be
  // the cause of the refusal.
  ASSERT_TRUE(server.Start("AnotherSecret12345", sdktest::kReleaseSecret, {"--app-id", "app1"})) << server.Error();
  ASSERT_TRUE(SDKConstant::SetReleaseUrl(server.Url()));
  const auto ok = Login();
  ASSERT_TRUE(ok.has_value());
  EXPECT_FALSE(*ok);
  EXPECT_TRUE(order.empty());
}

TEST_F(LoginTest, LoginFailsWhenTheAnswerHoldsANumberBeyondItsType) {
  ASSERT_TRUE(server.Start(sdktest::kDebugSecret, sdktest::kReleaseSecret, {"--fault", "overflow"})) << server.Error();
  ASSERT_TRUE(SDKConstant::SetReleaseUrl(server.Url()));
  engine::LogCapture log;
  const auto ok = Login();
  ASSERT_TRUE(ok.has_value()) << "the login ends instead of waiting forever";
  EXPECT_FALSE(*ok);
  // An empty list shows that the login failed before formatUserInfo was called.
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(log.Contains("stopped by an exception"));
}

TEST_F(LoginTest, LoginFailsWhenTheAnswerHoldsMembersOfTheWrongKinds) {
  struct Case {
    const char* fault;
    const char* line;  // the one error line of the refusal
  };
  for (const Case& c :
       {Case{"bad-user-info", "格式化UserInfo错误: "}, Case{"bad-remote-config", "格式化RemoteConfig错误: "}}) {
    SCOPED_TRACE(c.fault);
    // The fault is chosen when the process starts, so each case needs its own server.
    testsupport::DevServerProcess faulty;
    ASSERT_TRUE(faulty.Start(sdktest::kDebugSecret, sdktest::kReleaseSecret, {"--app-id", "app1", "--fault", c.fault}))
        << faulty.Error();
    ASSERT_TRUE(SDKConstant::SetReleaseUrl(faulty.Url()));
    order.clear();
    engine::LogCapture log;
    const auto ok = Login();
    ASSERT_TRUE(ok.has_value()) << faulty.Log();
    EXPECT_FALSE(*ok) << "a broken answer is a failed login, retried by the game";
    // The list can't be expected to be empty here: the parser hooks record themselves before they
    // refuse, so bad-user-info leaves "userInfo" in it.
    EXPECT_EQ(std::count(order.begin(), order.end(), "user"), 0) << "no SDK model starts";
    size_t lines = 0;
    // Each comparison adds 0 or 1, so the sum is the number of records holding the line.
    for (const auto& r : log.Records()) lines += r.text.find(c.line) != std::string::npos;
    EXPECT_EQ(lines, 1u) << faulty.Log();
    // This has to come before the end of the loop body, where this case's server is destroyed.
    HttpClient::Instance().DropIdleConnections();
  }
}
