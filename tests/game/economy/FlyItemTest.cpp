// The reward flights on the real screen and tweens: a burst pays exactly once when its last
// icon lands, 0.7 + 0.05 x (count - 1) s after it starts, whatever happens to its target or
// its icons on the way; the target pulses with one sound per pulse; the cell reward icon and
// the card bursts land where they should and call back when they have played; with reduced
// motion a burst lands at once and still pays once.
#include "engine/core/Random.h"
#include "engine/tween/Motion.h"
#include "engine/ui/Image.h"
#include "game/economy/UiSpace.h"

#include "EconomyFixture.h"

#include <cmath>

using economytest::EconomyTest;

namespace {

// Each test starts bursts through Fly(), steps the clock with RunFor() and reads paid and paidAt,
// which the burst's callback writes. The icons are observed only as children of the effect layer,
// so the helpers below count, destroy and locate them there.
class FlyItemTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // A fixed seed makes whatever draws from the cosmetic stream repeat from run to run, so a
    // failure can be reproduced.
    engine::Random::Cosmetic().Seed(7);
    StartUi();
    panel = Panel();
    start = Spot("Start", panel, {-200, -300});
    end = Spot("End", panel, {250, 520}, {72, 72});
  }
  // Starts a burst and notes when (and how often) it pays.
  void Fly(int count, CurrencyType type = CurrencyType::Coin, engine::SceneObject* to = nullptr) {
    // Noted before the call because a burst with nothing to show pays inside FlyCurrency; set
    // afterwards, paidAt would be measured from the previous burst.
    startedAt = Now();
    // A null `to` falls back to `end`, so this helper can't send a burst to no widget; the test
    // for that calls FlyCurrency itself.
    fly->FlyCurrency(
        type, start, to ? to : end,
        [this] {
          // A counter rather than a flag, so that a second payment shows. Fly() doesn't reset it:
          // a test that starts another burst and checks the count again clears it first.
          ++paid;
          paidAt = Now() - startedAt;
        },
        count, 130);
  }
  // Icons on the effect layer now (objects not being destroyed).
  int Icons() const {
    // A destroyed icon can still be listed as a child for a while, so ChildCount() alone could
    // count icons that are already gone.
    int n = 0;
    for (int i = 0; i < layer->ChildCount(); ++i)
      if (!layer->Child(i)->IsDestroying()) ++n;
    return n;
  }
  void DestroyIcons(int howMany) {
    // Takes icons from the front of the list, the earliest to land, and skips those already being
    // destroyed so that howMany counts live ones only. The index walk relies on Destroy() leaving
    // the child in the list for now.
    for (int i = 0; i < layer->ChildCount() && howMany > 0; ++i)
      if (!layer->Child(i)->IsDestroying()) {
        layer->Child(i)->Destroy();
        --howMany;
      }
  }
  engine::Vec2 OnLayer(engine::SceneObject* o) const {
    // Converting both icons and targets to the effect layer's coordinates makes them comparable
    // although they have different parents.
    const engine::Vec3 p = FlyItem::GetPosition(layer, o);
    return {p.x, p.y};
  }

  engine::SceneObject* panel = nullptr;
  engine::SceneObject* start = nullptr;
  engine::SceneObject* end = nullptr;
  int paid = 0;
  // Negative means not paid yet, as a real payment time is zero or more.
  double paidAt = -1;
  double startedAt = 0;
};

// The 5 ms step sets the precision of the timing checks: a landing is seen on the first frame at
// or after its time, so up to one step late.
constexpr double kFrame = 0.005;

}  // namespace

TEST_F(FlyItemTest, ABurstPaysOnceWhenItsLastIconLands) {
  struct Case {
    int count;
    double seconds;
  };
  // The expected times follow from the count: 12 icons give 0.7 + 0.05 x 11 = 1.25 s, 8 give 0.7 +
  // 0.35 = 1.05 s, and a single icon has no stagger to add.
  for (const Case c : {Case{12, 1.25}, Case{8, 1.05}, Case{1, 0.7}, Case{3, 0.8}}) {
    paid = 0;
    Fly(c.count);
    EXPECT_FLOAT_EQ(FlyItem::BurstSeconds(c.count), static_cast<float>(c.seconds));
    EXPECT_EQ(Icons(), c.count) << "the icons appear at once";
    // Brackets the landing: for 12 icons the first run stops at 1.24 s, two frames early, and the
    // next one at 1.255 s, one frame past it.
    RunFor(c.seconds - 2 * kFrame, kFrame);
    EXPECT_EQ(paid, 0) << c.count << " icons: not before the last one lands";
    RunFor(3 * kFrame, kFrame);
    EXPECT_EQ(paid, 1) << c.count << " icons";
    EXPECT_NEAR(paidAt, c.seconds, kFrame + 1e-6) << c.count << " icons";
    // Long enough to catch a late second payment, and it empties the layer so that the next case's
    // icon count starts from zero.
    RunFor(2);
    EXPECT_EQ(paid, 1) << "exactly once";
    EXPECT_EQ(Icons(), 0) << "every icon destroyed itself";
  }
}

TEST_F(FlyItemTest, IconsScatterAroundTheStartThenLandOnTheTarget) {
  Fly(6);
  const engine::Vec2 from = OnLayer(start);
  RunFor(FlyItem::kScatterSeconds + kFrame, kFrame);
  for (int i = 0; i < layer->ChildCount(); ++i) {
    const engine::Vec2 p = OnLayer(layer->Child(i));
    // The scatter is limited on each axis separately, so it fills a square of 130 units either
    // way, not a circle. The extra half unit absorbs rounding.
    EXPECT_LE(std::fabs(p.x - from.x), 130.5f);
    EXPECT_LE(std::fabs(p.y - from.y), 130.5f + 2) << "within the scatter range (a frame of the drop begun)";
  }
  // Icon 0 lands at 0.7 s: step to a millisecond before and look where it is.
  RunFor(0.699 - Now() + startedAt, 0.001);
  // The run above subtracts the time already spent, so the burst is now 0.699 s old. Icon 0 is
  // still in flight and still the first child, with a few units left to travel, hence the
  // tolerance of 5.
  const engine::Vec2 to = OnLayer(end);
  const engine::Vec2 first = OnLayer(layer->Child(0));
  EXPECT_NEAR(first.x, to.x, 5);
  EXPECT_NEAR(first.y, to.y, 5);
}

TEST_F(FlyItemTest, TheTargetPulsesWithOneSoundPerPulse) {
  Fly(1, CurrencyType::Cash);
  // Stops 0.03 s after the only icon lands, while the pulse is still growing; the next 0.2 s let
  // it finish and return to scale 1.
  RunFor(0.7 + 0.03, kFrame);
  EXPECT_GT(end->Transform().scale.x, 1.05f) << "growing to 1.2";
  RunFor(0.2, kFrame);
  EXPECT_FLOAT_EQ(end->Transform().scale.x, 1);
  EXPECT_EQ(Plays("Audio/Sound/urgeWord"), 1) << "the cash sound, at the end of the pulse";

  Fly(12, CurrencyType::Coin);
  RunFor(2, kFrame);
  const int plays = Plays("Audio/Sound/get_coin");
  // Twelve landings 0.05 s apart span 0.55 s, and those that arrive during a running pulse start
  // no new one. The exact number depends on the pulse length, so only bounds are checked.
  EXPECT_GE(plays, 2);
  EXPECT_LT(plays, 12) << "a pulse at a time, not a sound per icon";
  EXPECT_FLOAT_EQ(end->Transform().scale.x, 1);
}

TEST_F(FlyItemTest, EachCurrencyFliesItsOwnIconAndPlaysItsOwnSound) {
  struct Case {
    CurrencyType type;
    const char* sprite;
    const char* sound;
  };
  for (const Case c : {Case{CurrencyType::Cash, "Stencils/Common/cash", "Audio/Sound/urgeWord"},
                       Case{CurrencyType::Coin, "Stencils/Common/coin", "Audio/Sound/get_coin"},
                       Case{CurrencyType::Ticket, "Stencils/Common/ticket", "Audio/Sound/get_coin"},
                       Case{CurrencyType::ScratchCard, "Stencils/Common/card", "Audio/Sound/jump_2"}}) {
    // Coin and Ticket share a sound, so a running total would already include the earlier case;
    // only the increase is compared.
    const int before = Plays(c.sound);
    Fly(1, c.type);
    ASSERT_EQ(Icons(), 1);
    EXPECT_EQ(layer->Child(layer->ChildCount() - 1)->GetComponent<engine::Image>()->sprite, c.sprite);
    RunFor(1);
    EXPECT_EQ(Plays(c.sound), before + 1) << c.sprite;
  }
}

TEST_F(FlyItemTest, ATargetDestroyedMidFlightIsStillPaidExactlyOnce) {
  Fly(12);
  // At 0.5 s no icon has landed yet, so no pulse can have begun. The two runs after the target's
  // destruction end at 1.245 s and 1.26 s, either side of the 1.25 s landing.
  RunFor(0.5, kFrame);
  end->Destroy();  // the view with the widget closes
  RunFor(0.75 - kFrame, kFrame);
  EXPECT_EQ(paid, 0);
  RunFor(3 * kFrame, kFrame);
  EXPECT_EQ(paid, 1);
  EXPECT_NEAR(paidAt, 1.25, kFrame + 1e-6) << "on time, as if the target were there";
  RunFor(2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Plays("Audio/Sound/get_coin"), 0) << "no pulse and no sound without a target";
}

TEST_F(FlyItemTest, ATargetDestroyedDuringItsPulseEndsThePulseAndStillPays) {
  Fly(4);
  RunFor(0.72, kFrame);  // icon 0 has landed, the pulse runs
  end->Destroy();
  RunFor(1);
  EXPECT_EQ(paid, 1);
  // The sound belongs to the end of a pulse, so a pulse cut short by its target's destruction
  // stays silent.
  EXPECT_EQ(Plays("Audio/Sound/get_coin"), 0);
}

TEST_F(FlyItemTest, IconsDestroyedFromOutsideStillPayExactlyOnce) {
  Fly(8);
  RunFor(0.3, kFrame);
  // The three removed are the first in line, so the last icon still lands at 0.7 + 0.05 x 7 = 1.05
  // s and the payment time doesn't move. The run below ends at 1.06 s.
  DestroyIcons(3);
  RunFor(0.76, kFrame);
  EXPECT_EQ(paid, 1) << "the five left landed; the three gone count as arrived";
  EXPECT_NEAR(paidAt, 1.05, kFrame + 1e-6);

  paid = 0;
  Fly(8);
  RunFor(0.3, kFrame);
  DestroyIcons(8);  // the whole effect layer is cleared
  Step(kFrame);
  Step(kFrame);
  EXPECT_EQ(paid, 1) << "paid as soon as no icon is left";
  // Runs well past 1.05 s, when the cleared burst would have landed, to show that its original end
  // doesn't pay again.
  RunFor(2);
  EXPECT_EQ(paid, 1);
}

TEST_F(FlyItemTest, ABurstWithNothingToShowPaysAtOnce) {
  // No frame is stepped before the check, so the payment has to happen inside the call.
  Fly(0);
  EXPECT_EQ(paid, 1) << "no icons";
  EXPECT_EQ(Icons(), 0);

  std::filesystem::remove(Dir() / "Stencils/Common/coin.json");
  // Without this a template loaded earlier could still be served after its file is gone.
  engine::Templates::ClearCache();
  paid = 0;
  Fly(12);
  EXPECT_EQ(paid, 1) << "no icon template";
  RunFor(2);
  EXPECT_EQ(paid, 1);
}

TEST_F(FlyItemTest, ABurstToNoWidgetStillPays) {
  startedAt = Now();
  fly->FlyCurrency(
      CurrencyType::Cash, start, nullptr, [this] { ++paid; }, 8, 130);
  RunFor(1.1);
  EXPECT_EQ(paid, 1);
}

TEST_F(FlyItemTest, PositionsConvertBetweenParentsOfAnyPlacementAndScale) {
  engine::SceneObject* holder = Spot("Holder", panel, {100, 50}, {300, 300});
  holder->Transform().scale = {2, 2};
  engine::SceneObject* inner = Spot("Inner", holder, {10, -20}, {40, 40});
  engine::SceneObject* other = Spot("Other", panel, {-150, 200}, {300, 300});
  // Going into a half-scale parent doubles distances: inner lies (270, -190) from this object in
  // panel units, which becomes (540, -380) in its local units.
  other->Transform().scale = {0.5f, 0.5f};
  Step();

  const engine::Vec2 world = UiSpace::WorldPivot(*inner);
  const engine::Vec2 holderWorld = UiSpace::WorldPivot(*holder);
  EXPECT_NEAR(world.x - holderWorld.x, 20, 1e-3) << "the holder's scale applies to its children";
  EXPECT_NEAR(world.y - holderWorld.y, -40, 1e-3);

  const engine::Vec3 inOther = FlyItem::GetPosition(other, inner);
  const engine::Vec2 otherWorld = UiSpace::WorldPivot(*other);
  EXPECT_NEAR(inOther.x, (world.x - otherWorld.x) / 0.5f, 1e-2);
  EXPECT_NEAR(inOther.y, (world.y - otherWorld.y) / 0.5f, 1e-2);
  EXPECT_EQ(inOther.z, 0);

  // An object put at a converted position sits on the target.
  engine::SceneObject* marker = Spot("Marker", other, {0, 0}, {10, 10});
  UiSpace::SetLocalPosition(*marker, {inOther.x, inOther.y});
  const engine::Vec2 placed = UiSpace::WorldPivot(*marker);
  EXPECT_NEAR(placed.x, world.x, 1e-2);
  EXPECT_NEAR(placed.y, world.y, 1e-2);

  // A zero scale has no inverse, so the conversion must return zero instead of dividing by it.
  other->Transform().scale = {0, 0};
  EXPECT_EQ(FlyItem::GetPosition(other, inner), (engine::Vec3{0, 0, 0})) << "a root scaled to nothing";
  EXPECT_EQ(FlyItem::GetPosition(nullptr, inner), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(FlyItem::GetPosition(other, nullptr), (engine::Vec3{0, 0, 0}));
}

TEST_F(FlyItemTest, RandomRangeStaysWithinTheRangeOnBothAxes) {
  const engine::Vec3 from{10, -20, 3};
  for (int i = 0; i < 200; ++i) {
    const engine::Vec3 p = FlyItem::RandomRange(from, 130);
    ASSERT_LE(std::fabs(p.x - from.x), 130.f);
    ASSERT_LE(std::fabs(p.y - from.y), 130.f);
    ASSERT_EQ(p.z, 3);
  }
  EXPECT_EQ(FlyItem::RandomRange(from, 0), from);
  // Reads the first number after seed 1, seeds again and scatters once in between; the same number
  // comes back only if RandomRange took nothing from the shared stream.
  engine::Random::Shared().Seed(1);
  const int a = engine::Random::Shared().Range(0, 1000000);
  engine::Random::Shared().Seed(1);
  (void)FlyItem::RandomRange(from, 130);
  EXPECT_EQ(engine::Random::Shared().Range(0, 1000000), a) << "scatter draws leave the game's stream alone";
}

TEST_F(FlyItemTest, ACellRewardIconLandsOnItsCellThenCallsBack) {
  engine::SceneObject* card = Spot("Card", panel, {0, 0}, {500, 500});
  engine::SceneObject* bar = Spot("RewardIcon", card, {-200, 260}, {60, 60});
  engine::SceneObject* cell = Spot("Cell", card, {120, -80}, {90, 90});
  int called = 0;
  engine::Vec2 landedAt;
  // A handle, because the icon destroys itself: it turns false then, where a raw pointer would
  // dangle. The callback tests it before reading the landing position.
  engine::Handle<engine::SceneObject> icon;
  fly->FlyCellReward(RandomRewardType::Star, card, bar, cell, [&] {
    ++called;
    if (icon) landedAt = UiSpace::LocalPosition(*icon);
  });
  ASSERT_EQ(card->ChildCount(), 3);
  icon = card->Child(2)->GetHandle();
  EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "Stencils/Common/star");
  EXPECT_NEAR(UiSpace::LocalPosition(*icon).x, -200, 1e-3) << "starts on the reward icon";
  EXPECT_NEAR(UiSpace::LocalPosition(*icon).y, 260, 1e-3);
  RunFor(FlyItem::kCellRewardSeconds - 2 * kFrame, kFrame);
  EXPECT_EQ(called, 0);
  RunFor(3 * kFrame, kFrame);
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(landedAt.x, 120, 1e-3) << "lands on the cell";
  EXPECT_NEAR(landedAt.y, -80, 1e-3);
  Step();
  EXPECT_FALSE(icon) << "the icon destroyed itself";
  EXPECT_EQ(card->ChildCount(), 2);
}

TEST_F(FlyItemTest, ACellRewardWhoseCardClosesCallsNothing) {
  engine::SceneObject* card = Spot("Card", panel, {0, 0}, {500, 500});
  engine::SceneObject* cell = Spot("Cell", card, {120, -80}, {90, 90});
  int called = 0;
  // The icon is a child of the card, so it goes with the card. Unlike a currency burst, whose
  // payment survives its target, this callback must then stay silent.
  fly->FlyCellReward(RandomRewardType::Cash, card, start, cell, [&] { ++called; });
  RunFor(0.2);
  card->Destroy();  // the level view closes
  RunFor(1);
  EXPECT_EQ(called, 0) << "a visual step of a view that is gone";
}

TEST_F(FlyItemTest, CardBurstsPlayAtTheirCellAndCallBackWhenDone) {
  struct Case {
    const char* what;
    std::function<void(engine::SceneObject*, engine::SceneObject*, engine::Vec3, FlyItem::Callback)> play;
    double seconds;
  };
  engine::SceneObject* card = Spot("Card", panel, {0, 0}, {500, 500});
  engine::SceneObject* cell = Spot("Cell", card, {-90, 180}, {90, 90});
  const Case cases[] = {
      {"boom", [this](auto* p, auto* e, auto s, auto cb) { fly->PlayBoom(p, e, s, std::move(cb)); }, 0.5},
      {"startEffect", [this](auto* p, auto* e, auto s, auto cb) { fly->PlayStar(p, e, s, std::move(cb)); }, 0.4},
      {"random", [this](auto* p, auto* e, auto s, auto cb) { fly->PlayRandomEffect(p, e, s, std::move(cb)); }, 1.0},
  };
  for (const Case& c : cases) {
    int called = 0;
    const double at = Now();
    double calledAt = -1;
    c.play(card, cell, {1.2f, 1.2f, 0}, [&] {
      ++called;
      calledAt = Now() - at;
    });
    // The effect is looked up by name under the card, so each case's label must equal the name of
    // the object its method creates.
    engine::SceneObject* effect = card->Find(c.what);
    ASSERT_NE(effect, nullptr) << c.what;
    EXPECT_NEAR(UiSpace::LocalPosition(*effect).x, -90, 1e-3) << c.what;
    EXPECT_NEAR(UiSpace::LocalPosition(*effect).y, 180, 1e-3) << c.what;
    EXPECT_FLOAT_EQ(effect->Transform().scale.x, 1.2f) << c.what;
    RunFor(c.seconds - 0.05, kFrame);
    EXPECT_EQ(called, 0) << c.what;
    RunFor(0.1, kFrame);
    EXPECT_EQ(called, 1) << c.what;
    EXPECT_GE(calledAt, c.seconds - 1e-6) << c.what;
    EXPECT_EQ(card->Find(c.what), nullptr) << c.what << " destroyed itself";
  }
}

TEST_F(FlyItemTest, ABoomWhoseCardClosesStillCallsBack) {
  engine::SceneObject* card = Spot("Card", panel, {0, 0}, {500, 500});
  engine::SceneObject* cell = Spot("Cell", card, {-90, 180}, {90, 90});
  int called = 0;
  fly->PlayBoom(card, cell, {1, 1, 1}, [&] { ++called; });
  // Closes the card 0.1 s into a 0.5 s effect, so the callback can't come from normal completion.
  RunFor(0.1);
  card->Destroy();
  RunFor(1);
  EXPECT_EQ(called, 1) << "the cell's reward is still collected";
}

TEST_F(FlyItemTest, WithReducedMotionRewardsLandAtOnceAndPayOnce) {
  // Reduced motion is a global setting; restoring it in a destructor keeps it from leaking into
  // later tests however this one ends.
  struct ReducedMotion {
    ReducedMotion() { engine::Motion::SetReduced(true); }
    ~ReducedMotion() { engine::Motion::SetReduced(false); }
  } reduced;
  Fly(12);
  RunFor(2 * kFrame, kFrame);
  EXPECT_EQ(paid, 1) << "the burst lands in its first frames, not after 1.25 s";
  EXPECT_EQ(Icons(), 0) << "no icon is left flying";
  EXPECT_EQ(end->Transform().scale, (engine::Vec2{1, 1})) << "the target does not pulse";

  int cellLanded = 0;
  fly->FlyCellReward(RandomRewardType::Coin, layer, start, end, [&] { ++cellLanded; });
  RunFor(2 * kFrame, kFrame);
  EXPECT_EQ(cellLanded, 1);
  // Runs past the 1.25 s of a normal burst, so a payment left scheduled at the usual time would be
  // counted.
  RunFor(2, kFrame);
  EXPECT_EQ(paid, 1) << "paid once";
  EXPECT_EQ(cellLanded, 1);
}
