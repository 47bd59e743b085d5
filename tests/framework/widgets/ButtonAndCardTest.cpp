// The press-and-delay button, the two-faced card flip and the blinker, on a stepped clock.
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "framework/widgets/ButtonAnimated.h"
#include "framework/widgets/CardTurnOverComponent.h"
#include "framework/widgets/TurnShow.h"

#include <gtest/gtest.h>

using namespace engine;
using Mox::ButtonAnimated;
using Mox::CardState;
using Mox::CardTurnOverComponent;

namespace {

// Runs each widget frame by frame and reads its state after a chosen amount of game time; time
// moves only when a test steps the application. A test builds its scene objects, sets the
// component's fields, takes a first frame so that the component has started, and then acts and
// steps again. Clicks and finished flips are counted through callbacks that hold a reference to a
// local counter, so the counter has to outlive the steps that can fire them.
class WidgetTest : public ::testing::Test {
 protected:
  ButtonAnimated* MakeButton(int& clicks) {
    SceneObject* o = SceneObject::Create("Button");
    auto* b = o->AddComponent<ButtonAnimated>();
    b->clickSound.clear();
    b->Listen(b->onClick, [&clicks] { ++clicks; });
    app.Step(1.0 / 60);  // started
    return b;
  }
  void Run(double seconds, double frame = 0.05) {
    // The 1e-9 keeps rounding in the summed t from adding a frame: ten additions of 0.1 give
    // slightly less than 1. Only whole frames are stepped, so a length that is no multiple of the
    // frame overshoots.
    for (double t = 0; t < seconds - 1e-9; t += frame) app.Step(frame);
  }
  Application app{std::make_unique<SteppedClockSource>()};
};

}  // namespace

TEST_F(WidgetTest, ButtonClicksAfterATenthAndDropsTapsForHalfASecond) {
  int clicks = 0;
  ButtonAnimated* b = MakeButton(clicks);
  EXPECT_TRUE(b->Tap());
  EXPECT_TRUE(b->blockInput());
  Run(0.05);
  EXPECT_EQ(clicks, 0) << "the click comes 0.1 s after the tap";
  // Ends at 0.15 s rather than exactly at 0.1 s, so the check doesn't depend on which frame a
  // click due on the boundary falls in.
  Run(0.1);
  EXPECT_EQ(clicks, 1);
  Run(0.15);  // 0.3 s after the first tap
  EXPECT_FALSE(b->Tap());
  // The refused tap at 0.3 s must not restart the block; half a second counted from there would
  // last until 0.8 s and fail the next check.
  Run(0.3);  // 0.6 s
  EXPECT_FALSE(b->blockInput());
  EXPECT_TRUE(b->Tap());
  Run(0.2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ButtonIgnoresTapsWhenNotInteractable) {
  int clicks = 0;
  ButtonAnimated* b = MakeButton(clicks);
  b->interactable = false;
  EXPECT_FALSE(b->Tap());
  // Three times the click delay, so a click that was merely late would show here too.
  Run(0.3);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->blockInput());
}

TEST_F(WidgetTest, ButtonBlockEndsEvenWhenHiddenDuringIt) {
  int clicks = 0;
  ButtonAnimated* b = MakeButton(clicks);
  ASSERT_TRUE(b->Tap());
  b->Owner()->SetActive(false);  // a view hides the button at once
  Run(0.6);
  b->Owner()->SetActive(true);
  // Gives the button one active frame after its 0.6 s hidden, before the block is checked.
  app.Step(0.05);
  EXPECT_FALSE(b->blockInput());
  EXPECT_TRUE(b->Tap());
  Run(0.2);
  EXPECT_EQ(clicks, 1) << "the hidden button's pending click was dropped, the new one lands";
}

TEST_F(WidgetTest, ButtonSetsItsPressTrigger) {
  int clicks = 0;
  // Built by hand because MakeButton already takes the first frame, and here the animator is set
  // up before it.
  SceneObject* o = SceneObject::Create("Button");
  auto* animator = o->AddComponent<Animator>();
  animator->AddState("Normal", 0.1, true);
  animator->AddState("Pressed", 0.1);
  animator->AddTransition("Pressed", "Pressed");
  animator->SetDefaultState("Normal");
  auto* b = o->AddComponent<ButtonAnimated>();
  b->clickSound.clear();
  b->Listen(b->onClick, [&clicks] { ++clicks; });
  app.Step(1.0 / 60);
  ASSERT_TRUE(b->Tap());
  // 0.02 s is well short of the 0.1 s click delay, so the press has to show without waiting for
  // the click.
  app.Step(0.02);
  EXPECT_EQ(animator->CurrentState(), "Pressed");
}

TEST_F(WidgetTest, CardFlipsToTheBackInTwoHalfTurns) {
  SceneObject* card = SceneObject::Create("Card");
  SceneObject* front = SceneObject::Create("Front", card);
  SceneObject* back = SceneObject::Create("Back", card);
  auto* c = card->AddComponent<CardTurnOverComponent>();
  c->mFront = front->GetHandle();
  c->mBack = back->GetHandle();
  app.Step(0.02);
  EXPECT_TRUE(front->ActiveSelf());
  EXPECT_FALSE(back->ActiveSelf());
  // The hidden face waits edge-on at 90°, from where it can turn into view.
  EXPECT_NEAR(CardTurnOverComponent::FaceAngle(back), 90, 0.1);

  int done = 0;
  c->StartBack([&done] { ++done; });
  EXPECT_TRUE(c->isActive());
  Run(0.15, 0.01);
  // 45° after 0.15 s fits a quarter turn in 0.3 s; the 3° allowed is one 0.01 s frame at that
  // rate.
  EXPECT_NEAR(CardTurnOverComponent::FaceAngle(front), 45, 3);
  int ignored = 0;
  c->StartBack([&ignored] { ++ignored; });
  // One request repeats the running direction and one reverses it; both must be dropped.
  c->StartFront([&ignored] { ++ignored; });
  Run(0.2, 0.01);  // past the half turn
  EXPECT_FALSE(front->ActiveSelf());
  EXPECT_TRUE(back->ActiveSelf());
  EXPECT_EQ(c->state(), CardState::Front) << "the state changes when the flip ends";
  // Brings the total to 0.65 s, past the two 0.3 s halves of the flip.
  Run(0.3, 0.01);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ignored, 0) << "requests during a flip are dropped with their callbacks";
  EXPECT_FALSE(c->isActive());
  EXPECT_EQ(c->state(), CardState::Back);
  EXPECT_NEAR(CardTurnOverComponent::FaceAngle(back), 0, 0.1);

  c->StartFront([&done] { ++done; });
  Run(0.7, 0.01);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(c->state(), CardState::Front);
  EXPECT_TRUE(front->ActiveSelf());
  EXPECT_FALSE(back->ActiveSelf());
}

TEST_F(WidgetTest, CardStartingOnItsBackShowsTheBack) {
  SceneObject* card = SceneObject::Create("Card");
  SceneObject* front = SceneObject::Create("Front", card);
  SceneObject* back = SceneObject::Create("Back", card);
  auto* c = card->AddComponent<CardTurnOverComponent>();
  c->mFront = front->GetHandle();
  c->mBack = back->GetHandle();
  // Set before the first frame, so the card takes up this side without a flip.
  c->setState(CardState::Back);
  app.Step(0.02);
  EXPECT_FALSE(front->ActiveSelf());
  EXPECT_TRUE(back->ActiveSelf());
  EXPECT_NEAR(CardTurnOverComponent::FaceAngle(front), 90, 0.1);
}

TEST_F(WidgetTest, TurnShowAlternatesFromTheFirstFrame) {
  SceneObject* root = SceneObject::Create("Blink");
  SceneObject* one = SceneObject::Create("One", root);
  SceneObject* tow = SceneObject::Create("Tow", root);
  // Keeps the blinker inactive while its targets are assigned; switching the root on later starts
  // it with both in place.
  root->SetActive(false);
  auto* blink = root->AddComponent<Mox::TurnShow>();
  blink->targetOne = one->GetHandle();
  blink->targetTow = tow->GetHandle();
  root->SetActive(true);
  // No frame has been stepped since the activation, so switching on must itself choose the first
  // target.
  EXPECT_TRUE(one->ActiveSelf());
  EXPECT_FALSE(tow->ActiveSelf());
  app.Step(0.1);
  EXPECT_FALSE(one->ActiveSelf());
  EXPECT_TRUE(tow->ActiveSelf());
  Run(0.5, 0.1);
  EXPECT_TRUE(one->ActiveSelf());
  Run(0.5, 0.1);
  EXPECT_FALSE(one->ActiveSelf());
}
