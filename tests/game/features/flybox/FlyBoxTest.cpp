// The fly box: the balloon flies FlyBoxInterval seconds after the main view came up and again
// that long after each flight or reward view, only while the main view is on top; a tap opens
// the reward view with a cash amount from the table's range; the taken count and the cash
// change only when the video pays, once, however many taps or answers.
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "framework/widgets/ButtonAnimated.h"
#include "game/features/flybox/FlyBoxRewardView.h"
#include "game/features/flybox/FlyBoxUI.h"
#include "game/features/mainview/MainView.h"
#include "tests/game/features/DailyFixture.h"

#include <gtest/gtest.h>

using namespace engine::money_literals;

namespace {

class FlyBoxTest : public dailytest::DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    if (HasFatalFailure()) return;
    StartGame();  // no sign-in controller: the calendar stays shut
    main = Open<MainView>("MainView");
    ASSERT_NE(main, nullptr);
    box = main->Owner()->Find("FlyBox")->GetComponent<FlyBoxUI>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->interval, 120) << "the shipped FlyBoxInterval";
  }
  bool Flying() { return box->bubble()->ActiveSelf(); }
  // Taps the balloon and waits for the reward view.
  FlyBoxRewardView* TapBalloon() {
    Tap(main, "FlyBox/Bubble");
    RunFrames(0.5);
    Mox::BaseUI* v = Mox::UIManager::Instance().GetView("FlyBoxRewardView");
    return v ? dynamic_cast<FlyBoxRewardView*>(v) : nullptr;
  }

  MainView* main = nullptr;
  FlyBoxUI* box = nullptr;
};

TEST_F(FlyBoxTest, TheBalloonFliesAfterEachIntervalAlongItsPath) {
  EXPECT_FALSE(Flying());
  RunFor(118);
  EXPECT_FALSE(Flying());
  RunFor(3);
  ASSERT_TRUE(Flying());
  EXPECT_EQ(box->phase(), FlyBoxUI::Phase::Flying);
  const engine::Vec2 start = box->bubble()->Transform().anchoredPosition;
  RunFrames(5);
  EXPECT_NE(box->bubble()->Transform().anchoredPosition.x, start.x) << "it moves along its waypoints";
  RunFor(26);  // the flight began about 1 s before the first check: it ended 2 s ago
  EXPECT_FALSE(Flying()) << "the 30 s flight is over";
  RunFor(115);
  EXPECT_FALSE(Flying());
  RunFor(4);
  EXPECT_TRUE(Flying()) << "the next one 120 s after the last flight ended";
}

TEST_F(FlyBoxTest, TheBalloonNeverCoversAControlOfTheMainViewAndStaysOnScreen) {
  // Every tappable control of the main view outside the balloon's own object.
  std::vector<engine::SceneObject*> controls;
  std::vector<engine::Selectable*> selectables;
  std::vector<Mox::ButtonAnimated*> animated;
  main->Owner()->GetComponentsInChildren(selectables);
  main->Owner()->GetComponentsInChildren(animated);
  for (auto* c : selectables) controls.push_back(c->Owner());
  for (auto* c : animated) controls.push_back(c->Owner());
  engine::SceneObject* flyBox = main->Owner()->Find("FlyBox");
  std::erase_if(controls, [flyBox](engine::SceneObject* o) {
    for (const engine::SceneObject* p = o; p; p = p->Parent())
      if (p == flyBox) return true;
    return false;
  });
  ASSERT_GE(controls.size(), 10u) << "the columns, the card choice, Play and the entrances";

  const engine::Rect screen = main->Owner()->WorldBounds();
  RunFor(121);
  ASSERT_TRUE(Flying());
  int samples = 0;
  while (Flying()) {
    const engine::Rect bubble = box->bubble()->WorldBounds();
    EXPECT_EQ(engine::Rect::Intersect(bubble, screen).Size(), bubble.Size()) << "the whole balloon is on screen";
    for (engine::SceneObject* control : controls) {
      if (!control->ActiveInHierarchy()) continue;
      const engine::Rect over = engine::Rect::Intersect(bubble, control->WorldBounds());
      EXPECT_TRUE(over.width <= 0 || over.height <= 0)
          << "at " << samples * 0.25 << " s of the flight the balloon covers " << control->Path();
    }
    ++samples;
    RunFrames(0.25);
  }
  EXPECT_GE(samples, 100) << "the whole 30 s flight was looked at";
}

TEST_F(FlyBoxTest, TheBalloonActsOnlyWhileTheMainViewIsOnTop) {
  Mox::UIManager::Instance().Show("ShopView");
  RunFor(130);
  EXPECT_FALSE(Flying()) << "due, but the shop covers the main view";
  Mox::UIManager::Instance().Close("ShopView");
  RunFrames(0.5);
  ASSERT_TRUE(Flying());

  // A flight under another view holds still and goes on afterwards.
  RunFrames(2);
  Mox::UIManager::Instance().Show("ShopView");
  RunFrames(0.5);
  const engine::Vec2 held = box->bubble()->Transform().anchoredPosition;
  RunFrames(3);
  EXPECT_EQ(box->bubble()->Transform().anchoredPosition.x, held.x);
  Mox::UIManager::Instance().Close("ShopView");
  RunFrames(1);
  EXPECT_NE(box->bubble()->Transform().anchoredPosition.x, held.x);
}

TEST_F(FlyBoxTest, TheRewardIsTakenThroughTheVideoOnceAndCountsTheBox) {
  RunFor(121);
  ASSERT_TRUE(Flying());
  FlyBoxRewardView* view = TapBalloon();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Flying());
  EXPECT_EQ(bridge->clicks.back(), (std::pair<std::string, std::string>{"主界面", "主界面_气球"}));
  // Count 0 draws from the first record: 1.0 .. 3.0.
  EXPECT_GE(view->reward, 1_cash);
  EXPECT_LE(view->reward, 3_cash);
  engine::Label* label =
      dynamic_cast<engine::Label*>(view->Owner()->Find("Panel/LblReward")->GetComponent<engine::Label>());
  EXPECT_EQ(label->GetText().front(), '+');

  // A video that doesn't pay leaves the view open with the same amount.
  const engine::Money offered = view->reward;
  const engine::Money cash = user().cash();
  Tap(view, "Panel/BtnReceive");
  feature->AnswerVideo("AdHidden");
  EXPECT_EQ(user().flybox(), 0);
  EXPECT_EQ(user().cash(), cash);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("FlyBoxRewardView"));
  EXPECT_EQ(view->reward, offered);

  // Two taps while the video loads ask for one video; answered twice, it pays and counts once.
  RunFrames(0.6);
  Tap(view, "Panel/BtnReceive");
  RunFrames(0.6);
  view->OnClickReceive();
  ASSERT_EQ(feature->videos.size(), 1u);
  EXPECT_EQ(user().flybox(), 0) << "nothing before the video pays";
  auto first = feature->videos.front();
  feature->AnswerVideo("AdReward");
  feature->AnswerVideo("AdReward");
  first("AdReward");
  EXPECT_EQ(user().flybox(), 1);
  EXPECT_EQ(user().cash(), cash + offered) << "credited exactly, with the count, before the flight lands";
  RunFrames(2);
  EXPECT_EQ(user().cash(), cash + offered);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("FlyBoxRewardView"));

  // The next balloon comes 120 s after the reward view closed.
  RunFor(117);
  EXPECT_FALSE(Flying());
  RunFor(4);
  EXPECT_TRUE(Flying());
}

TEST_F(FlyBoxTest, ClosingWithoutTheVideoForfeitsTheRewardAndRestartsTheWait) {
  RunFor(121);
  FlyBoxRewardView* view = TapBalloon();
  ASSERT_NE(view, nullptr);
  const engine::Money cash = user().cash();
  Tap(view, "Panel/BtnClose");
  RunFrames(0.6);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("FlyBoxRewardView"));
  EXPECT_EQ(user().flybox(), 0);
  EXPECT_EQ(user().cash(), cash);
  EXPECT_EQ(box->phase(), FlyBoxUI::Phase::Waiting);
  RunFor(121);
  EXPECT_TRUE(Flying());
}

}  // namespace
