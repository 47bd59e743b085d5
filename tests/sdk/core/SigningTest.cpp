// The request envelope and its signature: a fixed vector against an MD5 computed outside the
// program, which values are signed, the ordinal order of the entries, the envelope's member
// order, and that the secret stays out of the log.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sdk/core/HttpClient.h"
#include "sdk/core/NetDataUtils.h"
#include "sdk/core/SDKSecrets.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

using namespace Mox::SDK;
using nlohmann::ordered_json;

namespace {

class SigningTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The clock is fixed after the base set-up, so the envelope's time, and with it the signature,
    // is the same on every run.
    engine::WallClock::SetSource([] { return int64_t{1700000000000}; });
  }
  static std::vector<std::string> MemberNames(const ordered_json& o) {
    std::vector<std::string> names;
    // ordered_json iterates in insertion order, so the names come out as they stand in the sent
    // text.
    for (auto it = o.begin(); it != o.end(); ++it) names.push_back(it.key());
    return names;
  }
};

}  // namespace

TEST_F(SigningTest, FixedVectorMatchesAnMd5ComputedElsewhere) {
  ordered_json envelope = {{"api", "getPayOldClientConfig"},
                           {"caller", "app1"},
                           {"param", {{"appId", "app1"}, {"os", "android"}, {"linkFlag", 0}}},
                           {"requestId", "K3J9ZQ2A"},
                           {"time", int64_t{1700000000000}}};
  // The members of param are lifted into one list with the envelope's own and sorted together,
  // which puts appId between api and caller; param has no entry of its own. Every entry ends in &,
  // the last one too, so the secret can be appended directly.
  EXPECT_EQ(
      NetDataUtils::SignedEntries(envelope),
      "api=getPayOldClientConfig&appId=app1&caller=app1&linkFlag=0&os=android&requestId=K3J9ZQ2A&time=1700000000000&");
  // md5sum of the joined entries + "secretKey=" + the secret, computed with coreutils.
  EXPECT_EQ(NetDataUtils::GenerateSign(envelope, sdktest::kDebugSecret), "9B11FC747C2D282FDF515BB2077A4DE3");
  EXPECT_EQ(NetDataUtils::GenerateSign(envelope, sdktest::kReleaseSecret), "8B066D0E00E5E3BB5AC978D2205FF754");
  EXPECT_EQ(NetDataUtils::GenerateSign(envelope), "9B11FC747C2D282FDF515BB2077A4DE3")
      << "the test environment is the default";
  // Without an explicit secret the root's environment flag picks one, and it is read at each call:
  // the same envelope now gets the release signature.
  root->isDebugServer = false;
  EXPECT_EQ(NetDataUtils::GenerateSign(envelope), "8B066D0E00E5E3BB5AC978D2205FF754");
}

TEST_F(SigningTest, Md5DigestsFollowTheReferenceVectors) {
  struct Case {
    const char* text;
    const char* lower;
  };
  // The empty text has a digest as well, and the last case shows that the digest runs over the
  // UTF-8 bytes.
  const Case cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                        {"\xe4\xb8\xad\xe6\x96\x87", "a7bac2239fcdcb3a067903d8077c4a07"}};  // "中文" in UTF-8
  for (const Case& c : cases) {
    EXPECT_EQ(NetDataUtils::GetMD5(c.text, false), c.lower) << c.text;
    std::string upper = c.lower;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(NetDataUtils::GetMD5(c.text, true), upper) << c.text;
  }
}

TEST_F(SigningTest, EnvelopeHasItsMembersInOrderAndIsSignedOverThem) {
  ordered_json data = {{"appId", "app1"}, {"os", "android"}};
  // The data must be a variable, as ConstituteParam writes linkFlag into it.
  const ordered_json envelope = NetDataUtils::ConstituteParam("getPayOldClientConfig", data);
  EXPECT_EQ(MemberNames(envelope), (std::vector<std::string>{"api", "caller", "param", "requestId", "time", "sign"}))
      << "no user info: no traceId";
  EXPECT_EQ(envelope["api"], "getPayOldClientConfig");
  EXPECT_EQ(envelope["caller"], "app1");
  EXPECT_EQ(envelope["time"], int64_t{1700000000000});
  EXPECT_EQ(MemberNames(envelope["param"]), (std::vector<std::string>{"appId", "os", "linkFlag"}));
  EXPECT_EQ(data["linkFlag"], 0) << "linkFlag is added to the caller's map in place";
  // The sign is computed over the other members and added last. Taking it out of a copy rebuilds
  // what was signed, and signing that again must give the same digest.
  ordered_json unsigned_ = envelope;
  unsigned_.erase("sign");
  EXPECT_EQ(envelope["sign"], NetDataUtils::GenerateSign(unsigned_, sdktest::kDebugSecret));
  EXPECT_EQ(NetDataUtils::SignedEntries(envelope).find("traceId"), std::string::npos);
}

TEST_F(SigningTest, TraceIdOfTheLoadedUserInfoIsSentAndSigned) {
  SDKModules::Get().currentUserInfo = [] { return std::optional<ordered_json>(ordered_json{{"traceId", "T-77"}}); };
  ordered_json data = ordered_json::object();
  const ordered_json envelope = NetDataUtils::ConstituteParam("doCommonUserInfo", data);
  // traceId goes in after time and before sign, because the signature covers it.
  EXPECT_EQ(MemberNames(envelope),
            (std::vector<std::string>{"api", "caller", "param", "requestId", "time", "traceId", "sign"}));
  EXPECT_EQ(envelope["traceId"], "T-77");
  EXPECT_NE(NetDataUtils::SignedEntries(envelope).find("traceId=T-77&"), std::string::npos);
}

TEST_F(SigningTest, WhichValuesAreSignedAndHow) {
  struct Case {
    const char* what;
    ordered_json param;
    std::vector<std::string> present;  // entries the joined text holds
    std::vector<std::string> absent;
  };
  // 9007199254740993 is 2^53 + 1, which a double can't hold; a detour through double would give a
  // last digit of 2. In the last case the names are equal, so both entries stay, the envelope's
  // own time ahead of the parameter "5".
  const std::vector<Case> cases = {
      {"empty text is sent but not signed; 0 is signed as 0", {{"a", ""}, {"b", 0}}, {"b=0&"}, {"a="}},
      {"linkFlag 5 is sent and signed as 0", {{"linkFlag", 5}}, {"linkFlag=0&"}, {"linkFlag=5"}},
      {"negative and 64-bit integers in decimal",
       {{"n", -12}, {"big", int64_t{9007199254740993}}},
       {"n=-12&", "big=9007199254740993&"},
       {}},
      {"a parameter named like a member gives a second entry", {{"time", "5"}}, {"time=1700000000000&time=5&"}, {}},
  };
  for (const Case& c : cases) {
    // A fresh copy, because the call changes the map and the table is const.
    ordered_json data = c.param;
    const ordered_json envelope = NetDataUtils::ConstituteParam("x", data);
    const std::string joined = NetDataUtils::SignedEntries(envelope);
    for (auto& p : c.present) EXPECT_NE(joined.find(p), std::string::npos) << c.what << ": " << joined;
    for (auto& a : c.absent) EXPECT_EQ(joined.find(a), std::string::npos) << c.what << ": " << joined;
    // A linkFlag from the caller is overwritten, not kept: the 5 of the second case travels as 0.
    EXPECT_EQ(envelope["param"]["linkFlag"], 0) << c.what;
  }
  ordered_json data = {{"a", ""}};
  // Leaving out an empty value concerns the signed text only; the parameter isn't removed from the
  // request.
  EXPECT_EQ(NetDataUtils::ConstituteParam("x", data)["param"]["a"], "") << "the empty value still travels in the body";
}

TEST_F(SigningTest, EntriesAreInOrdinalOrder) {
  ordered_json data = {{"apple", "1"}, {"appId", "2"}, {"Zeta", "3"}, {"alpha", "4"}};
  ordered_json envelope = NetDataUtils::ConstituteParam("api", data);
  // The id is random, so it is pinned to make the whole text comparable. The envelope still holds
  // the sign made with the old id, but the expected text has no sign entry: SignedEntries leaves
  // that member out.
  envelope["requestId"] = "AAAAAAAA";
  EXPECT_EQ(NetDataUtils::SignedEntries(envelope),
            "Zeta=3&alpha=4&api=api&appId=2&apple=1&caller=app1&linkFlag=0&requestId=AAAAAAAA&time=1700000000000&");
}

TEST_F(SigningTest, RequestIdsAreEightUpperCaseLettersAndDigits) {
  engine::Random::Shared().Seed(12345);
  // 200 ids give 1600 characters, enough for a lower-case letter in the alphabet to show up.
  for (int i = 0; i < 200; ++i) {
    ordered_json data = ordered_json::object();
    const std::string id = NetDataUtils::ConstituteParam("x", data)["requestId"];
    ASSERT_EQ(id.size(), 8u);
    for (char c : id) ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << id;
  }
}

TEST_F(SigningTest, RequestIdsDifferAcrossRunsWithOneSeedAndLeaveTheGameDrawsAlone) {
  // Two "runs" with the same seed: the game's draws repeat, the request ids do not.
  std::vector<std::string> ids;
  std::vector<int> draws;
  for (int run = 0; run < 2; ++run) {
    engine::Random::Shared().Seed(42);
    ordered_json data = ordered_json::object();
    ids.push_back(NetDataUtils::ConstituteParam("x", data)["requestId"]);
    // The draw comes after the request, so a request that used the shared source would have moved
    // it on. The range of 2^30 values makes a chance match unlikely.
    draws.push_back(engine::Random::Shared().Range(0, 1 << 30));
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(draws[0], draws[1]) << "building a request doesn't draw from the game's source";
  // Equal draws in both runs don't settle it, since a request taking the same number of draws each
  // time would shift both alike. This draw follows the seed with no request in between, so
  // equality proves that nothing was taken.
  engine::Random::Shared().Seed(42);
  EXPECT_EQ(engine::Random::Shared().Range(0, 1 << 30), draws[0]);
}

TEST_F(SigningTest, NoSecretMeansNoRequestAndOneErrorNamingWhereSecretsComeFrom) {
  unsetenv("MOX_DEBUG_SECRET_KEY");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The value is copied, because the pointer from getenv may no longer be good after setenv
  // changes the variable.
  const std::optional<std::string> previousConfig = config ? std::optional<std::string>(config) : std::nullopt;
  // With the key gone from the environment, a folder that doesn't exist rules out the file as
  // well, so neither source can supply a secret.
  setenv("XDG_CONFIG_HOME", "/nonexistent-bingo-config", 1);
  SDKSecrets::Reload();
  engine::LogCapture log;
  std::optional<std::string> failure;
  bool succeeded = false;
  NetDataUtils::Post(
      "/vextra-webapi-sdk/api/doCommonUserInfo", std::nullopt, [&](const ResponseStruct&) { succeeded = true; },
      [&](const std::string& e) { failure = e; });
  EXPECT_EQ(HttpClient::Instance().InFlight(), 0) << "nothing is sent";
  EXPECT_FALSE(failure) << "the failure comes on a later frame, like an answer";
  // The failure is delivered while the frames run. The environment is restored right after, ahead
  // of the assertion below, which would otherwise leave the test early with the variable still
  // changed.
  app.RunFor(0.1);
  if (previousConfig)
    setenv("XDG_CONFIG_HOME", previousConfig->c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(failure);
  EXPECT_FALSE(succeeded);
  EXPECT_NE(failure->find("MOX_DEBUG_SECRET_KEY"), std::string::npos) << *failure;
  // The message names the variable and the full path of the file, so the reader learns both places
  // where the secret can be put.
  EXPECT_NE(failure->find("/nonexistent-bingo-config/bingo/secrets.json"), std::string::npos) << *failure;
  EXPECT_EQ(log.Count("the request is not sent"), 1);
  // The request stops before its parameters are written to the log.
  EXPECT_FALSE(log.Contains("-----> param"));
}

TEST_F(SigningTest, TheSecretNeverReachesTheLog) {
  engine::LogCapture log;
  ordered_json data = {{"appId", "app1"}};
  (void)NetDataUtils::ConstituteParam("x", data);
  // Without a record the loop below would pass with nothing checked, so the signing line must be
  // there first.
  ASSERT_FALSE(log.Records().empty()) << "the signing line is logged";
  EXPECT_TRUE(log.Contains("param: "));
  EXPECT_TRUE(log.Contains(" -- md5: "));
  for (const auto& r : log.Records()) EXPECT_EQ(r.text.find(sdktest::kDebugSecret), std::string::npos) << r.text;
}

TEST_F(SigningTest, APathWithoutSegmentsSendsNothing) {
  engine::LogCapture log;
  bool called = false;
  // Splitting "///" at its slashes leaves no segment to work with. Unlike the missing secret, this
  // calls neither callback, so the error line is the only sign a caller gets.
  NetDataUtils::Post(
      "///", std::nullopt, [&](const ResponseStruct&) { called = true; }, [&](const std::string&) { called = true; });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "url 格式错误: ///"));
  EXPECT_EQ(HttpClient::Instance().InFlight(), 0);
  // Half a second of frames shows that no late failure arrives either.
  app.RunFor(0.5);
  EXPECT_FALSE(called);
}

TEST_F(SigningTest, TheSignatureIsLoggedOnlyMaskedAtDebugLevel) {
  engine::LogCapture log;
  ordered_json data = {{"androidID", "device-0123456789"}};
  const std::string sign = NetDataUtils::ConstituteParam("x", data)["sign"];
  // Of the signature's 32 characters two are shown, followed by ***: enough to match a line to a
  // request. The loop then makes sure that neither the full signature nor the device id from the
  // parameters stands in any record.
  ASSERT_TRUE(log.Contains(engine::LogLevel::Debug, " -- md5: " + sign.substr(0, 2) + "***"));
  for (const auto& r : log.Records()) {
    EXPECT_EQ(r.text.find(sign), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("device-0123456789"), std::string::npos) << r.text;
  }
}
