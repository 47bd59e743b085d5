// The off-device bridge: stored device ids, answers from the settings and the user info,
// simulated ads answered on a later frame, logged calls, a URL opener that takes only web
// addresses and the shipped documents, mail drafts to plain addresses only, and the clipboard
// kept in memory.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "sdk/core/MoxSDKNetwork.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "tests/sdk/SdkTestFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace Mox::SDK;
using nlohmann::ordered_json;

namespace {
class PlatformEditorTest : public sdktest::SdkTest {
 protected:
  // The opener and the sink are static and outlive the test, while the lambdas set here refer to
  // its local variables. They must be dropped before another test can call them.
  void TearDown() override {
    PlatformEditor::SetUrlOpener(nullptr);
    PlatformEditor::SetClipboardSink(nullptr);
  }
  // Called directly rather than installed as the native platform, so the facade plays no part in
  // these tests.
  PlatformEditor bridge;
};
}  // namespace

TEST_F(PlatformEditorTest, DeviceIdsAreDrawnOnceAndKept) {
  const std::string android = bridge.GetAndroidId();
  EXPECT_EQ(android.size(), 16u);
  EXPECT_EQ(bridge.GetAppsFlyerUid().size(), 32u);
  EXPECT_EQ(bridge.GetGaid().size(), 64u);
  EXPECT_EQ(engine::Preferences::GetString("SDK_ANDROID_ID"), android);
  // A second object holds nothing from the first, so equal ids can only have come through the
  // stored preferences. The app user id is the Android id under another call.
  PlatformEditor later;  // a later run on the same store
  EXPECT_EQ(later.GetAndroidId(), android);
  EXPECT_EQ(later.GetAppUserId(), android);
  EXPECT_EQ(later.GetAppsFlyerUid(), bridge.GetAppsFlyerUid());
  // A stored value is returned as it stands, even one that lacks the 64 characters of a drawn id.
  engine::Preferences::SetString("SDK_GOOGLE_GAID", "stored-gaid");
  EXPECT_EQ(later.GetGaid(), "stored-gaid");
}

TEST_F(PlatformEditorTest, AnswersComeFromTheSettingsAndTheUserInfo) {
  EXPECT_EQ(bridge.GetCountryCode(), "HK");
  EXPECT_EQ(bridge.GetChannel(), "gp") << "before login";
  EXPECT_EQ(bridge.GetSysUserId(), "");
  EXPECT_EQ(bridge.GetUserData(), "");
  EXPECT_EQ(bridge.GetPackageName(), "com.example.bingo");
  EXPECT_EQ(bridge.GetAppVersion(), 7);
  EXPECT_EQ(bridge.GetSdkVersionCode(), 301);
  EXPECT_FALSE(bridge.IsOrganic());
  root->isOrganic = true;
  EXPECT_TRUE(bridge.IsOrganic());
  // With no remote value to be had, the caller's own default comes back.
  EXPECT_EQ(bridge.GetRemoteByInt("new_user_shield_ad_time", 120), 120);
  EXPECT_EQ(bridge.GetRemoteByString("k", "d"), "d");

  // The hook is added after the bridge has already answered, and the same object then gives the
  // new values: the user info is looked up on each call.
  SDKModules::Get().currentUserInfo = [] {
    return std::optional<ordered_json>(ordered_json{{"channel", "fb"}, {"sysUserId", "sys9"}});
  };
  EXPECT_EQ(bridge.GetChannel(), "fb");
  EXPECT_EQ(bridge.GetSysUserId(), "sys9");
  // Compared as text, so it depends on ordered_json keeping the order of insertion and on a dump
  // without spaces.
  EXPECT_EQ(bridge.GetUserData(), R"({"channel":"fb","sysUserId":"sys9"})");
}

TEST_F(PlatformEditorTest, SimulatedAdsAnswerOnALaterFrame) {
  std::vector<std::string> interstitial, banner;
  engine::LogCapture log;
  bridge.ShowInterstitialAd("level", [&](const std::string& s) { interstitial.push_back(s); });
  bridge.ShowBannerAd("main", [&](const std::string& s) { banner.push_back(s); });
  // Checked before any frame runs: the callback must not be called from inside the show itself.
  EXPECT_TRUE(interstitial.empty());
  app.Step(1.0 / 60);
  // One frame brings both answers, and shown must come before hidden.
  EXPECT_EQ(interstitial, (std::vector<std::string>{"AdShown", "AdHidden"}));
  app.RunFor(1);
  EXPECT_TRUE(banner.empty()) << "a banner never answers";
  EXPECT_TRUE(log.Contains("广告调用[show]-> interstitial: sceneName = level"));
  EXPECT_TRUE(log.Contains("广告调用[show]-> banner: sceneName = main"));
  EXPECT_TRUE(bridge.IsInterstitialReady()) << "simulated ads are always ready";
}

TEST_F(PlatformEditorTest, CallsThatNeedADeviceAreLogged) {
  engine::LogCapture log;
  bridge.SendEmail();
  bridge.JumpToAppStore();
  bridge.Vibrate(200);
  bridge.HideBannerAd();
  bridge.DestroyBanner();
  bridge.ReportEvent("level", ordered_json{{"mode", 2}, {"win", true}});
  bridge.TracePageExposure("main", "Main");
  bridge.TraceElementClick("play", "Play");
  // The texts are matched as written, markup included, so rewording a log line means changing it
  // here too. The event's properties are compact JSON in the order they were given.
  for (const char* line :
       {"<color=#FF0000>编辑器不支持发送Email</color>", "<color=#FF0000>编辑器不支持此跳转GooglePlay</color>",
        "<color=#FF0000>编辑器不支持震动</color>", "广告调用[hide]-> banner", "广告调用[destroy]-> banner",
        "<color=#00FF00>自定义事件:</color> level ,属性:{\"mode\":2,\"win\":true}",
        "<color=#00FF00>页面上报:</color> main ,标题:Main", "<color=#00FF00>元素上报:</color> play ,标题:Play"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(PlatformEditorTest, OnlyWebAddressesAndTheShippedDocumentsAreOpened) {
  // A small assets folder with one document, and a file beside it that is not shipped.
  testsupport::TempDir dir;
  // canonical resolves any links in the temp folder's own path, so the address built from root is
  // already in the plain form that the shipped document's case needs.
  const std::filesystem::path root = std::filesystem::canonical(dir.Path()) / "resources";
  std::filesystem::create_directories(root / "Legal");
  std::ofstream(root / "Legal" / "Terms.html") << "<p>terms</p>";
  std::ofstream(dir.Path() / "secret.txt") << "no";
  // The root is shared by the whole program and is put back at the end of the test.
  const std::filesystem::path previous = engine::Assets::Root();
  engine::Assets::SetRoot(root);
  const std::string shipped = "file://" + (root / "Legal" / "Terms.html").string();

  std::vector<std::string> opened;
  bool handlerOpens = true;
  // Refers to handlerOpens rather than copying it, so the same opener can be made to fail further
  // down.
  PlatformEditor::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return handlerOpens;
  });
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/terms", true},
      {"HTTP://example.com", true},
      {shipped, true},
      {"file:///etc/passwd", false},                                                   // not shipped
      {"file://" + (dir.Path() / "secret.txt").string(), false},                       // beside the assets
      {"file://" + (root / "Legal" / ".." / "Legal" / "Terms.html").string(), false},  // not plain
      {"file://" + (root / "Legal" / "Missing.html").string(), false},
      {"file://" + (root / "Legal").string(), false},  // a folder
      {"file://relative/Terms.html", false},
      {shipped + "?x=1", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.org", false},  // mail goes through SendEmailTo
      {"https://a b.com", false},
      {"https://x.com\n--help", false},
      {"-https://x.com", false},
      {"", false},
      {"http://", false},
  };
  engine::LogCapture log;
  int refused = 0;
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(bridge.TryOpenUrl(c.url), c.opens) << c.url;
    // A refused address must never reach the opener; returning false alone would not show that.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    refused += c.opens ? 0 : 1;
  }
  // Of the 17 cases 3 open, so refused ends at 14, and each refusal must log exactly one line.
  EXPECT_EQ(log.Count("refused to open"), refused);
  // A handler that cannot open the address: false, and a warning.
  handlerOpens = false;
  // The address is acceptable and does reach the opener, so this failure has a log text of its
  // own, apart from the refusals.
  EXPECT_FALSE(bridge.TryOpenUrl("https://example.com/terms"));
  EXPECT_TRUE(log.Contains("could not open https://example.com/terms"));
  engine::Assets::SetRoot(previous);
}

TEST_F(PlatformEditorTest, MailDraftsGoOnlyToPlainAddresses) {
  std::vector<std::string> opened;
  PlatformEditor::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* address;
    bool opens;
  };
  // One "@" with something on both sides, and a domain of at least two parts with none of them
  // empty: "localhost" has no dot, ".example" and "bingo..example" have an empty part. In a mailto
  // address "?" starts the header fields, which is why it can't be let through.
  const Case cases[] = {
      {"support@bingo.example", true},
      {"first.last+bingo@mail.example.org", true},
      {"support@bingo.example?subject=x&body=y", false},  // no added headers
      {"support@bingo.example\n", false},
      {"a@b@c.org", false},
      {"@bingo.example", false},
      {"support@", false},
      {"support@localhost", false},
      {"support@.example", false},
      {"support@bingo..example", false},
      {"sup port@bingo.example", false},
      {"", false},
  };
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(bridge.SendEmailTo(c.address), c.opens) << c.address;
    // The accepted address follows "mailto:" unchanged, with its "+" not encoded.
    EXPECT_EQ(opened,
              c.opens ? std::vector<std::string>{std::string("mailto:") + c.address} : std::vector<std::string>{})
        << c.address;
  }
}

TEST_F(PlatformEditorTest, TheClipboardIsKeptInMemoryOrHandedToTheProgram) {
  // Text that looks like a shell command must come back character for character, as plain data.
  bridge.CopyToClipBoard("code-123; rm -rf /");
  EXPECT_EQ(PlatformEditor::ClipboardText(), "code-123; rm -rf /");
  std::string system;
  PlatformEditor::SetClipboardSink([&](const std::string& t) { system = t; });
  bridge.CopyToClipBoard("second");
  EXPECT_EQ(system, "second");
  // The sink gets the text in addition to the copy in memory, not in its place.
  EXPECT_EQ(PlatformEditor::ClipboardText(), "second");
}

TEST(GetRequestText, QueriesAreEncodedAndNullMembersBlanked) {
  // A space becomes %20 rather than "+", and "é" becomes two escapes because it is two bytes in
  // UTF-8. The marks ~ . _ - stay as they are.
  EXPECT_EQ(MoxSDKNetwork::PercentEncode("a b&c=d/é~._-"), "a%20b%26c%3Dd%2F%C3%A9~._-");
  // Names are encoded as well as values: an "&" left bare in "k&" would end the pair early. With
  // no members, not even the "?" is added.
  EXPECT_EQ(MoxSDKNetwork::BuildQueryUrl("http://h/p", ordered_json{{"q", "x y"}, {"n", 3}, {"k&", "v"}}),
            "http://h/p?q=x%20y&n=3&k%26=v");
  EXPECT_EQ(MoxSDKNetwork::BuildQueryUrl("http://h/p", ordered_json::object()), "http://h/p");
  struct Case {
    const char* in;
    const char* out;
  };
  // Nulls are replaced by walking the parsed JSON, so nested objects are reached and a text that
  // merely contains ":null" is left alone. Input that doesn't parse comes back unchanged.
  const Case cases[] = {
      {R"({"a":null})", R"({"a":""})"},
      {R"({"a":{"b":null,"c":[null,1]}})", R"({"a":{"b":"","c":[null,1]}})"},  // array items are not members
      {R"({"text":":null"})", R"({"text":":null"})"},                          // text is data, not JSON
      {R"({"a" : null })", R"({"a":""})"},                                     // whatever the spacing
      {"not json :null", "not json :null"},
  };
  for (const Case& c : cases) EXPECT_EQ(MoxSDKNetwork::ReplaceNullMembers(c.in), c.out) << c.in;
}
