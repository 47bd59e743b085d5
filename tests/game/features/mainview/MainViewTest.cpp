// The main view as a player uses it: the card-count choice with its animations, paying and
// starting a level (and refusing to when the tickets are short), the side buttons, the views
// that are not part of this build, and the cash-out through the SDK facade.
#include "engine/anim/Armature.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "framework/localisation/LanguageManager.h"
#include "game/features/mainview/MainView.h"
#include "game/features/settings/SettingView.h"
#include "tests/game/features/FeatureFixture.h"

namespace {

// Each test starts from a running game with the main view open and given 0.2 s to settle. Tests
// drive the view with Tap on a child path or by calling its handlers directly, then read the
// result back from the labels, the armature and what the fixture's bridge, feature, host and log
// recorded.
class MainViewTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    // A failed ASSERT in a called function only returns from that function, so SetUp has to look
    // for it itself after each such call. Without the check it would go on with a game that never
    // started.
    if (HasFatalFailure()) return;
    // Set before StartGame, so whatever reads this remote value during the start already finds 0.
    bridge->remote[AdCtrl::kShieldTimeKey] = 0;
    StartGame();
    if (HasFatalFailure()) return;
    main = Open<MainView>("MainView");
    ASSERT_NE(main, nullptr);
    RunFrames(0.2);
  }
  engine::Armature* Cards() { return main->Owner()->Find("Play/Cards")->GetComponent<engine::Armature>(); }
  engine::Label* ToggleText(int i) {
    return main->Owner()->Find(fmt::format("Play/Choice/Toggle{}/Text", i))->GetComponent<engine::Label>();
  }
  std::string Cost() {
    return main->Owner()->Find("Play/BtnPlay/Cost/LblCost")->GetComponent<engine::Label>()->GetText();
  }
  Mox::ButtonAnimated* PlayButton() { return main->Owner()->Find("Play/BtnPlay")->GetComponent<Mox::ButtonAnimated>(); }
  // True as soon as one recorded click has this title on the main view's page. Repeated clicks are
  // not told apart, so tests that need a count must look elsewhere.
  bool Clicked(const char* title) const {
    for (const auto& c : bridge->clicks)
      if (c.first == MainView::kPage && c.second == title) return true;
    return false;
  }

  MainView* main = nullptr;
};

TEST_F(MainViewTest, OpensOnTwoCardsWithTheirCostAndIdleCards) {
  // CardByTow is the two-card mode. The toggles' indices 0, 1 and 2 stand for 1, 2 and 4 cards, so
  // the start choice is index 1 with cost 2 and the animation 2_idle.
  EXPECT_EQ(main->mode(), LevelMode::CardByTow);
  EXPECT_EQ(Cost(), "2");
  EXPECT_EQ(ToggleText(0)->GetText(), "Cards ×1");
  EXPECT_EQ(ToggleText(1)->GetText(), "Cards ×2");
  EXPECT_EQ(ToggleText(2)->GetText(), "Cards ×4");
  EXPECT_EQ(Cards()->LastAnimationName(), "2_idle");
  EXPECT_TRUE(Cards()->IsPlaying());
  // Only the chosen toggle's text carries its outline.
  for (int i = 0; i < 3; ++i)
    for (auto* o : ToggleText(i)->Owner()->GetComponents<engine::Outline>()) EXPECT_EQ(o->Enabled(), i == 1) << i;
  EXPECT_EQ(std::count(feature->pages.begin(), feature->pages.end(), MainView::kPage), 1);
}

TEST_F(MainViewTest, TheChoiceFollowsAChangeOfLanguage) {
  // A choice other than the one at opening, so that a language change which fell back to the
  // default would show in the outlines.
  Tap(main, "Play/Choice/Toggle2");
  Mox::LanguageManager::Instance().ChangeLanguage("Portuguese");
  EXPECT_EQ(ToggleText(0)->GetText(), "Cartelas ×1");
  EXPECT_EQ(ToggleText(2)->GetText(), "Cartelas ×4");
  // The choice itself stays as it was.
  for (auto* o : ToggleText(2)->Owner()->GetComponents<engine::Outline>()) EXPECT_TRUE(o->Enabled());
  Mox::LanguageManager::Instance().ChangeLanguage("English");
  EXPECT_EQ(ToggleText(1)->GetText(), "Cards ×2");
}

TEST_F(MainViewTest, ChangingTheCountPlaysItsTransitionThenTheNewIdle) {
  // Taken before the tap, so that clicks already played do not enter the comparison.
  const int clicks = Plays(MainView::kClickSound);
  Tap(main, "Play/Choice/Toggle2");
  EXPECT_EQ(main->mode(), LevelMode::CardByFour);
  EXPECT_EQ(Cost(), "4");
  // The transition's name joins the old and the new count: from 2 to 4 gives 2to4.
  EXPECT_EQ(Cards()->LastAnimationName(), "2to4");
  EXPECT_TRUE(main->HasAnimationListener());
  EXPECT_EQ(Plays(MainView::kClickSound), clicks + 1);
  for (auto* o : ToggleText(2)->Owner()->GetComponents<engine::Outline>()) EXPECT_TRUE(o->Enabled());
  for (auto* o : ToggleText(1)->Owner()->GetComponents<engine::Outline>()) EXPECT_FALSE(o->Enabled());

  // The toggle already chosen: no sound, the transition goes on.
  Tap(main, "Play/Choice/Toggle2");
  EXPECT_EQ(Plays(MainView::kClickSound), clicks + 1);
  EXPECT_EQ(Cards()->LastAnimationName(), "2to4");

  // Enough time for the transition to end. Its completion puts on the idle of the chosen count and
  // takes the listener off both the view and the armature.
  RunFrames(0.6);
  EXPECT_EQ(Cards()->LastAnimationName(), "4_idle");
  EXPECT_FALSE(main->HasAnimationListener());
  EXPECT_FALSE(Cards()->HasEventListener(engine::Armature::kComplete));
}

TEST_F(MainViewTest, QuickChangesLeaveOneListenerAndTheLastChoicesIdle) {
  // The handler is called directly, so that the changes can follow each other faster than taps
  // would allow.
  main->OnChangeCheck(0);  // 2 -> 1
  Step();
  main->OnChangeCheck(2);  // 1 -> 4 before the first transition ended
  EXPECT_EQ(Cards()->LastAnimationName(), "1to4");
  RunFrames(0.1);
  main->OnChangeCheck(1);  // 4 -> 2
  main->OnChangeCheck(2);  // 2 -> 4
  // Only the last transition may decide the idle. A listener left over from one of the three
  // earlier changes could still put on the idle of a count no longer chosen.
  RunFrames(1);
  EXPECT_EQ(Cards()->LastAnimationName(), "4_idle");
  EXPECT_FALSE(Cards()->HasEventListener(engine::Armature::kComplete));
  EXPECT_EQ(Cost(), "4");
}

TEST_F(MainViewTest, ShortOfTicketsPlayOpensTheShopAndChangesNothingElse) {
  // One ticket short of the two-card cost of 2.
  user().SetTicket(1);
  const int starts = level().startTimes();
  Tap(main, "Play/BtnPlay");
  RunFrames(0.5);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("ShopView"));
  EXPECT_EQ(user().ticket(), 1);
  EXPECT_EQ(level().startTimes(), starts);
  EXPECT_EQ(feature->Events("level"), 0);
  EXPECT_TRUE(host.shown.empty());
  // The press is traced even though the level does not start.
  EXPECT_TRUE(Clicked("主界面_PLAY"));
}

TEST_F(MainViewTest, PlayPaysTheCostThenStartsTheLevelAfterTheDeduct) {
  // Exactly the cost, the smallest amount that may start a level: 2 - 2 leaves 0.
  user().SetTicket(2);
  // Differs from the start count of 1, so swapped numbers in the event would be noticed.
  level().SetFinishTimes(3);
  Tap(main, "Play/BtnPlay");
  EXPECT_EQ(user().ticket(), 0) << "exactly the cost: the count becomes 0";
  EXPECT_EQ(level().startTimes(), 1);
  ASSERT_EQ(feature->Events("level"), 1);
  EXPECT_EQ(feature->events.back().second,
            (nlohmann::ordered_json{{"LevelStart_number", 1}, {"LevelComplete_number", 3}}));
  EXPECT_TRUE(main->IsStarting());
  EXPECT_FALSE(PlayButton()->interactable);
  EXPECT_TRUE(host.shown.empty()) << "the level waits for the ticket widget's animation";

  // A second press during the deduct animation has no effect.
  user().SetTicket(10);
  // Called directly because the button is not interactable now. With ten tickets in hand, a second
  // payment would show as 8.
  main->OnClickPlayaGame();
  EXPECT_EQ(user().ticket(), 10);
  EXPECT_EQ(feature->Events("level"), 1);

  // Past the end of the deduct animation, after which the button works again and the level is
  // shown.
  RunFrames(0.6);
  EXPECT_FALSE(main->IsStarting());
  EXPECT_TRUE(PlayButton()->interactable);
  EXPECT_EQ(Mox::Ctrls::Get<LevelCtrl>()->model().levelMode, LevelMode::CardByTow);
  // Exactly one, in spite of the second press.
  EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), "LevelView"), 1);
}

TEST_F(MainViewTest, ButtonsOfViewsNotInThisBuildReportThemAndChangeNothing) {
  struct Case {
    const char* path;
    const char* view;
  };
  const Case cases[] = {{"Left/BtnSignin", "SigninView"}, {"Left/BtnTask", "TaskView"}};
  user().SetTicket(7);
  for (const Case& c : cases) {
    // Emptied for each button, so that a line logged for the one before cannot satisfy this check.
    log.Clear();
    Tap(main, c.path);
    RunFrames(0.6);  // past the button's own block
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.view)) << c.path;
    EXPECT_FALSE(Mox::UIManager::Instance().IsOpen(c.view)) << c.path;
    EXPECT_EQ(Mox::UIManager::Instance().GetView(c.view), nullptr) << c.path;
  }
  EXPECT_EQ(user().ticket(), 7);
  EXPECT_TRUE(main->phase() == Mox::BaseUI::Phase::Opened);
  EXPECT_TRUE(Clicked("主界面_任务"));
}

TEST_F(MainViewTest, SettingsOpenWithTheirInterstitialAndShopAndCashAreTraced) {
  Tap(main, "Right/BtnSetting");
  RunFrames(0.5);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("SettingView"));
  // Comparing the whole list also shows that no other interstitial was asked for.
  EXPECT_EQ(bridge->interstitialScenes, std::vector<std::string>{MainView::kSettingInterstitial});
  EXPECT_TRUE(Clicked("主界面_设置"));
  // Settings have to be gone before the next tap, which is meant for the main view beneath.
  Mox::UIManager::Instance().Close("SettingView");
  RunFrames(0.5);

  Tap(main, "Left/BtnShop");
  RunFrames(0.5);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("ShopView"));
  EXPECT_TRUE(Clicked("主界面_商店"));

  main->OnClickCash();
  EXPECT_TRUE(Clicked("主界面_现金"));
}

TEST_F(MainViewTest, CashOutGoesThroughTheFacadeWhichKeepsItFromOrganicUsers) {
  // The same handler runs twice and only this flag differs, so the flag alone decides whether the
  // log mentions the withdrawal. The click is traced before the facade's answer matters.
  bridge->organic = true;
  log.Clear();
  main->OnClickCashOut();
  EXPECT_TRUE(Clicked("主界面_提现"));
  EXPECT_FALSE(log.Contains("Withdraw")) << "an organic user's tap never reaches the SDK's views";

  bridge->organic = false;
  log.Clear();
  main->OnClickCashOut();
  EXPECT_TRUE(log.Contains("Withdraw")) << "otherwise the SDK's view manager is asked for the cash-out";
}

}  // namespace
