// The frame loop's fixed order, fixed steps, time scaling and suspension.
#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records what the frame loop runs, in the order it runs it, and checks the clock that drives it.
// A frame system, a component and a routine all append short words to this shared list while
// Application::Step carries out one frame. Tests clear the list after setup, step by a chosen time
// and compare the words. The timing tests read the Time values or a step counter instead, and feed
// the loop infinite, negative and not-a-number times.
std::vector<std::string> g_order;

class StageRecorder final : public FrameSystem {
 public:
  void RunStage(FrameStage stage) override {
    switch (stage) {
      case FrameStage::Input:
        g_order.push_back("input");
        break;
      case FrameStage::Animate:
        g_order.push_back("animate");
        break;
      case FrameStage::Render:
        g_order.push_back("render");
        break;
    }
  }
  // Has to name the same stages as the switch above, since this mask tells the loop which stages
  // to call the system for.
  unsigned Stages() const override {
    return StageBit(FrameStage::Input) | StageBit(FrameStage::Animate) | StageBit(FrameStage::Render);
  }
};

class HookRecorder : public Component {
 public:
  int fixedSteps = 0;

 protected:
  void Start() override { g_order.push_back("start"); }
  void FixedUpdate() override {
    ++fixedSteps;
    g_order.push_back("fixed");
  }
  void Update() override { g_order.push_back("update"); }
  void LateUpdate() override { g_order.push_back("late"); }
  void OnDestroy() override { g_order.push_back("destroy"); }
};

// Never returns by itself. The end-of-frame form waits for the next frame after logging, so that
// it logs at most once per frame.
Routine EveryStep(bool endOfFrame) {
  for (;;) {
    if (endOfFrame) {
      co_await EndOfFrame();
      g_order.push_back("endofframe");
      co_await NextFrame();
    } else {
      co_await NextFrame();
      g_order.push_back("routine");
    }
  }
}

}  // namespace

TEST(FrameLoop, StagesRunInTheirFixedOrder) {
  Application app(std::make_unique<SteppedClockSource>());
  app.Service<StageRecorder>();
  SceneObject* o = SceneObject::Create("A");
  auto* rec = o->AddComponent<HookRecorder>();
  rec->StartRoutine(EveryStep(false));
  rec->StartRoutine(EveryStep(true));
  // Drops whatever setup has logged, so the list holds exactly one frame.
  g_order.clear();
  app.Step(0.02);  // exactly one fixed step
  // Destruction is deferred: the comparison below still finds no "destroy", and the hook runs
  // during the next step.
  o->Destroy();
  EXPECT_EQ(g_order, (std::vector<std::string>{"input", "start", "fixed", "update", "routine", "animate", "late",
                                               "endofframe", "render"}));
  g_order.clear();
  app.Step(0.001);
  EXPECT_EQ(g_order.back(), "render");
  EXPECT_EQ(g_order[g_order.size() - 2], "destroy") << "destroys run after end-of-frame waits, before render";
}

TEST(FrameLoop, FixedStepsCatchUpWithGameTime) {
  Application app(std::make_unique<SteppedClockSource>());
  auto* rec = SceneObject::Create("A")->AddComponent<HookRecorder>();
  app.Step(0.0);
  app.Step(0.1);  // five fixed steps of 0.02 s
  EXPECT_EQ(rec->fixedSteps, 5);
  // Half a fixed step is carried over, not rounded up. The next 0.01 completes it, and 0.12 s in
  // total makes six steps of 0.02.
  app.Step(0.01);
  EXPECT_EQ(rec->fixedSteps, 5);
  app.Step(0.01);
  EXPECT_EQ(rec->fixedSteps, 6);
}

TEST(FrameLoop, TimeScaleAndSuspension) {
  Application app(std::make_unique<SteppedClockSource>());
  // The scale is static state shared by the tests in this process, which is why it is set back to
  // 1 at the end.
  Time::SetTimeScale(0.5);
  app.Step(1.0);
  EXPECT_DOUBLE_EQ(Time::time(), 0.5);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.0);
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.5);
  app.SetSuspended(true);
  app.Step(2.0);
  EXPECT_DOUBLE_EQ(Time::time(), 0.5) << "game time stops while suspended";
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.0);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 3.0) << "real time goes on";
  // The suspended step still counts as a frame, though only real time moved: 1 + 2 = 3 s.
  EXPECT_EQ(Time::frameCount(), 2);
  Time::SetTimeScale(1.0);
}

TEST(FrameLoop, ComponentAddedDuringUpdateStartsNextFrame) {
  Application app(std::make_unique<SteppedClockSource>());
  struct Spawner : Component {
    HookRecorder* spawned = nullptr;
    void Update() override {
      // The check keeps it to one added component, however many frames run.
      if (!spawned) spawned = Owner()->AddComponent<HookRecorder>();
    }
  };
  auto* s = SceneObject::Create("A")->AddComponent<Spawner>();
  g_order.clear();
  app.Step(0.001);
  ASSERT_NE(s->spawned, nullptr);
  EXPECT_EQ(std::count(g_order.begin(), g_order.end(), "update"), 0) << "no update before its start";
  app.Step(0.001);
  // The list is not cleared between the two steps, so "start" at the front shows that the new
  // component ran no hook at all in the frame that added it.
  EXPECT_EQ(g_order.front(), "start");
}

TEST(FrameLoop, SteppingToTheNextDueTimeIsSafeForAnyDueTime) {
  struct Case {
    const char* name;
    double due;
    double step;  // what StepToNextDue(0.1, 1) takes
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The step is the time left until the due time, held between 0.1 and 1: 0.25 passes unchanged,
  // -5 is raised to 0.1 and 1e308 is cut to 1. Not-a-number has no order to clamp by and must take
  // the upper limit.
  const Case cases[] = {
      {"far away", 1e308, 1.0}, {"infinite", inf, 1.0}, {"not a number", std::nan(""), 1.0},
      {"in the past", -5, 0.1}, {"soon", 0.25, 0.25},   {"negative infinity", -inf, 0.1},
  };
  for (const Case& c : cases) {
    // A new application for each case starts the clock at 0, so the due time equals the wait.
    Application app(std::make_unique<SteppedClockSource>());
    app.AddDueTimeProvider([due = c.due]() -> std::optional<double> { return due; });
    EXPECT_DOUBLE_EQ(app.StepToNextDue(0.1, 1.0), c.step) << c.name;
    EXPECT_TRUE(std::isfinite(Time::time())) << c.name;
  }
  // Whatever a caller passes, the clock moves by a finite amount and stays finite.
  Application app(std::make_unique<SteppedClockSource>());
  app.Step(inf);
  app.Step(std::nan(""));
  app.Step(-1);
  // An infinite, not-a-number or negative step must move the clock by nothing.
  EXPECT_EQ(Time::time(), 0.0);
  // With neither limit usable and nothing due, the step falls back to one second.
  EXPECT_DOUBLE_EQ(app.StepToNextDue(std::nan(""), inf), 1.0);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
}

TEST(FrameLoop, AWaitOfNoNumberEndsInsteadOfLookingDueForEver) {
  Application app(std::make_unique<SteppedClockSource>());
  auto* rec = SceneObject::Create("A")->AddComponent<HookRecorder>();
  bool done = false;
  // The flag is a parameter, not a capture. The lambda object dies at the end of this statement
  // while the coroutine lives on, so captures would dangle; parameters are kept in the coroutine
  // frame, and the variable referred to outlives both steps.
  rec->StartRoutine([](bool& flag) -> Routine {
    co_await WaitSeconds(std::nan(""));
    flag = true;
  }(done));
  app.StepToNextDue(0.1, 1.0);
  app.StepToNextDue(0.1, 1.0);
  EXPECT_TRUE(done);
}

namespace {
// An input-stage system that records its tag, at a chosen order within the stage.
template <int Tag, int Order>
class OrderedInput final : public FrameSystem {
 public:
  void RunStage(FrameStage) override { g_order.push_back("input" + std::to_string(Tag)); }
  unsigned Stages() const override { return StageBit(FrameStage::Input); }
  int StageOrder() const override { return Order; }
};
}  // namespace

TEST(FrameLoop, SystemsRunByStageOrderThenInstallOrder) {
  Application app(std::make_unique<SteppedClockSource>());
  // Each pair of template arguments is a type of its own, so each of these calls installs another
  // system.
  app.Service<OrderedInput<1, FrameOrder::Default>>();
  app.Service<OrderedInput<2, FrameOrder::Default>>();
  app.Service<OrderedInput<3, FrameOrder::Backend>>();  // installed last, runs first
  app.Service<OrderedInput<4, 5>>();
  app.Service<OrderedInput<5, FrameOrder::Default>>();
  g_order.clear();
  app.Step(0.001);
  // Backend order comes before Default, and 5 after it. Systems 1, 2 and 5 share one order and
  // keep their install sequence, although 4 was installed before 5.
  EXPECT_EQ(g_order, (std::vector<std::string>{"input3", "input1", "input2", "input5", "input4"}));
}
