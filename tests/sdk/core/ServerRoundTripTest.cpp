// Signed requests against mox-devserver on a free loopback port: a good and a bad signature,
// a stale time, server faults (500 with and without a body, a time-out, a 200 that isn't
// JSON, a number no type holds, an answer over the size cap), the server's own envelope checks, its loopback-only rule,
// and a GET.
#include "engine/core/Log.h"
#include "sdk/core/HttpClient.h"
#include "sdk/core/MoxSDKNetwork.h"
#include "sdk/core/NetDataUtils.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "tests/sdk/SdkTestFixture.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

using namespace Mox::SDK;
using nlohmann::ordered_json;

namespace {

// Runs the SDK's network code against a real mox-devserver process. StartServer launches the
// process and points the client at its address; Post sends one signed request, steps the
// application until a callback runs, and returns an Outcome holding the response or the failure
// text with the number of callbacks. An error envelope counts as a response, while transport
// faults, HTTP errors and unreadable bodies arrive as a failure. Some tests go below Post and use
// HttpClient or MoxSDKNetwork directly, or run the server to its end and check the exit code.
struct Outcome {
  std::optional<ResponseStruct> response;
  std::optional<std::string> failure;
  int calls = 0;
  bool Done() const { return calls > 0; }
};

class ServerRoundTripTest : public sdktest::SdkTest {
 protected:
  void TearDown() override {
    // HttpClient is shared by the whole test program and outlives this server, so its idle
    // connections are dropped before the server stops.
    HttpClient::Instance().DropIdleConnections();
    server.Stop();
  }
  // Starts the server (same secrets as the client unless told otherwise) and points the
  // client at it.
  void StartServer(std::vector<std::string> extra = {}, const char* debugSecret = sdktest::kDebugSecret) {
    // Names the caller the server accepts: in ServerChecksTheEnvelope a signed envelope from app1
    // gets 200 and one from someone-else gets 403.
    extra.push_back("--app-id");
    extra.push_back("app1");
    ASSERT_TRUE(server.Start(debugSecret, sdktest::kReleaseSecret, extra)) << server.Error();
    // Setting the release address is enough for both environments, since the test address is the
    // same one with /testenv added.
    ASSERT_TRUE(SDKConstant::SetReleaseUrl(server.Url()));
  }
  Outcome Post(std::string_view path, ordered_json params = ordered_json::object()) {
    // The callbacks share ownership of the outcome, because one could still run after Post has
    // given up waiting and returned.
    auto outcome = std::make_shared<Outcome>();
    NetDataUtils::Post(
        path, params,
        [outcome](const ResponseStruct& r) {
          outcome->response = r;
          ++outcome->calls;
        },
        [outcome](const std::string& e) {
          outcome->failure = e;
          ++outcome->calls;
        });
    EXPECT_TRUE(StepUntil([&] { return outcome->Done(); }, 2000)) << "no callback; server log:\n" << server.Log();
    // A second callback within this time would raise calls to 2, which is what the tests that
    // expect exactly 1 rely on.
    app.RunFor(0.1);  // nothing more arrives later
    return *outcome;
  }

  testsupport::DevServerProcess server;
};

constexpr std::string_view kUserInfo = PlatformEditor::kUserInfoPath;
constexpr std::string_view kPayConfig = PlatformEditor::kRemoteConfigPath;

}  // namespace

TEST_F(ServerRoundTripTest, AGoodSignatureIsAnsweredInBothEnvironments) {
  StartServer();
  const Outcome info = Post(kUserInfo, {{"androidID", "dev1"}, {"channel", "gp"}});
  ASSERT_TRUE(info.response) << (info.failure ? *info.failure : "");
  EXPECT_EQ(info.calls, 1);
  EXPECT_EQ(info.response->status, 200) << info.response->msg;
  EXPECT_TRUE(info.response->data.contains("traceId"));
  EXPECT_FALSE(info.response->ts.empty());

  root->isDebugServer = false;  // release base and release secret
  const Outcome config = Post(kPayConfig);
  ASSERT_TRUE(config.response);
  EXPECT_EQ(config.response->status, 200) << config.response->msg;
  EXPECT_EQ(config.response->data["config"]["online_earn_switch"], 1);
  // The paths prove that the environment changed: the debug request carries /testenv and the
  // release one doesn't. Searching from the word "answered" fixes the start of the path, so a
  // /testenv line can't satisfy this first check.
  EXPECT_NE(server.Log().find("answered /vextra-webapi-sdk/api/getPayOldClientConfig"), std::string::npos);
  EXPECT_NE(server.Log().find("answered /testenv/vextra-webapi-sdk/api/doCommonUserInfo"), std::string::npos);
}

TEST_F(ServerRoundTripTest, ABadSignatureGetsAnErrorEnvelope) {
  // The client still signs with kDebugSecret, so the two sides compute different signatures for
  // the same envelope.
  StartServer({}, "ServerOwnSecret999");
  const Outcome bad = Post(kUserInfo);
  ASSERT_TRUE(bad.response) << "an error envelope is still an answer";
  EXPECT_EQ(bad.response->status, 401);
  EXPECT_EQ(bad.response->msg, "bad signature");
  EXPECT_NE(server.Log().find("bad signature"), std::string::npos);
  EXPECT_EQ(server.Log().find("ServerOwnSecret999"), std::string::npos) << "the server never logs its secret";
  EXPECT_EQ(server.Log().find(sdktest::kDebugSecret), std::string::npos);
}

TEST_F(ServerRoundTripTest, AStaleTimeIsRefused) {
  StartServer();
  const int64_t anHourAgo = engine::WallClock::NowMs() - 3600 * 1000;
  // Only the client's clock is turned back, by 3,600,000 ms; the server is another process with
  // its own time. The envelope is signed with the right secret, so the refusal is 408 for its age
  // and not 401 for its signature.
  engine::WallClock::SetSource([anHourAgo] { return anHourAgo; });
  const Outcome stale = Post(kUserInfo);
  ASSERT_TRUE(stale.response);
  EXPECT_EQ(stale.response->status, 408);
  EXPECT_NE(server.Log().find("outside the allowed window"), std::string::npos);
}

TEST_F(ServerRoundTripTest, ServerFaultsReachTheFailCallback) {
  struct Case {
    const char* fault;
    const char* failure;  // a fragment of the text fail receives
  };
  // Each fragment is matched anywhere in the failure text. "imed out" leaves off its first letter
  // so that both "Timed out" and "timed out" match.
  const Case cases[] = {
      {"500-body", "internal server error (injected)"},  // the body
      {"500-empty", "500"},                              // no body: the error text
      {"not-json", "parse error"},                       // a 200 that isn't an envelope
      {"delay", "imed out"},                             // past the client's time-out
      {"overflow", "number overflow"},                   // a 200 with a number beyond any type
      {"huge", "larger than"},                           // 10 MB, its length announced
      {"huge-chunked", "larger than"},                   // 10 MB in pieces: cut off at the cap
  };
  // Short time-outs make the delay case end by the client's own limit while Post is still waiting
  // for a callback.
  SDKConstant::SetTimeouts(0.3, 0.3);
  for (const Case& c : cases) {
    // The fault is a start option of the server, so each case needs a process of its own.
    testsupport::DevServerProcess faulty;
    ASSERT_TRUE(faulty.Start(sdktest::kDebugSecret, sdktest::kReleaseSecret, {"--fault", c.fault})) << faulty.Error();
    ASSERT_TRUE(SDKConstant::SetReleaseUrl(faulty.Url()));
    engine::LogCapture log;
    const Outcome o = Post(kUserInfo);
    EXPECT_EQ(o.calls, 1) << c.fault;
    EXPECT_FALSE(o.response) << c.fault;
    ASSERT_TRUE(o.failure) << c.fault;
    EXPECT_NE(o.failure->find(c.failure), std::string::npos) << c.fault << ": " << *o.failure;
    if (std::string(c.fault) == "500-empty") {
      // With no body to pass on, the failure text is the HTTP status line itself.
      EXPECT_EQ(*o.failure, "HTTP/1.1 500 Internal Server Error");
    }
    EXPECT_TRUE(log.Contains("POST")) << c.fault;
    // Done before this case's server goes away at the end of the loop body, so the next case can't
    // pick up a connection to it.
    HttpClient::Instance().DropIdleConnections();
  }
}

TEST_F(ServerRoundTripTest, ServerChecksTheEnvelope) {
  StartServer();
  // Signed envelopes with one defect each, posted as they are.
  auto signedEnvelope = [](ordered_json e) {
    e["sign"] = NetDataUtils::GenerateSign(e, sdktest::kDebugSecret);
    return e;
  };
  const int64_t now = engine::WallClock::NowMs();
  const ordered_json good = {{"api", "doCommonUserInfo"},
                             {"caller", "app1"},
                             {"param", {{"linkFlag", 0}}},
                             {"requestId", "ABCD1234"},
                             {"time", now}};
  struct Case {
    const char* what;
    std::string body;
    std::string contentType;
    int status;
  };
  // Same members and values as good, with api and caller swapped. ordered_json keeps that order
  // through dump, so the defect reaches the server.
  ordered_json reordered = {{"caller", "app1"},
                            {"api", "doCommonUserInfo"},
                            {"param", {{"linkFlag", 0}}},
                            {"requestId", "ABCD1234"},
                            {"time", now}};
  // The copies are altered before they are signed, so each signature fits its envelope and the
  // refusal comes from the defect alone.
  ordered_json linkOne = good;
  linkOne["param"]["linkFlag"] = 1;
  ordered_json lowerId = good;
  lowerId["requestId"] = "abcd1234";
  ordered_json otherApi = good;
  otherApi["api"] = "getPayOldClientConfig";
  ordered_json stranger = good;
  stranger["caller"] = "someone-else";
  ordered_json extra = good;
  extra["more"] = 1;
  // The status is the one inside the answer's envelope. "getPayOldClientConfig" is a real api
  // name, refused here because the request goes to the doCommonUserInfo path. The last body is
  // 60,010 characters long, with 30,000 arrays inside one another, and must be answered with 400
  // without bringing the server down.
  const Case cases[] = {
      {"accepted", signedEnvelope(good).dump(), "application/json", 200},
      {"wrong content type", signedEnvelope(good).dump(), "text/plain", 415},
      {"not JSON", "{", "application/json", 400},
      {"members out of order", signedEnvelope(reordered).dump(), "application/json", 400},
      {"an extra member", signedEnvelope(extra).dump(), "application/json", 400},
      {"linkFlag 1", signedEnvelope(linkOne).dump(), "application/json", 400},
      {"lower-case request id", signedEnvelope(lowerId).dump(), "application/json", 400},
      {"api not the path's", signedEnvelope(otherApi).dump(), "application/json", 400},
      {"unknown caller", signedEnvelope(stranger).dump(), "application/json", 403},
      {"nested past the bound", R"({"param":)" + std::string(30000, '[') + std::string(30000, ']') + "}",
       "application/json", 400},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.method = "POST";
    // The test address goes with the debug secret that signedEnvelope uses.
    request.url = SDKConstant::TEST_URL() + std::string(kUserInfo);
    request.body = c.body;
    request.headers = {"Content-Type: " + c.contentType};
    auto transfer = HttpClient::Instance().Send(request);
    ASSERT_TRUE(StepUntil([&] { return transfer->Done(); }, 2000)) << c.what;
    // The HTTP status is 200 even for refused envelopes; a wrong content type, for instance, gives
    // HTTP 200 with 415 in the body.
    ASSERT_EQ(transfer->Result().status, 200) << c.what;
    std::string error;
    auto response = ResponseStruct::Parse(transfer->Result().body, error);
    ASSERT_TRUE(response) << c.what << ": " << error;
    EXPECT_EQ(response->status, c.status) << c.what << ": " << response->msg;
  }
}

TEST_F(ServerRoundTripTest, AParameterThatIsNotUtf8IsSentWithoutThrowing) {
  StartServer();
  Outcome o;
  // The bytes 0xff and 0xfe can't occur in UTF-8, and nlohmann's dump throws on such text by
  // default, so the request must be written in a way that replaces them.
  EXPECT_NO_THROW(o = Post(kUserInfo, {{"phoneModel", "Phone\xff\xfe"}}));
  EXPECT_EQ(o.calls, 1);
  ASSERT_TRUE(o.response) << "the server answers (its check of the replaced text fails)";
  EXPECT_NE(o.response->status, 200);
}

TEST_F(ServerRoundTripTest, SeveralRequestsMayBeInFlightAtOnce) {
  StartServer();
  int answered = 0;
  // No frame is stepped between the calls, so all four requests are started before any answer can
  // be handled.
  for (int i = 0; i < 4; ++i)
    NetDataUtils::Post(
        kPayConfig, std::nullopt, [&](const ResponseStruct& r) { answered += r.status == 200; },
        [](const std::string&) {});
  EXPECT_TRUE(StepUntil([&] { return answered == 4; }, 2000));
}

TEST_F(ServerRoundTripTest, GetSendsEncodedQueriesAndBlanksNullMembers) {
  StartServer();
  std::optional<std::string> ok, failed;
  // The value holds a space, an ampersand and an equals sign, which would break up the query if
  // they weren't encoded.
  root->AddRoutine(MoxSDKNetwork::SendGetRequest(
      server.Url() + "/health", ordered_json{{"q", "a b&c=d"}, {"n", 3}}, [&](const std::string& t) { ok = t; },
      [&](const std::string& e) { failed = e; }));
  ASSERT_TRUE(StepUntil([&] { return ok || failed; }, 2000));
  // Reading *failed is sound because the wait above ended with one of the two set, and the message
  // is built only when ok is empty.
  ASSERT_TRUE(ok) << *failed;
  EXPECT_EQ(*ok, R"({"status":200,"msg":"ok","data":""})");

  ok.reset();
  root->AddRoutine(MoxSDKNetwork::SendGetRequest(
      server.Url() + "/nothing-here", ordered_json::object(), [&](const std::string& t) { ok = t; },
      [&](const std::string& e) { failed = e; }));
  failed.reset();
  ASSERT_TRUE(StepUntil([&] { return ok || failed; }, 2000));
  ASSERT_TRUE(failed);
  EXPECT_EQ(*failed, "HTTP/1.1 404 Not Found");
}

TEST_F(ServerRoundTripTest, TheServerListensOnLoopbackOnly) {
  for (const char* host : {"0.0.0.0", "192.168.1.10", "::", "example.com"}) {
    std::string output;
    EXPECT_EQ(testsupport::DevServerProcess::RunToEnd({"--host", host, "--port", "0"}, output), 2) << host;
    EXPECT_NE(output.find("refusing to listen"), std::string::npos) << output;
  }
}

TEST_F(ServerRoundTripTest, TheServerRefusesASecretFileOthersCanRead) {
  const std::string pattern = testsupport::MakeTempDir("mox-devserver-secret").string();
  const std::string file = pattern + "/s.json";
  { std::ofstream(file) << R"({"MOX_DEBUG_SECRET_KEY": "x"})"; }
  chmod(file.c_str(), 0644);
  std::string output;
  // A refused secret file ends the server with code 1, apart from the 2 given for a refused host.
  EXPECT_EQ(testsupport::DevServerProcess::RunToEnd({"--port", "0", "--secret-file", file}, output), 1);
  EXPECT_NE(output.find("accessible by other users"), std::string::npos) << output;
  std::filesystem::remove_all(pattern);
}

TEST_F(ServerRoundTripTest, IdentifiersAndSignaturesStayOutOfTheDefaultLog) {
  StartServer();
  const std::string device = "DEVICE-0123456789abcdef";
  const std::string gaid = "GAID-0123456789abcdef";
  engine::LogCapture log;
  const Outcome info = Post(kUserInfo, {{"androidID", device}, {"advid", gaid}, {"channel", "gp"}});
  ASSERT_TRUE(info.response);
  // The trace id comes from the server's answer, so looking for it checks the logging of responses
  // as well as requests.
  const std::string traceId = info.response->data["traceId"];
  const auto records = log.Records();
  ASSERT_FALSE(records.empty());
  bool maskedInDebug = false;
  for (const auto& r : records) {
    for (const std::string& id : {device, gaid, traceId})
      EXPECT_EQ(r.text.find(id), std::string::npos) << "an identifier reached the log: " << r.text;
    // Signing details may appear at Debug level but not from Info upwards, while the raw
    // identifiers are barred at every level.
    if (r.level >= engine::LogLevel::Info) {
      EXPECT_EQ(r.text.find("md5"), std::string::npos) << r.text;
      EXPECT_EQ(r.text.find("\"sign\""), std::string::npos) << r.text;
    }
    EXPECT_LE(r.text.size(), 1000u) << r.text;
    // "DE***" is what remains of the androidID value "DEVICE-0123456789abcdef" after masking.
    // Requiring it shows that the request was logged, so the checks above didn't pass merely
    // because nothing was written.
    maskedInDebug = maskedInDebug || (r.level == engine::LogLevel::Debug && r.text.find("DE***") != std::string::npos);
  }
  EXPECT_TRUE(maskedInDebug) << "the debug log shows the request with its identifiers masked";
}
