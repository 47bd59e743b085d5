// The reduced-motion switch across the tween and animation layer: motion tweens end at once at
// their end values with their callbacks, waits keep their times, endless motion holds still,
// KeepMotion plays in full, non-motion tweens are untouched, and animation clips show their
// rest pose while their events keep their times.
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Motion.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Keeps its colour in a plain public field, so a test can read what a fade wrote. It needs both
// bases: Component so that AddComponent can attach it, and ColorTarget because that is what Fade
// writes through.
class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color = Color::White();
};

// The switch is static state shared by the whole process, so TearDown turns it off again or later
// tests would run with reduced motion. Keep app above obj: members are initialised in declaration
// order, so the application exists by the time the object is created.
class ReducedMotionTest : public ::testing::Test {
 protected:
  void SetUp() override { Motion::SetReduced(true); }
  void TearDown() override { Motion::SetReduced(false); }
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* obj = SceneObject::Create("Obj");
};

struct MotionCase {
  const char* name;
  // Returns the tween by value so that the test can still chain its own OnComplete before the
  // first frame runs.
  std::function<Tween(SceneObject*)> make;
  std::function<bool(const RectTransform&)> atEnd;
};

}  // namespace

// The shortest case lasts 0.4 s in full (four loops of 0.1 s) and the test steps a single frame of
// 1/60 s, so only a jump can bring these tweens to their end values. Each case has its own object,
// which keeps one case's transform out of the next.
TEST_F(ReducedMotionTest, EveryTransformTweenEndsOnItsFirstFrameAtItsEndValueCompletingOnce) {
  const std::vector<MotionCase> cases = {
      {"Move",
       [](SceneObject* o) {
         return Tween::Move(o, {300, -40}, 2.f);
       },
       [](const RectTransform& t) {
         return t.anchoredPosition == Vec2{300, -40};
       }},
      {"MoveX", [](SceneObject* o) { return Tween::MoveX(o, 90, 2.f); },
       [](const RectTransform& t) { return t.anchoredPosition.x == 90; }},
      {"MoveY relative", [](SceneObject* o) { return Tween::MoveY(o, -50, 2.f).SetRelative(); },
       [](const RectTransform& t) { return t.anchoredPosition.y == -50; }},
      {"Path",
       [](SceneObject* o) {
         return Tween::Path(o, {{0, 0}, {100, 100}, {200, 0}}, 3.f);
       },
       [](const RectTransform& t) {
         return t.anchoredPosition == Vec2{200, 0};
       }},
      {"Scale (a bounce)", [](SceneObject* o) { return Tween::Scale(o, 1.2f, 0.5f).SetEase(Ease::OutBack); },
       [](const RectTransform& t) {
         // OutBack passes its target before it settles, so the exact comparison also shows that no
         // overshoot is left behind.
         return t.scale == Vec2{1.2f, 1.2f};
       }},
      {"Rotate", [](SceneObject* o) { return Tween::Rotate(o, 720, 1.f); },
       [](const RectTransform& t) { return t.rotation == 720; }},
      {"Scale yoyo x4 (a shake)",
       [](SceneObject* o) { return Tween::Scale(o, 1.3f, 0.1f).SetLoops(4, LoopType::Yoyo); },
       [](const RectTransform& t) {
         // Yoyo passes run 1 to 1.3, back to 1, to 1.3 and back to 1. With an even number of loops
         // the end value is therefore the starting scale, not the 1.3 passed in.
         return t.scale == Vec2{1, 1};
       }},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = SceneObject::Create(c.name);
    int completions = 0;
    // The callback refers to a counter that lives only for this pass of the loop, so the tween
    // must be over before the pass ends.
    c.make(o).OnComplete([&] { ++completions; });
    app.Step(1.0 / 60);
    EXPECT_TRUE(c.atEnd(o->Transform()));
    EXPECT_EQ(completions, 1);
    app.Step(1);
    EXPECT_EQ(completions, 1) << "completes once";
  }
}

// Three timelines run side by side: a move that waits 0.5 s, a fade of 1 s and a call at 0.8 s.
// The steps stop at 0.4, 0.5 and 0.8 s to look at them one by one.
TEST_F(ReducedMotionTest, DelaysWaitAndNonMotionTweensKeepTheirTimes) {
  auto* tint = obj->AddComponent<Tint>();
  bool moved = false, called = false;
  Tween::Move(obj, {100, 0}, 1.f).SetDelay(0.5f).OnComplete([&] { moved = true; });
  Tween::Fade(tint, 0, 1.f).SetEase(Ease::Linear);
  Tween::DelayedCall(0.8f, [&] { called = true; });
  app.Step(0.4);
  EXPECT_EQ(obj->Transform().anchoredPosition, (Vec2{0, 0})) << "a delay is a wait, not motion";
  EXPECT_FALSE(moved);
  // White starts with alpha 1, and 0.4 of a linear one-second fade to 0 leaves 0.6.
  EXPECT_NEAR(tint->color.a, 0.6f, 1e-5) << "a fade plays at its pace";
  // This frame reaches 0.5 s, where the delay ends. The move takes no time after that, so it
  // arrives and completes in the same frame in which it would otherwise only begin.
  app.Step(0.1);
  EXPECT_EQ(obj->Transform().anchoredPosition, (Vec2{100, 0}));
  EXPECT_TRUE(moved);
  EXPECT_FALSE(called);
  app.Step(0.3);
  EXPECT_TRUE(called);
}

TEST_F(ReducedMotionTest, EndlessMotionHoldsItsStartAndKeepMotionPlaysInFull) {
  obj->Transform().scale = {1, 1};
  int steps = 0;
  // An endless loop has no end value to jump to, so it stays at its start. The step counter shows
  // that no loop is counted as finished either.
  Tween breathing = Tween::Scale(obj, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  SceneObject* pointer = SceneObject::Create("Pointer");
  Tween sweep = Tween::MoveX(pointer, 100, 1.f).SetEase(Ease::Linear).KeepMotion();
  app.Step(0.25);
  // An assertion that stops the test, because the next line dereferences the result.
  ASSERT_TRUE(app.NextDue());
  // NextDue counts from the present moment: the sweep lasts 1 s and 0.25 s has passed, which
  // leaves 0.75.
  EXPECT_NEAR(*app.NextDue(), 0.75, 1e-9) << "only the sweep's end is due: a still tween asks for no frame";
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1}));
  EXPECT_NEAR(pointer->Transform().anchoredPosition.x, 25, 1e-4);
  app.Step(2);
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1}));
  // In full motion 2.25 s would have finished four loops of 0.5 s.
  EXPECT_EQ(steps, 0);
  EXPECT_TRUE(breathing.IsActive()) << "it still runs, so killing it by target works as before";
  EXPECT_EQ(pointer->Transform().anchoredPosition.x, 100);
  EXPECT_EQ(Tween::KillTweensOf(obj), 1);
}

// The three moves would take 0.2 s in full. Reduced, they take no time, so the callback placed
// after them runs in the first frame and only the 0.5 s interval separates it from the sequence's
// completion.
TEST_F(ReducedMotionTest, AShakeSequenceEndsAtRestAndItsCallbacksRunOnce) {
  std::vector<std::string> order;
  Sequence::Create()
      .Append(Tween::MoveX(obj, 20, 0.05f))
      .Append(Tween::MoveX(obj, -20, 0.1f))
      .Append(Tween::MoveX(obj, 0, 0.05f))
      .AppendCallback([&] { order.push_back("landed"); })
      .AppendInterval(0.5f)
      .OnComplete([&] { order.push_back("done"); });
  app.Step(1.0 / 60);
  EXPECT_EQ(obj->Transform().anchoredPosition.x, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"landed"})) << "the interval is a wait and stays";
  app.Step(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"landed", "done"}));
}

// The two tweens differ only in the state of the switch when they were created; it is on while
// both of them run. Halfway through its second the first is at 50, while the second has already
// jumped to 100.
TEST_F(ReducedMotionTest, ATweenKeepsTheSwitchItWasMadeWith) {
  Motion::SetReduced(false);
  Tween::MoveX(obj, 100, 1.f).SetEase(Ease::Linear);
  Motion::SetReduced(true);
  SceneObject* later = SceneObject::Create("Later");
  Tween::MoveX(later, 100, 1.f);
  app.Step(0.5);
  EXPECT_NEAR(obj->Transform().anchoredPosition.x, 50, 1e-4) << "a running tween finishes the way it started";
  EXPECT_EQ(later->Transform().anchoredPosition.x, 100);
}

TEST_F(ReducedMotionTest, AnimationClipsShowTheirRestPoseAndKeepTheirEventTimes) {
  auto* tint = obj->AddComponent<Tint>();
  auto* a = obj->AddComponent<Animator>();
  std::vector<std::string> events;
  const engine::Connection listening = a->Connect([&](const Animator::Event& e) {
    // Records "state:end" when a state ends and "state:name" for a named event, so a single list
    // shows both the events and their order.
    events.push_back(e.state + (e.kind == Animator::Event::Kind::End ? ":end" : ":" + e.name));
  });
  Animator::State open;
  open.clip.name = "Open";
  open.clip.length = 0.3;
  // Starts at scale 0 and ends at 1. The checks after Play expect 1 from the outset, so for a clip
  // that plays once the pose held is its last key.
  open.clip.scale = {{0, {0, 0}}, {0.2, {1.06f, 1.06f}}, {0.3, {1, 1}}};
  open.clip.alpha = {{0, 0}, {0.3, 1}};
  // Placed exactly at the clip's length, so the event and the end of the state fall in the same
  // frame; the event has to be reported first.
  open.clip.events = {{0.3, "OnOpenComplete"}};
  a->AddState(open);
  Animator::State pulse;
  pulse.clip.name = "light";
  pulse.clip.length = 0.8;
  pulse.loop = true;
  pulse.clip.scale = {{0, {1, 1}}, {0.4, {1.08f, 1.08f}}, {0.8, {1, 1}}};
  a->AddState(pulse);

  // The scale is checked before any Step, so Play itself has to apply the pose.
  a->Play("Open");
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1})) << "no pop from nothing";
  app.Step(0.15);
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1}));
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-5) << "alpha keeps its keys";
  EXPECT_TRUE(events.empty());
  app.Step(0.15);
  EXPECT_EQ(events, (std::vector<std::string>{"Open:OnOpenComplete", "Open:end"}));

  a->Play("light");
  // Five steps reach 0.75 s and pass the 1.08 peak at 0.4 s, all within the first 0.8 s loop.
  for (int i = 0; i < 5; ++i) {
    app.Step(0.15);
    EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1})) << "a looping pulse holds its first pose";
  }

  // Played anew after the switch is turned off; 0.4 s then lands on the peak key.
  Motion::SetReduced(false);
  a->Play("light");
  app.Step(0.4);
  EXPECT_NEAR(obj->Transform().scale.x, 1.08f, 1e-5) << "with the switch off the pulse plays again";
}
