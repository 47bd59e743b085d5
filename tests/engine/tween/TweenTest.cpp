// Single tweens on a stepped clock: exact end times, completion once, loops, eases, kill,
// pause, time scale, targets that die, and kill-by-target.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A component with a colour, as the UI's images are.
class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color = Color::White();
};

// Time only moves when a test steps the clock, which is why exact moments can be asserted.
// TearDown resets the time scale because it is static and one test leaves it at 0.
class TweenTest : public ::testing::Test {
 protected:
  void TearDown() override { Time::SetTimeScale(1); }
  // Steps frames of `dt` for `frames` frames.
  void Frames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) app.Step(dt);
  }
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* obj = SceneObject::Create("Obj");
};

}  // namespace

TEST_F(TweenTest, CompletesOnFirstFrameAtOrAfterItsEndAndExactlyOnce) {
  int completions = 0;
  // Negative means "not completed yet", since the clock starts at zero and only goes forward.
  double completedAt = -1;
  obj->Transform().scale = {0, 0};
  Tween t = Tween::Scale(obj, {1, 1}, 0.3f).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
    completedAt = Time::time();
  });
  app.Step(0.1);
  EXPECT_NEAR(obj->Transform().scale.x, 1.0f / 3, 1e-5);
  app.Step(0.1);
  EXPECT_NEAR(obj->Transform().scale.x, 2.0f / 3, 1e-5);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completions, 0);
  // The duration 0.3f is about 1e-8 larger than the double 0.3, yet this third frame must still
  // count as the end. A strict comparison of the two would put completion off by a frame.
  app.Step(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completedAt, 0.3, 1e-9);
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1})) << "lands exactly on the end value";
  EXPECT_FALSE(t) << "the handle reads empty once the tween is over";
  Frames(5, 0.1);
  // The handle outlived its tween, so asking it to complete again must not run the callback a
  // second time.
  t.Kill(true);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ALateFrameCompletesAtOnceAndTheStartFrameDoesNotAdvance) {
  int completions = 0;
  app.Step(0.5);  // some time has passed before the tween is made
  // Made at 0.5 s, which is longer than its own duration. If it counted from the application's
  // start it would be over in the next frame instead of at 0.25 / 0.3, about 83.
  Tween::MoveX(obj, 100, 0.3f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  app.Step(0.25);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 100 * 0.25f / 0.3f, 1e-3)
      << "time counts from the frame it was made";
  app.Step(0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 100);
}

TEST_F(TweenTest, SteppedClockJumpsStraightToDelayEndAndCompletion) {
  // Filled in order: the start time after the 0.2 s delay, then the completion time 0.3 s later.
  // The loop below also stops at 5 s, so a callback that never comes fails the size check instead
  // of hanging the test.
  std::vector<double> events;
  Tween::Move(obj, {10, 20}, 0.3f).SetDelay(0.2f).OnStart([&] { events.push_back(Time::time()); }).OnComplete([&] {
    events.push_back(Time::time());
  });
  app.StepToNextDue(1.0 / 60, 10);  // the frame of creation is due at once
  while (events.size() < 2 && Time::time() < 5) app.StepToNextDue(0, 10);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NEAR(events[0], 0.2, 1e-9);
  EXPECT_NEAR(events[1], 0.5, 1e-9);
  EXPECT_FALSE(app.Service<TweenManager>().NextDue().has_value()) << "nothing is due once every tween is over";
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItEnds) {
  obj->Transform().anchoredPosition = {5, 5};
  Tween::Move(obj, {15, 5}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  app.Step(0.4);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 5);
  // One second in all, less the 0.5 s delay, is half of the tween: 5 + 0.5 * 10 = 10. The part of
  // the frame left over after the delay counts as motion.
  app.Step(0.6);  // 0.5 into the tween
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 10, 1e-4);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Tween::MoveX(obj, 100, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  app.Step(0.25);
  obj->Transform().anchoredPosition.x = 50;  // moved by someone else during the delay
  app.Step(0.25);
  // Halfway from 50 to 100 is 75. Had the start been read when the tween was made, halfway from 0
  // would give 50.
  app.Step(0.5);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 75, 1e-4);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // Times are absolute and must ascend, because the test steps by the difference between
  // neighbours.
  std::vector<std::pair<double, float>> samples;  // (time, expected x)
  int stepCompletes;                              // after the last sample
  bool completed;
};

// Takes over TweenTest's application and object, so each parameter set runs on a fresh clock.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, FollowsTheLoopShape) {
  const LoopCase& c = GetParam();
  int steps = 0, completions = 0;
  Tween::MoveX(obj, 10, 1)
      .SetEase(Ease::Linear)
      .SetLoops(c.loops, c.type)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completions; });
  double now = 0;
  for (auto [at, x] : c.samples) {
    // A single step may cross several loops. The endless restart goes from 0.5 to 10.25 s in one
    // frame, and all ten loop ends in between must still be reported.
    app.Step(at - now);
    now = at;
    EXPECT_NEAR(obj->Transform().anchoredPosition.x, x, 1e-4) << c.name << " at " << at;
  }
  // The last loop counts as a step too: two loops give two step callbacks as well as the one
  // completion.
  EXPECT_EQ(steps, c.stepCompletes) << c.name;
  EXPECT_EQ(completions, c.completed ? 1 : 0) << c.name;
}

// A yoyo's odd passes run forward and its even ones back. At 3.75 s the endless yoyo is three
// quarters through its fourth pass, so x = 10 - 7.5 = 2.5. Restart at exactly 2.0 expects 10, not
// 0: the end of the last loop holds the end value.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(
        LoopCase{"restart twice", 2, LoopType::Restart, {{0.5, 5}, {1.25, 2.5}, {2.0, 10}, {3.0, 10}}, 2, true},
        LoopCase{"yoyo twice", 2, LoopType::Yoyo, {{0.5, 5}, {1.25, 7.5}, {2.0, 0}}, 2, true},
        LoopCase{"yoyo three times ends at the far end", 3, LoopType::Yoyo, {{1.5, 5}, {2.5, 5}, {3.0, 10}}, 3, true},
        LoopCase{"endless restart", -1, LoopType::Restart, {{0.5, 5}, {10.25, 2.5}}, 10, false},
        LoopCase{"endless yoyo", -1, LoopType::Yoyo, {{1.5, 5}, {3.75, 2.5}}, 3, false}),
    [](const auto& param) {
      std::string n = param.param.name;
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so spaces
      // are replaced. Names must still differ from one another afterwards.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A plain kill reports OnKill only, while a kill that completes reports both callbacks. The shared
// counters therefore end at one completion and two kills.
TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  int completions = 0, kills = 0;
  Tween a = Tween::MoveX(obj, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  app.Step(0.5);
  a.Kill();
  EXPECT_FALSE(a);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 50, 1e-3) << "kill leaves the value where it is";
  app.Step(0.5);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 50, 1e-3);

  Tween b = Tween::MoveX(obj, 200, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  app.Step(0.1);
  b.Kill(true);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 200) << "kill with completion jumps to the end";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(kills, 2);
  // The handle is empty by now, so neither this nor the following frame may add a completion.
  b.Kill(true);
  app.Step(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletingAnEndlessLoopFinishesTheLoopUnderWay) {
  int completions = 0;
  Tween t =
      Tween::MoveX(obj, 10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // One full pass out and a quarter of the way back. Completing finishes this second pass, whose
  // end is the starting value 0, not the target 10.
  app.Step(1.25);  // on the way back
  t.Complete();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 0);
}

TEST_F(TweenTest, PauseMovesTheEndLater) {
  double completedAt = -1;
  Tween t = Tween::MoveX(obj, 10, 1).SetEase(Ease::Linear).OnComplete([&] { completedAt = Time::time(); });
  app.Step(0.4);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  Frames(10, 0.1);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 4, 1e-4);
  t.Play();
  // 0.4 s played, 1 s paused and 0.5 s played makes 1.9 s on the clock, with 0.1 s of the tween
  // still to go.
  app.Step(0.5);
  EXPECT_LT(completedAt, 0);
  app.Step(0.1);
  EXPECT_NEAR(completedAt, 2.0, 1e-9) << "one second played, plus one second paused";
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndUnscaledTimeDoesNot) {
  double scaledAt = -1, unscaledAt = -1;
  SceneObject* other = SceneObject::Create("Other");
  Tween::MoveX(obj, 10, 1).OnComplete([&] { scaledAt = Time::unscaledTime(); });
  // SetUpdate(true) puts this tween on unscaled time; it is otherwise the same as the one above.
  Tween::MoveX(other, 10, 1).SetUpdate(true).OnComplete([&] { unscaledAt = Time::unscaledTime(); });
  // Set after both tweens were made, so it has to affect tweens that already exist. At half speed
  // one game second takes two real ones.
  Time::SetTimeScale(0.5);
  while (scaledAt < 0 && Time::unscaledTime() < 10) app.StepToNextDue(1.0 / 60, 10);
  EXPECT_NEAR(unscaledAt, 1.0, 1e-9);
  EXPECT_NEAR(scaledAt, 2.0, 1e-9);

  Time::SetTimeScale(0);
  obj->Transform().anchoredPosition.x = 0;
  Tween frozen = Tween::MoveX(obj, 10, 1);
  // Two unscaled seconds, twice the tween's length, so a tween that ignored the scale would have
  // finished.
  Frames(20, 0.1);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 0) << "time scale 0 stops game-time tweens";
  EXPECT_TRUE(frozen.IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
  // Playing or paused: a paused tween whose object goes must still report its end, or what
  // waits on it waits for ever.
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    SceneObject* target = SceneObject::Create("Target");
    int completions = 0, updates = 0, kills = 0;
    Tween t = Tween::Scale(target, 2, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; }).OnKill([&] {
      ++kills;
    });
    app.Step(0.5);
    if (paused) t.Pause();
    // The object is only freed at the end of the frame after Destroy, so one more update is
    // allowed for below, but no more than that.
    const int updatesBefore = updates;
    target->Destroy();
    app.Step(0.1);  // the object is freed at the end of this frame
    app.Step(0.1);
    app.Step(1);
    EXPECT_EQ(completions, 0);
    // OnKill is the only callback that tells of this end, since completion must not be reported
    // for a target that has gone.
    EXPECT_EQ(kills, 1);
    EXPECT_LE(updates, updatesBefore + 1);
    EXPECT_FALSE(t);
    // Both passes share one application, so a tween left behind by the first would also show up
    // here in the second.
    EXPECT_EQ(app.Service<TweenManager>().ActiveCount(), 0);
  }
}

TEST_F(TweenTest, KillTweensOfTargetTouchesOnlyItsTweens) {
  SceneObject* other = SceneObject::Create("Other");
  auto* tint = obj->AddComponent<Tint>();
  Tween::MoveX(obj, 10, 1);
  Tween::Scale(obj, 3, 1);
  Tween fade = Tween::Fade(tint, 0, 1);
  Tween keep = Tween::MoveX(other, 10, 1);
  app.Step(0.5);
  EXPECT_TRUE(Tween::IsTweening(obj));
  // Counts the move and the scale. The fade is left out although its component sits on the same
  // object.
  EXPECT_EQ(Tween::KillTweensOf(obj, true), 2);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 10);
  EXPECT_EQ(obj->Transform().scale, (Vec2{3, 3}));
  EXPECT_FALSE(Tween::IsTweening(obj));
  EXPECT_TRUE(fade) << "the colour tween is filed under its colour target";
  EXPECT_TRUE(keep);
  // Tint has two bases, so a pointer to its ColorTarget part can hold a different address from the
  // Tint pointer. The lookup has to match them as the same target all the same.
  const ColorTarget* asTarget = tint;
  EXPECT_EQ(Tween::KillTweensOf(asTarget), 1) << "any pointer to the target names it";
  EXPECT_FALSE(fade);
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
  Tween::MoveX(obj, 10, 1).SetEase(Ease::Linear);
  app.Step(0.5);
  EXPECT_EQ(Tween::PauseTweensOf(obj), 1);
  // With the second argument true, a paused tween does not count as tweening.
  EXPECT_FALSE(Tween::IsTweening(obj, true));
  app.Step(0.5);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 5, 1e-4);
  EXPECT_EQ(Tween::PlayTweensOf(obj), 1);
  app.Step(0.25);
  // Only time spent playing counts: 0.5 + 0.25 of the way to 10, with the paused half second left
  // out.
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 7.5, 1e-4);
}

TEST_F(TweenTest, KillById) {
  SceneObject* other = SceneObject::Create("Other");
  Tween a = Tween::MoveX(obj, 10, 1).SetId("pulse");
  Tween b = Tween::MoveX(other, 10, 1).SetId("pulse");
  Tween c = Tween::MoveX(other, 10, 1).SetId("other");
  // The id alone selects: the two tweens have different targets, and a third one on the second
  // target stays alive under its own id.
  EXPECT_EQ(Tween::KillById("pulse"), 2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);
}

TEST_F(TweenTest, FadeChangesOnlyAlpha) {
  auto* tint = obj->AddComponent<Tint>();
  tint->color = {1, 0, 0, 1};
  Tween::Fade(tint, 0, 1).SetEase(Ease::Linear);
  app.Step(0.5);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-4);
  tint->color.g = 1;  // someone recolours it mid-fade
  app.Step(0.5);
  // The green set halfway survives, so the fade must change alpha in the current colour and not
  // write back a colour stored at its start.
  EXPECT_EQ(tint->color, (Color{1, 1, 0, 0}));

  Tween::ToColor(tint, {0, 0, 1, 1}, 1).SetEase(Ease::Linear);
  app.Step(0.5);
  EXPECT_NEAR(tint->color.r, 0.5f, 1e-4);
  EXPECT_NEAR(tint->color.b, 0.5f, 1e-4);
  // The tint goes with its object while its tween still has half a second to run. The two steps
  // that follow carry the clock past that end.
  obj->Destroy();
  app.Step(0.1);
  app.Step(1);  // the tint is gone: nothing is written
}

TEST_F(TweenTest, RelativeAndFrom) {
  obj->Transform().anchoredPosition = {10, 10};
  // A relative end is added to the start: 10 + 5 = 15 and 10 - 5 = 5.
  Tween::Move(obj, {5, -5}, 1).SetRelative().SetEase(Ease::Linear);
  app.Step(1);
  EXPECT_EQ(obj->Transform().anchoredPosition, (Vec2{15, 5}));

  obj->Transform().scale = {1, 1};
  // From swaps the roles: the given 0 becomes the start and the current scale of 1 the end. The
  // delay puts off the motion but not the start value, which a frame of zero length must already
  // show.
  Tween::Scale(obj, 0, 1).From().SetDelay(0.5f).SetEase(Ease::Linear);
  app.Step(0.0);
  EXPECT_EQ(obj->Transform().scale, (Vec2{0, 0})) << "a From tween shows its start value at once";
  app.Step(1.0);
  EXPECT_NEAR(obj->Transform().scale.x, 0.5f, 1e-4);
  app.Step(0.5);
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1}));
}

TEST_F(TweenTest, EasesShapeTheCurveButAlwaysLandOnTheEnd) {
  Tween::MoveX(obj, 100, 1).SetEase(Ease::OutBack);
  app.Step(0.7);
  EXPECT_GT(obj->Transform().anchoredPosition.x, 100) << "OutBack overshoots";
  app.Step(0.3);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 100);

  for (Ease e : {Ease::InExpo, Ease::OutExpo, Ease::OutElastic, Ease::InOutBounce, Ease::InOutBack}) {
    // Exact on purpose. The usual exponential formula gives 2^-10 at 0 rather than 0, so both ends
    // have to come out exactly, whatever the curve.
    EXPECT_EQ(EvaluateEase(e, 0), 0);
    EXPECT_EQ(EvaluateEase(e, 1), 1);
  }
  EXPECT_NEAR(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(EvaluateEase(Ease::InQuad, 0.5f), 0.25f, 1e-6);
  // Starts as a value other than the expected one, so the comparison shows that the parse really
  // wrote its result.
  Ease parsed = Ease::Linear;
  EXPECT_TRUE(EaseFromName("InOutSine", parsed));
  EXPECT_EQ(parsed, Ease::InOutSine);
  EXPECT_FALSE(EaseFromName("Sideways", parsed));

  // A plain function also serves as an ease: 0.5 cubed is 0.125, and 0.125 * 10 = 1.25.
  Tween::MoveY(obj, 10, 1).SetEase([](float t) { return t * t * t; });
  app.Step(0.5);
  EXPECT_NEAR(obj->Transform().anchoredPosition.y, 1.25f, 1e-4);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tween::MoveX(obj, 100, 1);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75; a linear default would give 50.
  app.Step(0.5);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 75, 1e-3);
}

TEST_F(TweenTest, PathMovesAtConstantSpeedThroughTheWaypoints) {
  obj->Transform().anchoredPosition = {0, 0};
  // The path starts from the object's own position, which is not in the list: 30 units across and
  // 10 up at 10 units a second. After 3.5 s it has covered 35 units, all of the first leg and 5 of
  // the second. Equal time for each leg would give a different point.
  Tween::Path(obj, {{30, 0}, {30, 10}}, 4).SetEase(Ease::Linear);  // 40 units in 4 s
  app.Step(1);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 10, 1e-3);
  app.Step(2.5);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 30, 1e-3);
  EXPECT_NEAR(obj->Transform().anchoredPosition.y, 5, 1e-3);
  app.Step(0.5);
  EXPECT_EQ(obj->Transform().anchoredPosition, (Vec2{30, 10}));

  Tween::Path(obj, {{0, 0}, {30, 10}, {60, 0}}, 1, PathType::CatmullRom);
  app.Step(1);
  EXPECT_EQ(obj->Transform().anchoredPosition, (Vec2{60, 0})) << "a curve also ends on its last waypoint";
}

TEST_F(TweenTest, ValueTweenDelayedCallAndZeroDuration) {
  std::vector<float> values;
  Tween::Value(10, 20, 1, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  app.Step(0.5);
  app.Step(0.5);
  ASSERT_GE(values.size(), 2u);
  // Looks at the last two values only, so extra calls earlier on, such as one with the start
  // value, do not matter.
  EXPECT_NEAR(values[values.size() - 2], 15, 1e-4);
  EXPECT_EQ(values.back(), 20);

  double calledAt = -1;
  Tween::DelayedCall(0.75f, [&] { calledAt = Time::time(); });
  while (calledAt < 0 && Time::time() < 5) app.StepToNextDue(0, 10);
  EXPECT_NEAR(calledAt, 1.0 + 0.75, 1e-9);

  int completions = 0;
  // With no duration the tween still waits for the next frame to finish, and it must run its
  // completion once like any other.
  Tween::Scale(obj, 4, 0).OnComplete([&] { ++completions; });
  app.Step(0.01);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(obj->Transform().scale, (Vec2{4, 4}));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  // A pulse: up in one tween, back down in another started from the first's completion.
  int done = 0;
  // The second tween is created inside the first one's completion, at 0.05 s, and counts from that
  // moment. The two therefore end at 0.1 s, provided the manager copes with tweens being added
  // while it is updating.
  Tween::Scale(obj, 1.2f, 0.05f).OnComplete([&] { Tween::Scale(obj, 1.0f, 0.05f).OnComplete([&] { ++done; }); });
  for (int i = 0; i < 10 && done == 0; ++i) app.StepToNextDue(0, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1}));
  EXPECT_NEAR(Time::time(), 0.1, 1e-9);

  // A tween that kills itself from its own update, and one that kills another.
  Tween self;
  int updates = 0;
  // The handle is declared beforehand so that the callback can refer to it. Kill(true) jumps to
  // the end and so runs this same callback again from within; that inner kill must do nothing, or
  // the two would call each other without end.
  self = Tween::MoveX(obj, 10, 1).OnUpdate([&] {
    ++updates;
    self.Kill(true);
  });
  Tween victim = Tween::MoveY(obj, 10, 1);
  Tween::DelayedCall(0.1f, [&] { victim.Kill(); });
  // One frame passes the 0.1 s call, so the victim is killed by a callback during the same update
  // that handles the other tweens.
  app.Step(0.2);
  app.Step(0.2);
  EXPECT_EQ(updates, 2) << "the completing jump renders once more, then nothing";
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 10);
  EXPECT_FALSE(victim);
}

TEST_F(TweenTest, NoApplicationGivesAnEmptyHandle) {
  // Has to exist before the tween with a null target is made, since its message is read back at
  // the end.
  LogCapture log;
  Tween t;
  {
    // Only the fixture's application exists; a handle to nothing does nothing.
    t.SetEase(Ease::InQuad).SetLoops(3).Kill(true);
    EXPECT_FALSE(t);
  }
  // A null target gives an empty handle and a log message instead of a tween.
  Tween none = Tween::Scale(nullptr, 1, 1);
  EXPECT_FALSE(none);
  EXPECT_TRUE(log.Contains("no target object"));
}
