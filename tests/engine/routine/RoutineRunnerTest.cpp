// Frame routines: each kind of wait, nested routines, stopping (by id, by owner, from inside
// another routine) and the due time the stepped clock jumps to.
#include "engine/app/Application.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  Application app{std::make_unique<SteppedClockSource>()};
  RoutineRunner& runner() { return app.Routines(); }
  std::vector<std::string> log;
};

Routine Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await NextFrame();
  log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent after child");
  co_await WaitSeconds(1);
  log.push_back("parent after 1 s");
}

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceAndContinuesAfterANestedRoutine) {
  const RoutineId id = runner().Start(Parent(log), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  // One step ends the child's wait and carries the parent on into its own one-second wait, which
  // therefore counts from this step and needs both half-second steps below.
  app.Step(0.016);
  EXPECT_EQ(log.back(), "parent after child");
  app.Step(0.5);
  EXPECT_TRUE(runner().IsRunning(id));
  app.Step(0.5);
  EXPECT_EQ(log.back(), "parent after 1 s");
  EXPECT_FALSE(runner().IsRunning(id));
}

TEST_F(RoutineTest, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  auto waitGame = [&]() -> Routine {
    co_await WaitSeconds(1);
    log.push_back("game");
  };
  auto waitReal = [&]() -> Routine {
    co_await WaitRealSeconds(1);
    log.push_back("real");
  };
  runner().Start(waitGame(), nullptr);
  runner().Start(waitReal(), nullptr);
  Time::SetTimeScale(0.5);
  // At half speed one game second takes two clock seconds, so the waits are due at 2 and 1 and the
  // smaller is returned. The first step brings game time to 0.5, the second to 1.
  const std::optional<double> due = runner().NextDue(Time::time(), app.Clock().Now());
  ASSERT_TRUE(due.has_value());
  EXPECT_NEAR(*due, 1.0, 1e-9) << "the real wait is the earlier one";
  app.Step(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  app.Step(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
  // The scale is static state, so it is set back to normal for the tests that follow.
  Time::SetTimeScale(1);
  EXPECT_FALSE(runner().NextDue(Time::time(), app.Clock().Now()).has_value()) << "nothing waits on time any more";
}

TEST_F(RoutineTest, ConditionsAreCheckedOnceAFrame) {
  bool open = false;
  auto gate = [&]() -> Routine {
    co_await WaitUntil([&] { return open; });
    log.push_back("through");
  };
  runner().Start(gate(), nullptr);
  app.Step(0.016);
  app.Step(0.016);
  EXPECT_TRUE(log.empty());
  // Changing the flag resumes nothing by itself; the condition is looked at again in the next
  // step.
  open = true;
  app.Step(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"through"}));
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeWhoeverStopsThem) {
  SceneObject* object = SceneObject::Create("Owner");
  Host* owner = object->AddComponent<Host>();
  auto forever = [&](std::string tag) -> Routine {
    for (;;) {
      co_await NextFrame();
      log.push_back(tag);
    }
  };
  const RoutineId byId = runner().Start(forever("id"), nullptr);
  runner().Start(forever("owned"), owner);
  // Filled in after the stopper has started but before the step that resumes it. The stopper is
  // started first so that its turn comes before the victim's.
  RoutineId victim;
  auto stopper = [&]() -> Routine {
    co_await NextFrame();
    runner().Stop(victim);  // from inside the same routine step
  };
  runner().Start(stopper(), nullptr);
  victim = runner().Start(forever("victim"), nullptr);
  app.Step(0.016);
  EXPECT_EQ(std::count(log.begin(), log.end(), "victim"), 0) << "stopped before its turn in that step";
  runner().Stop(byId);
  object->SetActive(false);  // an inactive owner's routines stop
  log.clear();
  app.Step(0.016);
  app.Step(0.016);
  EXPECT_TRUE(log.empty());
  // Nothing is left: two were stopped by id, one through its owner, and the stopper ran to its
  // end.
  EXPECT_EQ(runner().Count(), 0);
}

}  // namespace
