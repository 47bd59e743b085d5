// The scratch cards' effect parts: the homing icon that starts after its stagger, closes in on
// its target over its flight time, lands exactly on time and pulses the target; and the
// rolling label that reaches a new total in 0.5 s, also when a new amount comes mid-roll.
#include "engine/ui/Label.h"
#include "game/economy/FlyEffectItem.h"
#include "game/economy/ListenGold.h"
#include "game/economy/UiSpace.h"

#include "EconomyFixture.h"

#include <cmath>

using economytest::EconomyTest;

namespace {

class EffectPartsTest : public EconomyTest {
 protected:
  // The base SetUp runs first, then the UI starts, and only then is the panel fetched. Until this
  // has run panel is null, so MakeRoll and the Spot calls belong in test bodies.
  void SetUp() override {
    EconomyTest::SetUp();
    StartUi();
    panel = Panel();
  }
  // Subtracts local positions, so the result means something only when both objects share a
  // parent; the icons and targets here are all placed on the panel.
  static float Distance(engine::SceneObject* a, engine::SceneObject* b) {
    const engine::Vec2 d = UiSpace::LocalPosition(*a) - UiSpace::LocalPosition(*b);
    return d.Length();
  }
  // Puts the Label on the object before the ListenGold and steps one frame before returning, so a
  // test's first InitGold meets a component that has already been through a frame.
  ListenGold* MakeRoll() {
    engine::SceneObject* o = Spot("Gold", panel, {0, 0}, {300, 60});
    o->AddComponent<engine::Label>();
    ListenGold* roll = o->AddComponent<ListenGold>();
    Step();
    return roll;
  }
  static std::string Text(ListenGold* roll) { return roll->goldText()->GetText(); }

  engine::SceneObject* panel = nullptr;
};

}  // namespace

TEST_F(EffectPartsTest, AHomingIconWaitsItsTurnThenLandsOnTheTargetOnTime) {
  engine::SceneObject* target = Spot("Target", panel, {200, 400}, {100, 100});
  engine::SceneObject* icon = Spot("Icon", panel, {-250, -300}, {60, 60});
  auto* item = icon->AddComponent<FlyEffectItem>();
  // The icon destroys itself on landing, which leaves the raw pointer dangling. The handle tests
  // false from then on, so it is checked before the pointer is used again.
  const engine::Handle<engine::SceneObject> ref = icon->GetHandle();
  const double start = Now();
  item->Init({0, 0, 0}, target, 0.5f, 3);  // released after 0.15 s
  // From (-250, -300) to (200, 400) is 450 by 700, about 832 units. The halfway bounds below
  // therefore come to roughly 291 and 541.
  const float initial = Distance(icon, target);

  // Stops one frame short of the release at 0.15 s. isEnd is true here as well, so it reads false
  // only while the icon is flying.
  RunFor(0.14, 0.01);
  EXPECT_TRUE(item->isEnd) << "still waiting for its turn";
  EXPECT_FLOAT_EQ(Distance(icon, target), initial);
  RunFor(0.26, 0.01);  // about half of the flight
  EXPECT_FALSE(item->isEnd);
  const float half = Distance(icon, target);
  EXPECT_LT(half, initial * 0.65f);
  EXPECT_GT(half, initial * 0.35f) << "closing in at an even pace";
  // Fly on, a frame at a time, until it has landed.
  const double released = 0.15;
  float lastDistance = half;
  // The 1 s limit ends the loop if the icon never lands, so the test fails on the next check
  // instead of hanging.
  while (ref && Now() - start < 1.0) {
    // Measured before the step, because the step may destroy the icon. The value kept is from the
    // last frame that began with the icon alive.
    lastDistance = Distance(icon, target);
    Step(0.01);
  }
  EXPECT_FALSE(ref) << "landed and destroyed itself";
  EXPECT_NEAR(Now() - start, released + 0.5, 0.035) << "after its flight time";
  EXPECT_LT(lastDistance, 0.5f) << "on the target when it lands";
  Step(0.02);
  EXPECT_GT(target->Transform().scale.x, 1.0f) << "the target pulses";
  RunFor(0.2);
  EXPECT_FLOAT_EQ(target->Transform().scale.x, 1);
}

TEST_F(EffectPartsTest, AHomingIconWhoseTargetIsGoneStillEnds) {
  engine::SceneObject* target = Spot("Target", panel, {200, 400}, {100, 100});
  engine::SceneObject* icon = Spot("Icon", panel, {-250, -300}, {60, 60});
  const engine::Handle<engine::SceneObject> ref = icon->GetHandle();
  icon->AddComponent<FlyEffectItem>()->Init({0, 0, 0}, target, 0.5f, 0);
  RunFor(0.2);
  // At 0.2 s the flight of 0.5 s is still under way. The icon has to finish without a target to
  // read a position from.
  target->Destroy();
  RunFor(0.5);
  EXPECT_FALSE(ref);
}

TEST_F(EffectPartsTest, ARollReachesTheNewTotalInHalfASecond) {
  ListenGold* roll = MakeRoll();
  roll->InitGold(1000);
  EXPECT_EQ(Text(roll), "1000");
  EXPECT_TRUE(log.Contains("isGold11111111111: True"));
  roll->addGold(100);
  EXPECT_TRUE(log.Contains("金币: 100    True"));
  RunFor(0.25, 0.01);
  // Half of the 0.5 s roll gives 1000 + 100 / 2 = 1050. One 0.01 s frame moves the number by 2, so
  // the tolerance of 3 absorbs a frame either way.
  EXPECT_NEAR(roll->shown(), 1050, 3);
  EXPECT_TRUE(roll->rolling());
  RunFor(0.26, 0.01);
  EXPECT_FLOAT_EQ(roll->shown(), 1100);
  EXPECT_EQ(Text(roll), "1100");
  EXPECT_FALSE(roll->rolling());
}

TEST_F(EffectPartsTest, AnAmountAddedMidRollContinuesFromTheNumberShown) {
  ListenGold* roll = MakeRoll();
  roll->InitGold(1000);
  roll->addGold(100);
  RunFor(0.25, 0.01);
  const float shown = roll->shown();
  roll->addGold(100);
  EXPECT_FLOAT_EQ(roll->total(), 1200);
  EXPECT_FLOAT_EQ(roll->shown(), shown) << "no jump";
  RunFor(0.25, 0.01);
  // The second roll covers the whole remaining gap in a fresh 0.5 s. From about 1050 to 1200, half
  // the time gives about 1125.
  EXPECT_NEAR(roll->shown(), shown + (1200 - shown) / 2, 3);
  RunFor(0.26, 0.01);
  EXPECT_FLOAT_EQ(roll->shown(), 1200);
  EXPECT_EQ(Text(roll), "1200");
}

TEST_F(EffectPartsTest, SetGoldRestartsTheRollFromTheNumberShown) {
  ListenGold* roll = MakeRoll();
  roll->InitGold(0);
  roll->addGold(1000);
  RunFor(0.25, 0.01);
  roll->setGold();
  // This is 0.65 s after addGold, when the first roll would have ended, so still rolling proves
  // the restart.
  RunFor(0.4, 0.01);
  EXPECT_TRUE(roll->rolling()) << "a fresh half second from the restart";
  RunFor(0.11, 0.01);
  EXPECT_FLOAT_EQ(roll->shown(), 1000);
}

TEST_F(EffectPartsTest, CashRollsInTheCashFormat) {
  ListenGold* roll = MakeRoll();
  roll->InitUSD(2.5f);
  EXPECT_EQ(Text(roll), "$2.50");
  roll->addGold(1.25f);
  RunFor(0.6);
  EXPECT_EQ(Text(roll), "$3.75");
}
