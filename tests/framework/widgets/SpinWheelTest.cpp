// Prize wheel geometry and timing: segment angles, where a spin stops for 8 and 7 segments,
// how many turns it makes at which speed, the pointer's swing, manual stops and refusals.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/widgets/SpinWheelComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using Mox::SpinMode;
using Mox::SpinWheelComponent;

namespace {

// Spins a prize wheel in a stepped scene and compares its angles, speeds and durations with values
// worked out from the settings. MakeWheel builds the turntable, a test changes settings before
// calling Spine, and SpinToEnd steps frames until the wheel reports completion. The wheel turns
// towards negative angles while its segments are laid out at positive ones, so a stop angle is the
// negated angle of the chosen segment. A spin has a full-speed phase and a final slowing phase,
// and the tests look at both through the wheel's own fields.
constexpr double kFrame = 1.0 / 60;

class SpinWheelTest : public ::testing::Test {
 protected:
  // The segments are created without a parent, and AddItem has to put them under the container.
  // Tests that loop over cases get a new turntable from each call, and the earlier ones stay in
  // the scene.
  SpinWheelComponent* MakeWheel(int segments) {
    SceneObject* root = SceneObject::Create("Turntable");
    SceneObject* w = SceneObject::Create("Wheel", root);
    SceneObject* c = SceneObject::Create("Items", w);
    SceneObject* h = SceneObject::Create("Pointer", root);
    auto* wheel = root->AddComponent<SpinWheelComponent>();
    wheel->wheel = w->GetHandle();
    wheel->container = c->GetHandle();
    wheel->handle = h->GetHandle();
    for (int i = 0; i < segments; ++i) wheel->AddItem(SceneObject::Create("Segment" + std::to_string(i)));
    return wheel;
  }
  // Steps frames until the wheel fires `completed`; returns the game time it took.
  double SpinToEnd(SpinWheelComponent* wheel, int& completions, double limit = 60) {
    // The counter must be 0 on entry, or the loop ends before its first frame. The listener stays
    // attached after the return, so later completions still count. Reaching the limit also
    // returns, so callers check the counter as well as the time.
    wheel->Listen(wheel->completed, [&completions] { ++completions; });
    double t = 0;
    while (completions == 0 && t < limit) {
      app.Step(kFrame);
      t += kFrame;
    }
    return t;
  }
  Application app{std::make_unique<SteppedClockSource>()};
};

}  // namespace

TEST_F(SpinWheelTest, SegmentsAreTurnedToTheMiddleOfTheirWholeDegreeSlices) {
  struct Case {
    int segments;
    float degree;
  };
  // Seven slices of 51° cover 357°, so 3° stay free after the last one, whose middle is at 6 × 51
  // + 25.5 = 331.5°.
  for (Case c : {Case{8, 45}, Case{7, 51}, Case{3, 120}}) {
    SpinWheelComponent* wheel = MakeWheel(c.segments);
    EXPECT_EQ(wheel->itemDegree(), c.degree) << c.segments;
    for (int i = 0; i < c.segments; ++i) {
      SceneObject* item = wheel->items()[static_cast<size_t>(i)].Get();
      EXPECT_EQ(item->Parent(), wheel->container.Get());
      EXPECT_FLOAT_EQ(item->Transform().rotation, c.degree * static_cast<float>(i) + c.degree / 2);
    }
  }
}

TEST_F(SpinWheelTest, AutoStopLandsOnTheChosenSegmentAfterTheRightTurns) {
  struct Case {
    int segments;
    int index;
    float finalAngle;
  };
  // 7 segments are 51° each (the fraction of 360/7 is dropped), so the stop angles follow.
  for (Case c : {Case{8, 2, -(2 * 45.0f + 22.5f)}, Case{8, 0, -22.5f}, Case{8, 7, -(7 * 45.0f + 22.5f)},
                 Case{7, 3, -(3 * 51.0f + 25.5f)}, Case{7, 6, -(6 * 51.0f + 25.5f)}}) {
    SCOPED_TRACE(::testing::Message() << c.segments << " segments, index " << c.index);
    SpinWheelComponent* wheel = MakeWheel(c.segments);
    wheel->Spine(c.index);
    EXPECT_TRUE(wheel->IsWheelSpinning());
    // The target is fixed by Spine itself, before any frame. For index 2 of 8 the segment stands
    // at 112.5°, so turning the wheel to −112.5° brings it to 0°.
    EXPECT_FLOAT_EQ(wheel->finalRotation, c.finalAngle);
    int done = 0;
    const double took = SpinToEnd(wheel, done);
    ASSERT_EQ(done, 1);
    EXPECT_FALSE(wheel->IsWheelSpinning());
    EXPECT_EQ(wheel->mSpinCount, wheel->spinRounds);
    // It stops on the first frame past the target: within one frame's travel at the slowest speed.
    EXPECT_LE(wheel->rotationSpin, c.finalAngle);
    // With a slowest speed of 40°/s this allows 40 / 60 × 1.5 = 1°. The stop angle lies within a
    // single turn although the wheel has travelled several, so whole turns have been taken off by
    // then.
    EXPECT_GT(wheel->rotationSpin, c.finalAngle - wheel->minSpinSpeed * kFrame * 1.5f);
    EXPECT_FLOAT_EQ(wheel->wheel.Get()->Transform().rotation, wheel->rotationSpin);
    // 5 turns at 400°/s take 4.5 s; over the final 720° + |final| the speed falls linearly
    // with distance from 400 to 40°/s, which takes D / (400 − 40) × ln(400 / 40) seconds.
    const double fullSpeed = 5 * 360.0 / 400;
    // The final angle is negative, so subtracting it lengthens the way. Index 2 of 8 gives 832.5 /
    // 360 × ln 10 ≈ 5.32 s, about 9.82 s with the full-speed part.
    const double slowing = (720 - c.finalAngle) / (400.0 - 40) * std::log(400.0 / 40);
    EXPECT_NEAR(took, fullSpeed + slowing, 0.1);
    // The listener is still attached, so one more frame would reveal a repeated event.
    app.Step(kFrame);
    EXPECT_EQ(done, 1) << "completed fires once";
  }
}

TEST_F(SpinWheelTest, FullSpeedPhaseCountsTurnsThenTheFinalPhaseSlowsDown) {
  SpinWheelComponent* wheel = MakeWheel(8);
  wheel->Spine(2);
  app.Step(0.5);  // one frame of half a second at 400°/s
  EXPECT_TRUE(wheel->isSpinning);
  EXPECT_NEAR(wheel->rotationSpin, -200, 0.01);
  EXPECT_EQ(wheel->mSpinCount, 0);
  // Nine frames of 200° make 1800°, exactly five turns, and the change of phase must come in the
  // frame that completes the fifth.
  for (int i = 0; i < 8; ++i) app.Step(0.5);  // 4.5 s in all: the fifth turn ends
  EXPECT_FALSE(wheel->isSpinning);
  EXPECT_TRUE(wheel->isSpinningFianl);
  EXPECT_EQ(wheel->mSpinCount, 5);
  app.Step(kFrame);
  // The speed must be worked out before the frame's own move: 400 / 60 ≈ 6.7° of the 832.5° to go
  // would already take off about 2.9°/s, more than the 1 allowed.
  EXPECT_NEAR(wheel->mFinalSpinSpeed, 400, 1) << "the final phase starts at full speed";
  float last = wheel->mFinalSpinSpeed;
  while (wheel->isSpinningFianl) {
    app.Step(kFrame);
    EXPECT_LE(wheel->mFinalSpinSpeed, last + 1e-3f) << "the speed only falls";
    last = wheel->mFinalSpinSpeed;
  }
  EXPECT_NEAR(last, 40, 5) << "and arrives near the slowest speed";
}

TEST_F(SpinWheelTest, PointerSwingsOutAndBackWithinEachSegment) {
  SpinWheelComponent* wheel = MakeWheel(8);  // 45° segments: out over 11.25°, back by 22.5°
  struct Case {
    float wheelAngle, pointer;
  };
  // The pointer is out at 45° after a quarter of the segment, back at 0° by the middle, and rests
  // through the second half, as at −30°. The last case repeats the peak one segment further on.
  for (Case c : {Case{0, 0}, Case{-5.625f, 22.5f}, Case{-11.25f, 45}, Case{-16.875f, 22.5f}, Case{-22.5f, 0},
                 Case{-30, 0}, Case{-45 - 11.25f, 45}})
    EXPECT_NEAR(wheel->HandleAngleFor(c.wheelAngle), c.pointer, 1e-3) << c.wheelAngle;
  wheel->reverseHandleRotation = true;
  EXPECT_NEAR(wheel->HandleAngleFor(-11.25f), -45, 1e-3);
}

TEST_F(SpinWheelTest, ManualStopSpinsUntilAskedThenSlowsDownToTheSegment) {
  SpinWheelComponent* wheel = MakeWheel(8);
  wheel->mode = SpinMode::ManualStop;
  wheel->Spine(4);
  for (int i = 0; i < 20; ++i) app.Step(0.5);
  EXPECT_TRUE(wheel->isSpinning) << "no stop asked for yet";
  // 20 frames of 0.5 s at 400°/s make about 4000°, none of it taken off while the wheel waits for
  // a stop.
  EXPECT_LT(wheel->rotationSpin, -3000) << "the angle keeps falling without counting turns";
  wheel->StopSpine();
  int done = 0;
  SpinToEnd(wheel, done);
  ASSERT_EQ(done, 1);
  EXPECT_LE(wheel->rotationSpin, -(4 * 45 + 22.5f));
  // The stop is again near −202.5°, so the thousands of degrees gathered while waiting no longer
  // count in the angle.
  EXPECT_GT(wheel->rotationSpin, -(4 * 45 + 22.5f) - 2);
}

TEST_F(SpinWheelTest, RefusalsAreLoggedInOrderAndLeaveTheWheelStill) {
  struct Case {
    int segments, rounds;
    float speed, minSpeed;
    const char* line;
  };
  // The second case breaks the item, round and speed rules together and still expects the item
  // message, so that check has to come first.
  for (Case c : {Case{2, 7, 400, 40, "Minimum Items Count Is 3."}, Case{2, 2, 0, 0, "Minimum Items Count Is 3."},
                 Case{8, 2, 400, 40, "Minimum Spin Count Is 3."}, Case{8, 7, 0, 40, "Negative speed or 0 value"},
                 Case{8, 7, 400, -1, "Negative speed or 0 value will not work."}}) {
    SpinWheelComponent* wheel = MakeWheel(c.segments);
    wheel->spinRounds = c.rounds;
    wheel->spinSpeed = c.speed;
    wheel->minSpinSpeed = c.minSpeed;
    // Capturing starts after the wheel is built and set, so the single record counted below comes
    // from Spine.
    LogCapture log;
    wheel->Spine(1);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_EQ(log.Records().size(), 1u) << "only the first failing check is reported";
    EXPECT_FALSE(wheel->IsWheelSpinning());
    // A wheel that had started would have turned by up to 200° in this frame.
    app.Step(0.5);
    EXPECT_EQ(wheel->wheel.Get()->Transform().rotation, 0);
  }
}

TEST_F(SpinWheelTest, SpineWhileSpinningIsIgnored) {
  SpinWheelComponent* wheel = MakeWheel(8);
  wheel->Spine(2);
  app.Step(1);
  const float angle = wheel->rotationSpin;
  wheel->Spine(5);
  // Still the angle of segment 2; segment 5 would have given −247.5°.
  EXPECT_FLOAT_EQ(wheel->finalRotation, -112.5f);
  EXPECT_FLOAT_EQ(wheel->rotationSpin, angle) << "no reset";
  int done = 0;
  SpinToEnd(wheel, done);
  EXPECT_LE(wheel->rotationSpin, -112.5f);
  EXPECT_GT(wheel->rotationSpin, -114.0f);
}
