// The facade with a stand-in for the native side: rewarded videos pay once per AdReward and
// count one watch-video completion each; an ad that isn't ready goes through the waiting
// view (checked once a second for 3 s); organic users see none of the cash-style screens;
// login shows and hides the waiting view.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiSetup.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/RewardVideoAsk.h"
#include "sdk/core/platform/NativeMessages.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "sdk/infra/AdAwaitView.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Mox::SDK;

namespace {

// The native side as the test drives it: readiness on demand, shows recorded, answers sent
// by the test through the real message path.
class ScriptedPlatform : public PlatformEditor {
 public:
  // Read afresh on each readiness check, so a test can turn it on halfway through a wait.
  bool ready = false;
  bool organic = false;
  int readyChecks = 0;
  std::vector<std::string> shownScenes;
  // Only the newest show's id is kept. A later ShowRewardVideoAd overwrites it, and from then on
  // Answer reaches that request alone.
  std::string lastId;
  std::optional<bool> initAnswer;  // what SDKInit answers on the next frame; none: never

  // Counts a check whoever makes it, the facade or the waiting view, so tests can add the two
  // together.
  bool IsRewardVideoReady() override {
    ++readyChecks;
    return ready;
  }
  bool IsOrganic() override { return organic; }
  // Records the scene and binds the callback but answers nothing. The request stays open until the
  // test calls Answer.
  void ShowRewardVideoAd(const std::string& sceneName, TextCallback callback) override {
    shownScenes.push_back(sceneName);
    lastId = SDKStartup::instance()->bindCallBack(std::move(callback));
  }
  void SDKInit(BoolCallback callback) override {
    // The message path carries text, so the bound wrapper turns it into a bool: "1" is true and
    // anything else is false. initAnswer is read during the call and must be set before Login.
    const std::string id =
        SDKStartup::instance()->bindCallBack([callback](const std::string& p) { callback(p == "1"); });
    if (initAnswer) NativeMessages::Instance().Send("MoxSDK", "SDKCallBack", id + (*initAnswer ? "|1" : "|0"));
  }
  // Needs an earlier show, since lastId is empty until then. Tests step a frame after answering
  // before they look at what the request did.
  void Answer(const std::string& payload) {
    NativeMessages::Instance().Send("MoxSDK", "SDKCallBack", lastId + "|" + payload);
  }
};

class MoxSDKHelperTest : public sdktest::SdkTest {
 protected:
  // The root is set before the template cache is cleared and the SDK resources are reloaded, so
  // both are read again under this root. gtest builds a new fixture for each test, so the reload
  // also runs after a test that has edited the shared resources.
  MoxSDKHelperTest() {
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    engine::Templates::ClearCache();
    SDKResources::Reload();
    engine::InstallUi(app);
  }
  void SetUp() override {
    SdkTest::SetUp();
    // The unique_ptr hands the object over, and the returned reference is the only way back to it.
    // The downcast holds because the object was made as a ScriptedPlatform on this same line.
    platform = static_cast<ScriptedPlatform*>(&NativePlatform::Install(std::make_unique<ScriptedPlatform>()));
    SDKModules::Get().completionConditions = [this](int task) { completions.push_back(task); };
  }
  static MoxSDKHelper& sdk() { return MoxSDKHelper::Instance(); }
  static SDKUIManager& ui() { return SDKUIManager::Instance(); }

  // Points at the installed object without owning it. A test that installs another platform must
  // not touch this pointer afterwards.
  ScriptedPlatform* platform = nullptr;
  // The task numbers in the order they were reported; a watched video appears as 2.
  std::vector<int> completions;
};

}  // namespace

TEST_F(MoxSDKHelperTest, ARewardedVideoPaysOncePerRewardAnswer) {
  platform->ready = true;
  int paid = 0;
  sdk().showRewardVideoAd("settlement", [&] { ++paid; });
  ASSERT_EQ(platform->shownScenes, (std::vector<std::string>{"settlement"}));
  // Only AdReward among these four pays. The unknown text is passed over without ending the
  // request, as the AdReward after it still arrives.
  for (const char* state : {"AdShown", "AdHidden", "NotAState", "AdReward"}) platform->Answer(state);
  app.Step(1.0 / 60);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(completions, (std::vector<int>{2})) << "one WatchVideo completion per reward";
  // No new show is made, so this goes out under the same id: a request's callback stays bound
  // after it has been answered.
  platform->Answer("AdReward");
  app.Step(1.0 / 60);
  EXPECT_EQ(paid, 2) << "each AdReward answer pays";
  EXPECT_EQ(completions, (std::vector<int>{2, 2}));
}

TEST_F(MoxSDKHelperTest, TheSimulatedVideoCountsOneCompletionNotTwo) {
  // From here on the answers come from the bridge itself, so Answer and the platform member play
  // no part. A completion count of 2 below would mean one reward had been counted twice.
  NativePlatform::Install(std::make_unique<PlatformEditor>());  // the real off-device bridge
  int paid = 0;
  sdk().showRewardVideoAd("shop", [&] { ++paid; });
  EXPECT_EQ(paid, 0) << "the answer comes on a later frame";
  app.Step(1.0 / 60);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(completions.size(), 1u);
}

// Running totals: at 0.95 s only the facade has checked (1), at 1.05 s the view has checked once
// (2), at 2.05 s twice (3). At 2.90 s the view is still up, and by 3.10 s its third check (4) has
// failed and closed it.
TEST_F(MoxSDKHelperTest, AVideoThatIsNotReadyWaitsAtMostThreeSeconds) {
  int paid = 0;
  sdk().showRewardVideoAd("wheel", [&] { ++paid; });
  ASSERT_TRUE(ui().IsShow(MoxSdkUIType::AdAwait));
  EXPECT_EQ(platform->readyChecks, 1) << "the facade's own check";
  // Taken while the view exists. The handle turns false once the object is gone, which a raw
  // pointer could not show.
  const auto view = ui().GetView(MoxSdkUIType::AdAwait)->GetHandle();
  // Checks fall on the first frame at or after each whole second (within a frame or two).
  app.RunFor(0.95);
  EXPECT_EQ(platform->readyChecks, 1);
  app.RunFor(0.1);
  EXPECT_EQ(platform->readyChecks, 2) << "checked once a second";
  app.RunFor(1.0);
  EXPECT_EQ(platform->readyChecks, 3);
  EXPECT_TRUE(ui().IsShow(MoxSdkUIType::AdAwait));
  app.RunFor(0.85);
  EXPECT_TRUE(ui().IsShow(MoxSdkUIType::AdAwait));
  app.RunFor(0.2);
  EXPECT_EQ(platform->readyChecks, 4);
  EXPECT_FALSE(ui().IsShow(MoxSdkUIType::AdAwait)) << "closed after 3 s";
  // The view stops counting as shown first; its object is looked for only after one more frame.
  app.Step(0.02);
  EXPECT_FALSE(view);
  EXPECT_TRUE(platform->shownScenes.empty());
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(completions.empty());
}

TEST_F(MoxSDKHelperTest, AVideoThatBecomesReadyIsShownAndPays) {
  int paid = 0;
  sdk().showRewardVideoAd("wheel", [&] { ++paid; });
  // The check at 1 s finds nothing. The ad then becomes ready between checks, and the one at 2 s,
  // within the 2.1 s run so far, shows it.
  app.RunFor(1.1);
  EXPECT_TRUE(platform->shownScenes.empty());
  platform->ready = true;
  app.RunFor(1.0);
  EXPECT_EQ(platform->shownScenes, (std::vector<std::string>{"wheel"}));
  EXPECT_FALSE(ui().IsShow(MoxSdkUIType::AdAwait));
  platform->Answer("AdReward");
  app.Step(1.0 / 60);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(completions.size(), 1u);
  // Runs for as long as a whole wait, so a check left over from the closed view would have time to
  // show the ad again.
  app.RunFor(3);
  EXPECT_EQ(platform->shownScenes.size(), 1u) << "the closed view asks no more";
}

TEST_F(MoxSDKHelperTest, ASecondRequestWhileWaitingKeepsTheFirst) {
  int first = 0, second = 0;
  sdk().showRewardVideoAd("first", [&] { ++first; });
  app.RunFor(0.5);
  sdk().showRewardVideoAd("second", [&] { ++second; });
  auto* waiting = ui().GetView(MoxSdkUIType::AdAwait)->GetComponent<AdAwaitView>();
  EXPECT_EQ(waiting->sceneName, "first");
  platform->ready = true;
  // The clock now stands at 1.1 s, just past the first request's check at 1 s. Had the second
  // request restarted the wait at 0.5 s, the check would fall at 1.5 s and no scene would be shown
  // yet.
  app.RunFor(0.6);
  EXPECT_EQ(platform->shownScenes, (std::vector<std::string>{"first"}));
  platform->Answer("AdReward");
  app.Step(1.0 / 60);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(MoxSDKHelperTest, EveryRequestHearsOnceHowItEnded) {
  // One request's life: the answers in the order they are sent, the single end it must report, and
  // how often it pays. The end and the pay are separate. In the second row AdHidden settles the
  // end as NotRewarded, and the AdReward after it pays once without changing that.
  struct Case {
    std::vector<const char*> answers;
    RewardVideoEnd end;
    int paid;
  };
  const std::vector<Case> cases = {
      {{"AdLoaded", "AdShown", "AdReward", "AdHidden"}, RewardVideoEnd::Rewarded, 1},
      {{"AdShown", "AdHidden", "AdReward"}, RewardVideoEnd::NotRewarded, 1},  // a late reward still pays
      {{"AdShown", "AdClicked", "AdHidden", "AdHidden"}, RewardVideoEnd::NotRewarded, 0},
      {{"AdShownFailed", "AdHidden"}, RewardVideoEnd::Failed, 0},
      {{"AdLoadFailed"}, RewardVideoEnd::Failed, 0},
  };
  platform->ready = true;
  // Each round makes its own show and so gets its own id. Later answers go to later ids, which
  // matters because the callbacks refer to paid and ends, and these die with the round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    int paid = 0;
    std::vector<RewardVideoEnd> ends;
    sdk().showRewardVideoAd(
        "x", [&] { ++paid; }, [&](RewardVideoEnd how) { ends.push_back(how); });
    for (const char* state : c.answers) platform->Answer(state);
    app.Step(1.0 / 60);
    // Comparing the whole list also catches a second report, such as one for the repeated AdHidden
    // or for the AdHidden that follows AdShownFailed.
    EXPECT_EQ(ends, std::vector<RewardVideoEnd>{c.end});
    EXPECT_EQ(paid, c.paid);
  }
  // Unanswered ones: a state that isn't one, or the ad still on screen, ends nothing yet.
  std::vector<RewardVideoEnd> ends;
  sdk().showRewardVideoAd("x", nullptr, [&](RewardVideoEnd how) { ends.push_back(how); });
  for (const char* state : {"NotAState", "AdShown"}) platform->Answer(state);
  app.Step(1.0 / 60);
  EXPECT_TRUE(ends.empty());
}

TEST_F(MoxSDKHelperTest, ARequestThatFindsNoVideoEndsAsNoneReady) {
  std::vector<std::string> ends;
  // Makes one end callback per request, tagged with its name, all writing to the same list, so the
  // order between requests can be checked. Ends other than NoneReady are lumped together as
  // ":other".
  auto record = [&](const char* who) {
    return [&ends, who](RewardVideoEnd how) {
      ends.push_back(std::string(who) + (how == RewardVideoEnd::NoneReady ? ":none" : ":other"));
    };
  };
  sdk().showRewardVideoAd(
      "first", [] { ADD_FAILURE() << "no video, no pay"; }, record("first"));
  app.RunFor(0.5);
  // Refused within the call itself: "second:none" is already in the list before another frame
  // runs.
  sdk().showRewardVideoAd(
      "second", [] { ADD_FAILURE() << "no video, no pay"; }, record("second"));
  EXPECT_EQ(ends, std::vector<std::string>{"second:none"}) << "the waiting view keeps the first request";
  app.RunFor(3);
  EXPECT_FALSE(ui().IsShow(MoxSdkUIType::AdAwait));
  EXPECT_EQ(ends, (std::vector<std::string>{"second:none", "first:none"})) << "the wait ran out";

  // A waiting view that goes before its wait is over ends its request too.
  sdk().showRewardVideoAd("third", nullptr, record("third"));
  // Closed before the first check at 1 s, so this end can't come from the wait running out.
  ui().Close(MoxSdkUIType::AdAwait);
  app.Step(0.02);
  EXPECT_EQ(ends.back(), "third:none");
  EXPECT_EQ(ends.size(), 3u);

  // When the view finds a video, the request's end waits for the video's answer.
  sdk().showRewardVideoAd("fourth", nullptr, record("fourth"));
  platform->ready = true;
  // Passes the view's check at 1 s, which shows the video and leaves the count at 3. The request
  // is now the video's to end, and the failed show ends it as ":other".
  app.RunFor(1.1);
  ASSERT_EQ(platform->shownScenes, std::vector<std::string>{"fourth"});
  EXPECT_EQ(ends.size(), 3u);
  platform->Answer("AdShownFailed");
  app.Step(1.0 / 60);
  EXPECT_EQ(ends.back(), "fourth:other");
}

TEST_F(MoxSDKHelperTest, AButtonAsksOnceAtATimeAndPaysOncePerAsk) {
  platform->ready = true;
  RewardVideoAsk ask;
  int paid = 0;
  EXPECT_TRUE(ask.Ask("btn", [&] { ++paid; }));
  EXPECT_TRUE(ask.Waiting());
  // The 100 marks whose callback ran: if this refused tap were ever paid, paid would jump past 1.
  EXPECT_FALSE(ask.Ask("btn", [&] { paid += 100; })) << "a tap while waiting asks nothing";
  EXPECT_EQ(platform->shownScenes.size(), 1u);
  platform->Answer("AdReward");
  // Asked straight through the facade, a second AdReward pays again; RewardVideoAsk lets only the
  // first one through.
  platform->Answer("AdReward");  // repeated by the native side
  app.Step(1.0 / 60);
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(ask.Waiting());
  EXPECT_TRUE(ask.Ask("btn", [&] { ++paid; }));
  platform->Answer("AdHidden");
  app.Step(1.0 / 60);
  EXPECT_FALSE(ask.Waiting()) << "a video that does not pay ends the wait";
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(platform->shownScenes.size(), 2u);
}

TEST_F(MoxSDKHelperTest, WithoutSimulatedAdsTheOffDeviceVideoNeverPays) {
  NativePlatform::Install(std::make_unique<PlatformEditor>());
  // With simulated ads off, all three kinds report not ready. The request therefore goes to the
  // waiting view, and 3.5 s is enough for that to give up.
  root->simulationAd = false;
  EXPECT_FALSE(sdk().isRewardVideoReady());
  EXPECT_FALSE(sdk().isInterstitialReady());
  EXPECT_FALSE(sdk().isBannerReady());
  int paid = 0;
  sdk().showRewardVideoAd("x", [&] { ++paid; });
  EXPECT_TRUE(ui().IsShow(MoxSdkUIType::AdAwait));
  app.RunFor(3.5);
  EXPECT_FALSE(ui().IsShow(MoxSdkUIType::AdAwait));
  EXPECT_EQ(paid, 0);
}

TEST_F(MoxSDKHelperTest, OrganicUsersSeeNoCashStyleScreens) {
  platform->organic = true;
  int resets = 0, slotHandOvers = 0;
  SDKModules::Get().withdrawCheckReset = [&] { ++resets; };
  // Allows the rating screen, so that only the organic check can be what stops it.
  SDKModules::Get().canEvaluation = [] { return true; };
  SDKModules::Get().setSlotCallback = [&](engine::SceneObject*, std::function<void(bool)>) { ++slotHandOvers; };
  int opens = 0;
  // Counts views of any type being opened, which would also catch a screen missing from the list
  // checked at the end.
  SDKConnection c = ui().AddOpenCallback([&] { ++opens; });
  engine::LogCapture log;
  EXPECT_TRUE(sdk().isOrganic());
  EXPECT_TRUE(sdk().isAuditMode());
  sdk().ShowWithdraw();
  sdk().ShowScratchCard();
  sdk().ShowLuckySlot([](bool) {});
  sdk().ShowRateUs();
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(slotHandOvers, 0);
  EXPECT_TRUE(log.Contains("<color=#FF0000>自然用户,跳过评分页</color>"));
  for (auto t : {MoxSdkUIType::Withdraw, MoxSdkUIType::ScratchCard, MoxSdkUIType::Slot, MoxSdkUIType::RateUs})
    EXPECT_FALSE(ui().IsShow(t));
}

TEST_F(MoxSDKHelperTest, NonOrganicScreensGoThroughTheirModels) {
  int resets = 0;
  SDKModules::Get().withdrawCheckReset = [&] { ++resets; };
  engine::LogCapture log;
  sdk().ShowWithdraw();
  EXPECT_EQ(resets, 1) << "the reset check runs before the view is asked for";
  sdk().ShowRateUs();
  EXPECT_TRUE(log.Contains("<color=#FF0000>跳过评分页展示</color>")) << "no rate-us model: not shown";
  EXPECT_FALSE(sdk().isOpenEarned()) << "no remote configuration";
  // The switch is asked again on each call, and a value of 1 opens the feature. With no hook
  // installed, or with 0, it stays shut.
  SDKModules::Get().earnedSwitch = [] { return std::optional<int>(1); };
  EXPECT_TRUE(sdk().isOpenEarned());
  SDKModules::Get().earnedSwitch = [] { return std::optional<int>(0); };
  EXPECT_FALSE(sdk().isOpenEarned());
}

TEST_F(MoxSDKHelperTest, LuckySlotWithoutACallbackIsSafe) {
  // A plain view stands in for the slot machine, so that only the facade is under test.
  SDKResources* resources = SDKResources::Instance();
  ASSERT_NE(resources, nullptr);
  std::erase_if(resources->uiConfig, [](const SDKUIConfig& c) { return c.type == MoxSdkUIType::Slot; });
  resources->uiConfig.push_back({MoxSdkUIType::Slot, "MoxSDK/Views/AwaitView", "Default", 500});
  std::function<void(bool)> handed;
  SDKModules::Get().setSlotCallback = [&](engine::SceneObject* view, std::function<void(bool)> cb) {
    EXPECT_NE(view, nullptr);
    handed = std::move(cb);
  };
  sdk().ShowLuckySlot(nullptr);
  ASSERT_TRUE(handed) << "the view always gets something it can call";
  // Calling an empty std::function throws, so reaching the end of the test shows that the wrapper
  // copes with the missing callback.
  handed(true);
}

TEST_F(MoxSDKHelperTest, LoginShowsTheWaitingViewAndHidesItOnSuccess) {
  std::vector<std::string> order;
  SDKModules::Get().userModelInit = [&] { order.push_back("user"); };
  SDKModules::Get().monitorStart = [&] { order.push_back("monitor"); };
  platform->initAnswer = false;
  // Optional, so that "not answered yet" can be told from "answered false".
  std::optional<bool> result;
  sdk().Login([&](bool ok) { result = ok; });
  EXPECT_TRUE(ui().IsShow(MoxSdkUIType::Await));
  app.Step(1.0 / 60);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  EXPECT_TRUE(ui().IsShow(MoxSdkUIType::Await)) << "a failed login leaves the waiting view up";
  EXPECT_TRUE(order.empty());

  platform->initAnswer = true;
  // Cleared so that the first login's answer can't pass for the second's.
  result.reset();
  sdk().Login([&](bool ok) {
    result = ok;
    order.push_back("callback");
  });
  app.Step(1.0 / 60);
  ASSERT_TRUE(result);
  EXPECT_TRUE(*result);
  EXPECT_FALSE(ui().IsShow(MoxSdkUIType::Await));
  EXPECT_NE(ui().GetView(MoxSdkUIType::Await), nullptr) << "hidden, not closed";
  // Both hooks run before the caller's callback, so a caller told of success finds the user model
  // set up and the monitor started. After the failed login neither had run.
  EXPECT_EQ(order, (std::vector<std::string>{"user", "monitor", "callback"}));
}
