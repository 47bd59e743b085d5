// The interstitial rules: the new-player shield on the first launch only (real time, so it
// runs out even while the game clock stands), the cooldown after a shown and closed advert
// (game time, from the close), failed adverts that set no cooldown, and the remote values.
#include "EconomyFixture.h"

using economytest::EconomyTest;

namespace {

class AdCtrlTest : public EconomyTest {
 protected:
  // Shows an interstitial at a break point; true when the advert was asked for.
  bool Ask(const std::string& scene = AdCtrl::kSceneSettle) {
    const size_t before = bridge->interstitialScenes.size();
    ads().ShowInterstitial(scene);
    return bridge->interstitialScenes.size() == before + 1;
  }
  // A second launch: the shield is gone for good.
  void StartPastTheShield() {
    StartControllers();
    Relaunch();
    ASSERT_FALSE(ads().checkShield);
  }
  // Advances real time only (the application is in the background).
  void RunRealTime(int seconds) {
    app.SetSuspended(true);
    for (int i = 0; i < seconds; ++i) Step(1.0);
    app.SetSuspended(false);
  }
};

}  // namespace

TEST_F(AdCtrlTest, TheFirstLaunchShieldsANewPlayerForTwoMinutes) {
  StartControllers();
  EXPECT_TRUE(ads().checkShield);
  EXPECT_FALSE(ads().model().isFirstInterstitial()) << "stored at once";
  EXPECT_TRUE(log.Contains(">>>>>>>>>>>>>>>>>>>>>False"));

  RunFor(30);
  log.Clear();
  EXPECT_FALSE(Ask(AdCtrl::kSceneExitLevel));
  EXPECT_TRUE(log.Contains("插屏: True 30 120"));
  EXPECT_TRUE(log.Contains("2分钟内不弹出插屏"));

  RunFor(89);
  EXPECT_FALSE(Ask()) << "still inside the shield at 119 s";
  RunFor(1);
  EXPECT_FALSE(ads().checkShield);
  EXPECT_TRUE(log.Contains("倒计时完成"));
  EXPECT_EQ(ads().runTime, 120);
  EXPECT_TRUE(Ask(AdCtrl::kSceneExitLevel));
  EXPECT_EQ(bridge->interstitialScenes, std::vector<std::string>{"退出游戏"});
}

TEST_F(AdCtrlTest, TheShieldRunsOnRealTime) {
  StartControllers();
  RunRealTime(120);
  Step();
  EXPECT_FALSE(ads().checkShield) << "real time passed while the game clock stood";
  EXPECT_TRUE(Ask());
}

TEST_F(AdCtrlTest, LaterLaunchesHaveNoShield) {
  StartControllers();
  Relaunch();
  EXPECT_FALSE(ads().checkShield);
  EXPECT_TRUE(Ask()) << "a break point right after the second launch shows an advert";
}

TEST_F(AdCtrlTest, AClosedAdvertCoolsDownForTheInterval) {
  StartPastTheShield();
  ASSERT_TRUE(Ask());
  bridge->Answer("AdLoaded");
  EXPECT_FALSE(ads().isInterstitialCd);
  bridge->Answer("AdShown");
  EXPECT_TRUE(ads().isInterstitialCd);
  log.Clear();
  EXPECT_FALSE(Ask()) << "no second advert while one is on screen";
  EXPECT_TRUE(log.Contains("插屏冷却中..."));

  RunFor(100);  // the player looks at the advert for a while
  bridge->Answer("AdHidden");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "开始插屏冷却: "));
  RunFor(10);
  EXPECT_FALSE(Ask()) << "10 s after the close";
  RunFor(19);
  EXPECT_FALSE(Ask()) << "29 s after the close";
  RunFor(1);
  EXPECT_FALSE(ads().isInterstitialCd);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "插屏冷却结束: "));
  EXPECT_TRUE(Ask());
}

TEST_F(AdCtrlTest, TheCooldownFollowsGameTime) {
  StartPastTheShield();
  ASSERT_TRUE(Ask());
  bridge->Answer("AdShown");
  bridge->Answer("AdHidden");
  RunRealTime(60);
  EXPECT_TRUE(ads().isInterstitialCd) << "the cooldown stands with the game clock";
  RunFor(30);
  EXPECT_TRUE(Ask());
}

TEST_F(AdCtrlTest, AFailedAdvertSetsNoCooldown) {
  StartPastTheShield();
  for (const char* failure : {"AdLoadFailed", "AdShownFailed"}) {
    ASSERT_TRUE(Ask());
    bridge->Answer(failure);
    EXPECT_FALSE(ads().isInterstitialCd) << failure;
    EXPECT_TRUE(Ask()) << "the next break point may try again at once after " << failure;
  }
  bridge->Answer("AdClicked");
  EXPECT_FALSE(ads().isInterstitialCd);
}

TEST_F(AdCtrlTest, RemoteValuesSetTheShieldAndTheInterval) {
  bridge->remote[AdCtrl::kShieldTimeKey] = 5;
  bridge->remote[AdCtrl::kIntervalKey] = 3;
  StartControllers();
  RunFor(4);
  EXPECT_FALSE(Ask());
  RunFor(1);
  ASSERT_TRUE(Ask());
  bridge->Answer("AdShown");
  bridge->Answer("AdHidden");
  RunFor(2);
  EXPECT_FALSE(Ask());
  RunFor(1);
  EXPECT_TRUE(Ask());
}

TEST_F(AdCtrlTest, AStateThatIsNoAdvertStateChangesNothing) {
  StartPastTheShield();
  ASSERT_TRUE(Ask());
  bridge->Answer("adshown");
  bridge->Answer("");
  EXPECT_FALSE(ads().isInterstitialCd);
  EXPECT_TRUE(log.Contains("unknown interstitial state 'adshown'"));
  EXPECT_TRUE(Ask());
}

TEST_F(AdCtrlTest, ASecondCloseRestartsTheCooldown) {
  StartPastTheShield();
  ASSERT_TRUE(Ask());
  bridge->Answer("AdShown");
  bridge->Answer("AdHidden");
  RunFor(20);
  bridge->Answer("AdHidden");  // the native side reports the close twice
  RunFor(15);
  EXPECT_TRUE(ads().isInterstitialCd) << "the first cooldown does not end the second one early";
  RunFor(15);
  EXPECT_TRUE(Ask());
}

TEST_F(AdCtrlTest, AnAnswerAfterTheControllerIsGoneIsIgnored) {
  StartPastTheShield();
  ASSERT_TRUE(Ask());
  auto answer = bridge->interstitialAnswer;
  Mox::Ctrls::Reset();
  answer("AdShown");
  answer("AdHidden");
  EXPECT_EQ(Mox::ScheduleManager::TimerCount(), 0) << "no cooldown for a controller that is gone";
}
