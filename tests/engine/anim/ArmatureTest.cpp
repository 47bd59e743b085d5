// The armature stand-in: play counts, the "complete" event after N plays at the exact time,
// endless loops, the animation's own count, listeners that switch animations, and stop.
#include "engine/anim/Armature.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

class ArmatureTest : public ::testing::Test {
 protected:
  Armature* MakeArmature() {
    auto* a = obj->AddComponent<Armature>();
    a->AddAnimation("open", 1.2, 1);
    a->AddAnimation("idle", 0.5, 0);
    a->AddAnimation("go", 0.8, 2);
    for (const char* type : {Armature::kStart, Armature::kLoopComplete, Armature::kComplete}) {
      // Times are rounded to three decimals, so small floating-point drift in the clock does not
      // break the string comparisons.
      a->Keep(a->AddEventListener(type, [this](const std::string& t, const Armature::EventData& d) {
        events.push_back(d.animationName + ":" + t + "@" + fmt::format("{:.3f}", Time::time()));
      }));
    }
    return a;
  }
  // Counts events, not occurrences: each event that contains the fragment adds one. The leading
  // colon and the letter case matter, as ":complete" does not match "open:loopComplete".
  int Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& e : events) n += e.find(fragment) != std::string::npos;
    return n;
  }
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* obj = SceneObject::Create("Logo");
  std::vector<std::string> events;
};

}  // namespace

struct PlayCountCase {
  const char* name;
  int playTimes;
  // Includes the last play, so three plays give three of these and one complete event.
  int loopCompletes;
  double completeAt;  // < 0: never
};

class ArmaturePlayCountTest : public ArmatureTest, public ::testing::WithParamInterface<PlayCountCase> {};

TEST_P(ArmaturePlayCountTest, CompletesAfterItsPlays) {
  const PlayCountCase& c = GetParam();
  Armature* a = MakeArmature();
  // The loop that follows jumps from one due time to the next, so events land on exact ends: three
  // plays of 1.2 s complete at 3.600. Its 1e-9 margin ends it when rounding leaves the clock just
  // short of 5.
  a->Play(c.name, c.playTimes);
  while (Time::time() < 5 - 1e-9) app.StepToNextDue(0, 5 - Time::time());
  // An endless "idle" of 0.5 s gives 5 / 0.5 = 10, the tenth right at the end of the window.
  EXPECT_EQ(Count(":loopComplete"), c.loopCompletes) << c.name << " x" << c.playTimes;
  if (c.completeAt < 0) {
    EXPECT_EQ(Count(":complete"), 0);
    EXPECT_TRUE(a->IsPlaying());
  } else {
    ASSERT_EQ(Count(":complete"), 1);
    // The complete event must also be the last one, after the loopComplete of the final play.
    EXPECT_EQ(events.back(), fmt::format("{}:complete@{:.3f}", c.name, c.completeAt));
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->IsCompleted());
  }
  EXPECT_EQ(events.front(), std::string(c.name) + ":start@0.000");
}

INSTANTIATE_TEST_SUITE_P(Counts, ArmaturePlayCountTest,
                         ::testing::Values(PlayCountCase{"open", 1, 1, 1.2}, PlayCountCase{"open", 3, 3, 3.6},
                                           PlayCountCase{"idle", 0, 10, -1},    // 0: for ever
                                           PlayCountCase{"go", -1, 2, 1.6},     // its own count (2)
                                           PlayCountCase{"idle", -1, 10, -1}),  // its own count (for ever)
                         [](const auto& param) {
                           // Test names may hold only letters, digits and underscores, so a count
                           // of -1 is written as "own".
                           return std::string(param.param.name) + "_" +
                                  (param.param.playTimes < 0 ? "own" : std::to_string(param.param.playTimes));
                         });

TEST_F(ArmatureTest, CompleteFiresOnTheFirstFrameAtOrAfterTheEnd) {
  Armature* a = MakeArmature();
  a->Play("open", 1);
  // Eleven steps reach 1.1 s, still short of the 1.2 s length.
  for (int i = 0; i < 11; ++i) app.Step(0.1);
  EXPECT_EQ(Count(":complete"), 0);
  app.Step(0.15);  // 1.25
  EXPECT_EQ(Count(":complete"), 1);
  EXPECT_EQ(a->LastAnimationName(), "open");
  EXPECT_EQ(a->CurrentPlayTimes(), 1);
}

TEST_F(ArmatureTest, CompleteListenerSwitchesToIdleAndRemovesItself) {
  // The loading view: "open" once, then on "complete" unregister and loop "idle".
  Armature* a = MakeArmature();
  // Declared before the listener so that the lambda can capture it by reference. The listener
  // first runs in a later step, when the connection has already been assigned.
  engine::Connection self;
  int completes = 0;
  self = a->AddEventListener(Armature::kComplete, [&](const std::string& type, const Armature::EventData& d) {
    if (type != Armature::kComplete) return;
    ++completes;
    self.Reset();
    // Play is called from inside the event's own dispatch, so the armature must accept a new
    // animation there. The -1 takes the count "idle" was added with, which is endless.
    d.armature->Play("idle", -1);
  });
  a->Play("open", 1);
  app.Step(1.2);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(a->LastAnimationName(), "idle");
  app.Step(10);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(a->IsPlaying());
  // One step of 10 s over a 0.5 s loop must deliver all 20 events, not one per frame.
  EXPECT_EQ(Count("idle:loopComplete"), 20);
}

TEST_F(ArmatureTest, ReplayAndStop) {
  Armature* a = MakeArmature();
  a->Play("open", 1);
  app.Step(1.0);
  // Without the restart the first play would end at 1.2 s, inside the next step. With it, only 1.0
  // of 1.2 s has passed by then, and the 0.2 after that completes it.
  a->Play("open", 1);  // from the start again
  app.Step(1.0);
  EXPECT_EQ(Count(":complete"), 0);
  app.Step(0.2);
  EXPECT_EQ(Count(":complete"), 1);
  EXPECT_EQ(Count("open:start"), 2);

  a->Play("go", 1);
  app.Step(0.4);
  a->Stop();
  EXPECT_FALSE(a->IsPlaying());
  app.Step(2);
  EXPECT_EQ(Count("go:complete"), 0);
  // A stopped armature must leave no due time behind, or stepping to the next due time would still
  // wake up for it.
  EXPECT_FALSE(app.Service<AnimationSystem>().NextDue().has_value());
}

TEST_F(ArmatureTest, TimeScaleAndUnknownAnimations) {
  LogCapture log;
  Armature* a = MakeArmature();
  EXPECT_FALSE(a->Play("dance"));
  EXPECT_TRUE(log.Contains("has no animation 'dance'"));
  // At double speed the 1.2 s animation ends after 0.6 s.
  a->SetTimeScale(2);
  a->Play("open", 1);
  app.Step(0.6);
  EXPECT_EQ(Count(":complete"), 1);
}

TEST_F(ArmatureTest, ZeroLengthAnimationCompletesOnItsFirstFrame) {
  Armature* a = MakeArmature();
  a->AddAnimation("blink", 0, 1);
  // The count passed to Play wins over the one the animation was added with, so both plays finish
  // within a single frame.
  a->Play("blink", 2);
  app.Step(0.016);
  EXPECT_EQ(Count("blink:loopComplete"), 2);
  EXPECT_EQ(Count("blink:complete"), 1);
}

TEST_F(ArmatureTest, ReadsAnimationsAndAutoPlaysFromTemplateProperties) {
  const auto props = nlohmann::ordered_json::parse(R"({
    "animations": [{"name": "open", "length": 1.2, "playTimes": 1},
                   {"name": "idle", "length": 2, "playTimes": 0, "scale": [[0, 1, 1], [1, 1.2, 1.2], [2, 1, 1]]}],
    "animation": "idle", "playTimes": -1
  })");
  // Inactive while the properties are read, so that the automatic play happens on activation, with
  // the animations already known.
  obj->SetActive(false);
  auto* a = obj->AddComponent<Armature>();
  PropertyReader reader(&props, "Logo.json:Logo");
  a->ReadProperties(reader);
  EXPECT_TRUE(reader.Ok()) << (reader.Errors().empty() ? "" : reader.Errors().front());
  EXPECT_EQ(a->AnimationNames(), (std::vector<std::string>{"open", "idle"}));
  obj->SetActive(true);
  EXPECT_EQ(a->LastAnimationName(), "idle");
  app.Step(1);
  // One second in lies exactly on the middle scale key, whose x value is 1.2.
  EXPECT_NEAR(obj->Transform().scale.x, 1.2f, 1e-5);

  const auto bad = nlohmann::ordered_json::parse(R"({"animations": [{"name": "x", "length": 1, "playTimes": -2}]})");
  auto* b = SceneObject::Create("B")->AddComponent<Armature>();
  PropertyReader badReader(&bad, "B.json:B");
  b->ReadProperties(badReader);
  ASSERT_FALSE(badReader.Ok());
  EXPECT_NE(badReader.Errors().front().find("\"playTimes\" must be 0"), std::string::npos);
}
