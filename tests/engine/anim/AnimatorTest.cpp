// The state animator on a stepped clock: end and clip events at exact times and once per
// play, keyframes, chained states, triggers, disabled time, and states read from templates.
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "engine/tween/ColorTarget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Steps an application clock by hand and checks what the animator did to the scene object and
// which events it raised. MakeAnimator attaches a listener that writes each event as
// "state:what@time" into a shared list, and most tests add states, start one, step the clock and
// compare that list. Scaling builds states whose scale shows how far the play has come, while Tint
// gives alpha keys a colour to write to. The parameterised suite reuses the fixture to feed faulty
// properties to the reader and match the first error.
class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color = Color::White();
};

class AnimatorTest : public ::testing::Test {
 protected:
  // The time scale is static and would carry over into the next test, so it goes back to 1 even
  // after a failed assertion.
  void TearDown() override { Time::SetTimeScale(1); }
  Animator* MakeAnimator() {
    auto* a = obj->AddComponent<Animator>();
    // The recorded time is that of the frame that delivered the event, not its place in the clip:
    // an end due at 0.3 reads 0.350 when the frames fall at 0.25 and 0.35.
    a->Listen(*a, [this](const Animator::Event& e) {
      const std::string what = e.kind == Animator::Event::Kind::End ? "end" : e.name;
      events.push_back(e.state + ":" + what + "@" + fmt::format("{:.3f}", Time::time()));
    });
    return a;
  }
  // The scale runs from 0 to 1 over the length, so its value equals the fraction played: 0.15 into
  // a 0.3 clip gives 0.5.
  static Animator::State Scaling(std::string name, double length) {
    Animator::State s;
    s.clip.name = std::move(name);
    s.clip.length = length;
    s.clip.scale = {{0, {0, 0}}, {length, {1, 1}}};
    return s;
  }
  // Members are initialised in the order they are declared, so the application exists before the
  // scene object is created.
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* obj = SceneObject::Create("View");
  std::vector<std::string> events;
};

}  // namespace

TEST_F(AnimatorTest, EndFiresOnTheFirstFrameAtOrAfterTheClipEndExactlyOnce) {
  Animator* a = MakeAnimator();
  a->AddState(Scaling("Open", 0.3));
  a->Play("Open");
  EXPECT_EQ(obj->Transform().scale, (Vec2{0, 0})) << "the first pose shows at once";
  app.Step(0.15);
  EXPECT_NEAR(obj->Transform().scale.x, 0.5f, 1e-5);
  EXPECT_TRUE(a->IsPlaying());
  // The clock is now at 0.25, still short of the end at 0.3.
  app.Step(0.1);
  EXPECT_TRUE(events.empty());
  app.Step(0.1);  // 0.35: the first frame past the end
  EXPECT_EQ(events, (std::vector<std::string>{"Open:end@0.350"}));
  EXPECT_EQ(obj->Transform().scale, (Vec2{1, 1}));
  EXPECT_FALSE(a->IsPlaying());
  for (int i = 0; i < 5; ++i) app.Step(0.1);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(a->CurrentState(), "Open") << "an ended state holds its last pose";
}

TEST_F(AnimatorTest, SteppedClockLandsOnClipEventsAndTheEnd) {
  Animator* a = MakeAnimator();
  Animator::State s = Scaling("Close", 0.5);
  s.clip.events = {{0.1, "sound"}, {0.4, "fade"}};
  a->AddState(s);
  a->Play("Close");
  // Each step jumps to the next due moment, so the events carry their exact clip times. The limit
  // of 10 steps ends the loop even if an event never comes.
  for (int i = 0; i < 10 && events.size() < 3; ++i) app.StepToNextDue(0, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"Close:sound@0.100", "Close:fade@0.400", "Close:end@0.500"}));
}

TEST_F(AnimatorTest, LoopingStateEndsEachCycleEvenInOneBigStep) {
  Animator* a = MakeAnimator();
  a->AddState("Idle", 0.5, true);
  a->Play("Idle");
  app.Step(0.25);
  EXPECT_TRUE(events.empty());
  app.Step(0.25);
  EXPECT_EQ(events, (std::vector<std::string>{"Idle:end@0.500"}));
  // The cycles end at 1.0, 1.5 and 2.0, which makes four ends with the one at 0.5. The normalized
  // time keeps counting whole cycles instead of wrapping: 2.1 / 0.5 = 4.2.
  app.Step(1.6);  // to 2.1: three more cycles
  EXPECT_EQ(events.size(), 4u);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 4.2, 1e-9);
}

TEST_F(AnimatorTest, EndListenerChainsStatesAndInterruptedPlaysNeverEnd) {
  Animator* a = MakeAnimator();
  a->AddState(Scaling("Open", 0.3));
  a->AddState("Idle", 1, true);
  a->Listen(*a, [&](const Animator::Event& e) {
    if (e.kind == Animator::Event::Kind::End && e.state == "Open") a->Play("Idle");
  });
  a->Play("Open");
  app.Step(0.2);
  a->Play("Open");  // restarted: the first play never ends
  // At 0.4 the first play would have ended already, at 0.3. The restart at 0.2 moved the end to
  // 0.5.
  app.Step(0.2);
  EXPECT_TRUE(events.empty());
  app.Step(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"Open:end@0.500"}));
  EXPECT_EQ(a->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, NextStateStartsWhereTheEndedOneStopped) {
  Animator* a = MakeAnimator();
  Animator::State pressed = Scaling("Pressed", 0.1);
  pressed.next = "Normal";
  a->AddState(pressed);
  Animator::State normal;
  normal.clip.name = "Normal";
  normal.clip.length = 0.2;
  normal.clip.scale = {{0, {1, 1}}, {0.2, {2, 2}}};
  a->AddState(normal);
  a->AddTransition("Press", "Pressed");
  EXPECT_TRUE(a->SetTrigger("Press"));
  // The frame's leftover 0.05 is played in Normal, a quarter of its 0.2 length, so the scale
  // between 1 and 2 stands at 1.25.
  app.Step(0.15);  // 0.05 past the end of Pressed
  EXPECT_EQ(a->CurrentState(), "Normal");
  EXPECT_NEAR(obj->Transform().scale.x, 1.25f, 1e-4);
  // Normal had 0.05 behind it and reaches its 0.2 length exactly here, at 0.3 on the clock.
  app.Step(0.15);
  EXPECT_EQ(events, (std::vector<std::string>{"Pressed:end@0.150", "Normal:end@0.300"}));
}

TEST_F(AnimatorTest, TimeStandsStillWhileDisabled) {
  Animator* a = MakeAnimator();
  a->AddState("Open", 1);
  a->Play("Open");
  app.Step(0.5);
  obj->SetActive(false);
  // One second passes on the clock while the play stays at 0.5. After the next 0.4 it has 0.9
  // behind it, and the last 0.1 brings the end at clock time 2.0.
  for (int i = 0; i < 10; ++i) app.Step(0.1);
  obj->SetActive(true);
  app.Step(0.4);
  EXPECT_TRUE(events.empty());
  app.Step(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"Open:end@2.000"}));
}

TEST_F(AnimatorTest, UnscaledStatesIgnoreTheTimeScale) {
  Animator* a = MakeAnimator();
  a->AddState("Open", 1);
  a->SetUnscaledTime(true);
  a->Play("Open");
  Time::SetTimeScale(0);
  app.Step(1);
  EXPECT_EQ(events.size(), 1u);

  // Made without the recording listener, so this animator's end is read from IsPlaying and not
  // from the event list.
  Animator* scaled = obj->AddComponent<Animator>();
  scaled->AddState("Open", 1);
  scaled->Play("Open");
  app.Step(5);
  EXPECT_TRUE(scaled->IsPlaying()) << "game time stands still at scale 0";
  Time::SetTimeScale(2);
  // At scale 2 half a second of clock time is one second of game time, the whole length of the
  // state.
  app.Step(0.5);
  EXPECT_FALSE(scaled->IsPlaying());
}

TEST_F(AnimatorTest, StateInfoAndUnknownStates) {
  LogCapture log;
  Animator* a = MakeAnimator();
  a->AddState("ball", 0.8);
  EXPECT_TRUE(a->GetCurrentStateInfo().name.empty());
  EXPECT_FALSE(a->Play("missing"));
  EXPECT_TRUE(log.Contains("has no state 'missing'"));
  // This name has neither a transition nor a state, so the trigger is refused.
  EXPECT_FALSE(a->SetTrigger("Nope"));
  EXPECT_TRUE(a->SetTrigger("ball")) << "a trigger falls back to the state of its name";
  app.Step(0.2);
  const auto info = a->GetCurrentStateInfo();
  EXPECT_TRUE(info.IsName("ball"));
  EXPECT_DOUBLE_EQ(info.length, 0.8);
  EXPECT_NEAR(info.normalizedTime, 0.25, 1e-9);
  // The second argument is a fraction of the length: 0.5 of 0.8 starts at 0.4, which leaves 0.4 to
  // play.
  a->Play("ball", 0.5);
  app.Step(0.4);
  EXPECT_EQ(events.size(), 1u) << "a play from half way ends after the other half";
}

TEST_F(AnimatorTest, AlphaKeysDriveTheColourTarget) {
  auto* tint = obj->AddComponent<Tint>();
  tint->color = {0.2f, 0.4f, 0.6f, 1};
  Animator* a = MakeAnimator();
  Animator::State fade;
  fade.clip.name = "Fade";
  fade.clip.length = 1;
  fade.clip.alpha = {{0, 1}, {1, 0}};
  a->AddState(fade);
  a->Play("Fade");
  app.Step(0.25);
  EXPECT_NEAR(tint->color.a, 0.75f, 1e-5);
  // Alpha keys change only the alpha; the colour's other channels keep the values they were given.
  EXPECT_FLOAT_EQ(tint->color.g, 0.4f);
}

TEST_F(AnimatorTest, ListenersMayRemoveThemselvesAndDestroyTheirObject) {
  Animator* a = obj->AddComponent<Animator>();
  a->AddState("Close", 0.2);
  int first = 0, second = 0;
  // Declared before it is assigned, because the listener captures it by reference and resets it
  // from inside its own call.
  engine::Connection self;
  self = a->Connect([&](const Animator::Event&) {
    ++first;
    self.Reset();
  });
  a->Listen(*a, [&](const Animator::Event&) {
    ++second;
    obj->Destroy();
  });
  a->Play("Close");
  app.Step(0.3);
  // A second frame after the end shows that neither listener runs again. The object has been
  // destroyed by now, so the checks below avoid both obj and a.
  app.Step(0.3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(SceneObject::FindPath("View"), nullptr);
}

TEST_F(AnimatorTest, ReadsStatesFromTemplateProperties) {
  const auto props = nlohmann::ordered_json::parse(R"({
    "states": [
      {"name": "Open", "length": 0.3, "scale": [[0, 0, 0], [0.3, 1, 1]], "events": [{"time": 0.3, "name": "OnOpenComplete"}]},
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Pressed", "length": 0.1, "next": "Idle"}
    ],
    "defaultState": "Idle",
    "transitions": {"Press": "Pressed"},
    "unscaledTime": true
  })");
  Animator* a = obj->AddComponent<Animator>();
  PropertyReader reader(&props, "View.json:View");
  a->ReadProperties(reader);
  EXPECT_TRUE(reader.Ok()) << (reader.Errors().empty() ? "" : reader.Errors().front());
  // No key may be left unread, which shows that every property in the JSON was recognised.
  EXPECT_TRUE(reader.Unused().empty());
  ASSERT_TRUE(a->HasState("Open"));
  EXPECT_EQ(a->FindState("Open")->clip.events.size(), 1u);
  EXPECT_TRUE(a->FindState("Idle")->loop);
  EXPECT_EQ(a->FindState("Pressed")->next, "Idle");
  EXPECT_TRUE(a->SetTrigger("Press"));

  // A fresh animator plays its default state when it is enabled.
  SceneObject* other = SceneObject::Create("Other");
  // The default state starts on enabling, so the object stays inactive until the properties have
  // been read.
  other->SetActive(false);
  Animator* b = other->AddComponent<Animator>();
  PropertyReader again(&props, "View.json:Other");
  b->ReadProperties(again);
  other->SetActive(true);
  EXPECT_EQ(b->CurrentState(), "Idle");
}

struct BadAnimatorCase {
  const char* json;
  // A part of the expected message, not the whole of it.
  const char* error;
};

class AnimatorBadPropsTest : public AnimatorTest, public ::testing::WithParamInterface<BadAnimatorCase> {};

TEST_P(AnimatorBadPropsTest, ReportsWhatIsWrong) {
  const auto props = nlohmann::ordered_json::parse(GetParam().json);
  Animator* a = obj->AddComponent<Animator>();
  PropertyReader reader(&props, "Bad.json:View");
  a->ReadProperties(reader);
  // This must stop the test, since front() on an empty error list is undefined.
  ASSERT_FALSE(reader.Ok()) << GetParam().json;
  EXPECT_NE(reader.Errors().front().find(GetParam().error), std::string::npos) << reader.Errors().front();
  // The name given to the reader has to appear in the message, so that an error points at its
  // template and object.
  EXPECT_NE(reader.Errors().front().find("Bad.json:View"), std::string::npos);
}

// Each case holds a single fault, so the first error reported is the one it expects. A missing
// length and a negative one give the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadPropsTest,
    ::testing::Values(
        BadAnimatorCase{R"({"states": {"name": "Open"}})", "must be a list of states"},
        BadAnimatorCase{R"({"states": [{"name": "Open"}]})", "needs a \"length\""},
        BadAnimatorCase{R"({"states": [{"length": 1}]})", "non-empty \"name\""},
        BadAnimatorCase{R"({"states": [{"name": "A", "length": -1}]})", "needs a \"length\""},
        BadAnimatorCase{R"({"states": [{"name": "A", "length": 1, "scael": []}]})", "unknown clip property 'scael'"},
        BadAnimatorCase{R"({"states": [{"name": "A", "length": 1, "scale": [[0, 1]]}]})",
                        "each key must be [time, 2 numbers]"},
        BadAnimatorCase{R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1}]}]})", "each event needs"},
        BadAnimatorCase{R"({"states": [{"name": "A", "length": 1}], "defaultState": "B"})", "defaultState 'B'"},
        BadAnimatorCase{R"({"states": [{"name": "A", "length": 1}], "transitions": {"T": "B"}})", "missing state 'B'"},
        BadAnimatorCase{R"({"states": [{"name": "A", "length": 1, "loop": 1}]})", "\"loop\" must be true or false"}));

TEST_F(AnimatorTest, ListenersMayReplaceThePlayingStateMidAdvance) {
  Animator* a = MakeAnimator();
  Animator::State s;
  s.clip.name = "Show";
  s.clip.length = 1;
  s.clip.events = {{0.2, "first"}, {0.4, "second"}};
  a->AddState(s);
  a->Listen(*a, [&](const Animator::Event& e) {
    // The listener also hears "second" and the end; without this check it would replace the state
    // again on each of them.
    if (e.name != "first") return;
    Animator::State shorter;  // replaces the state whose events are being walked
    shorter.clip.name = "Show";
    shorter.clip.length = 0.5;
    a->AddState(shorter);
    // The set of states grows while the events of one of them are still being walked, so the walk
    // can't depend on that set staying as it was.
    for (int i = 0; i < 20; ++i) a->AddState("Filler" + std::to_string(i), 1);
  });
  a->Play("Show");
  app.Step(0.5);  // both events in one step; the walk finishes on the state it started with
  EXPECT_EQ(events, (std::vector<std::string>{"Show:first@0.500", "Show:second@0.500"}));
  // The clock reaches 0.6, past the new length of 0.5 but short of the old length of 1, so an end
  // here can only come from the replacement.
  app.Step(0.1);
  EXPECT_EQ(events.back(), "Show:end@0.600") << "the next advance plays the replaced state";
}
