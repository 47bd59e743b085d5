// Component hook order, deferred destroy, weak handles, routines and kept subscriptions on a
// stepped clock.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Drives an Application one Step at a time and checks what components and routines did in each
// frame. Recorder, UpdateOnly and FixedAndLate append their tag and the hook's name to this shared
// list, so one comparison checks both which hooks ran and in what order. The list outlives each
// test, so SceneTest clears it before the next one and builds a new Application. Some effects come
// at once, inside the call that causes them, while destruction and waits finish inside app.Step,
// which is why tests look both before and after a step.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { g_calls.push_back(tag_ + ":Awake"); }
  void OnEnable() override { g_calls.push_back(tag_ + ":OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ":Start"); }
  void Update() override {
    // Each frame is counted but only the first is recorded, so expected lists stay the same length
    // however many steps a test takes.
    ++updates;
    if (updates == 1) g_calls.push_back(tag_ + ":Update");
  }
  void OnDisable() override { g_calls.push_back(tag_ + ":OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ":OnDestroy"); }

 private:
  std::string tag_;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Time moves only by what a test passes to Step, so waits come due on the same frame at any
  // machine speed.
  Application app{std::make_unique<SteppedClockSource>()};
};

}  // namespace

TEST_F(SceneTest, HooksRunInLifecycleOrder) {
  SceneObject* o = SceneObject::Create("A");
  o->AddComponent<Recorder>("a");
  // Awake and OnEnable have run inside AddComponent, before any frame; Start waits for the first
  // Step and comes just before the first Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  app.Step(0.016);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
  // Taken while o is alive: after the second Step o dangles, and only the handle can still be
  // asked.
  Handle<SceneObject> h = o->GetHandle();
  o->Destroy();
  EXPECT_TRUE(h) << "destroy waits for the end of the frame";
  EXPECT_TRUE(o->IsDestroying());
  EXPECT_EQ(SceneObject::FindPath("A"), nullptr) << "lookups skip objects being destroyed";
  app.Step(0.016);
  EXPECT_FALSE(h);
  EXPECT_EQ(g_calls.back(), "a:OnDestroy");
  EXPECT_EQ(SceneObject::FindPath("A"), nullptr);
}

TEST_F(SceneTest, InactiveObjectAwakesWhenActivated) {
  SceneObject* parent = SceneObject::Create("P");
  // Switched off before the child exists, so the component is added under an inactive parent and
  // even its Awake is held back.
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("C", parent);
  auto* r = child->AddComponent<Recorder>("c");
  EXPECT_TRUE(g_calls.empty());
  app.Step(0.016);
  EXPECT_EQ(r->updates, 0);
  // The held hooks run inside this call, without a Step; the first Update still needs a frame.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  app.Step(0.016);
  EXPECT_EQ(r->updates, 1);
  parent->SetActive(false);
  EXPECT_EQ(g_calls.back(), "c:OnDisable");
}

TEST_F(SceneTest, HandleReadsEmptyAfterDestroy) {
  SceneObject* o = SceneObject::Create("A");
  auto* r = o->AddComponent<Recorder>("a");
  Handle<SceneObject> ho = o->GetHandle();
  // The component is never destroyed by itself here; its handle must empty because its object
  // goes.
  Handle<Recorder> hr = r->GetHandleAs<Recorder>();
  SceneObject::Destroy(o);
  EXPECT_TRUE(ho);
  app.Step(0.016);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.Get(), nullptr);
}

TEST_F(SceneTest, PathsAndFind) {
  SceneObject* root = SceneObject::Create("GameRoot");
  SceneObject* gui = SceneObject::Create("GUI", root);
  SceneObject* normal = SceneObject::Create("Normal", gui);
  EXPECT_EQ(normal->Path(), "GameRoot/GUI/Normal");
  EXPECT_EQ(SceneObject::FindPath("GameRoot/GUI/Normal"), normal);
  // Find starts below the object it is called on, so root's own name is left out, while FindPath
  // begins with the name of the top object.
  EXPECT_EQ(root->Find("GUI/Normal"), normal);
  EXPECT_EQ(root->Find("GUI/Missing"), nullptr);
}

namespace {
// The result is written through the pointer, so the caller's variable must outlive the routine; a
// value of -1 left in place means it never resumed.
Routine WaitThenMark(double seconds, double* resumedAt) {
  co_await WaitSeconds(seconds);
  *resumedAt = Time::time();
}
Routine Inner(int* steps) {
  ++*steps;
  co_await NextFrame();
  ++*steps;
}
Routine Outer(int* steps, bool* done) {
  co_await Inner(steps);
  co_await Inner(steps);
  *done = true;
}
}  // namespace

TEST_F(SceneTest, RoutineWaitsResumeOnFirstFrameAtOrAfterTheirTime) {
  auto* r = SceneObject::Create("A")->AddComponent<Recorder>("a");
  double resumedAt = -1;
  r->StartRoutine(WaitThenMark(1.5, &resumedAt));
  // Fourteen steps reach 1.4, short of 1.5, and the fifteenth gets there. The tolerance below is
  // for 0.1, which has no exact binary form and is summed fifteen times.
  for (int i = 0; i < 14; ++i) app.Step(0.1);
  EXPECT_EQ(resumedAt, -1);
  app.Step(0.1);
  EXPECT_NEAR(resumedAt, 1.5, 1e-9);
}

TEST_F(SceneTest, NestedRoutinesRunInSequence) {
  auto* r = SceneObject::Create("A")->AddComponent<Recorder>("a");
  int steps = 0;
  bool done = false;
  r->StartRoutine(Outer(&steps, &done));
  EXPECT_EQ(steps, 1);
  app.Step(0.016);
  // StartRoutine ran the first Inner up to its wait, giving 1. This one frame resumes it (2), lets
  // it end, and goes straight on into the second Inner up to its wait (3). The next frame adds the
  // last one and finishes Outer.
  EXPECT_EQ(steps, 3);
  app.Step(0.016);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(done);
  EXPECT_EQ(app.Routines().Count(), 0);
}

TEST_F(SceneTest, RoutineStopsWithItsOwner) {
  SceneObject* o = SceneObject::Create("A");
  auto* r = o->AddComponent<Recorder>("a");
  double resumedAt = -1;
  r->StartRoutine(WaitThenMark(0.5, &resumedAt));
  o->Destroy();
  app.Step(0.016);
  EXPECT_EQ(app.Routines().Count(), 0);
  // Goes past the 0.5 the routine was waiting for, so a routine that had survived its owner would
  // have written resumedAt by now.
  app.Step(1.0);
  EXPECT_EQ(resumedAt, -1);
}

// A component subscribed through Listen (or Keep) is called while it lives and never once it is
// destroyed, whether it goes alone or with its object, and even if the signal is on another
// object that stays.
TEST_F(SceneTest, SubscriptionsAComponentKeepsEndWhenItIsDestroyed) {
  // Shared by both cases and outliving their components. Each case must leave it empty, since the
  // callbacks refer to vectors that end with the loop's round.
  Signal<int> pressed;
  struct Case {
    const char* what;
    std::function<void(SceneObject*, Component*)> destroy;
  };
  const Case cases[] = {
      {"the component alone", [](SceneObject*, Component* c) { Component::Destroy(c); }},
      {"with its object", [](SceneObject* o, Component*) { o->Destroy(); }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    std::vector<int> heard, kept;
    SceneObject* o = SceneObject::Create("Listener");
    auto* c = o->AddComponent<Recorder>("l");
    c->Listen(pressed, [&heard](int v) { heard.push_back(v); });
    c->Keep(pressed.Connect([&kept](int v) { kept.push_back(v); }));
    pressed.Invoke(1);
    tc.destroy(o, c);
    app.Step(0.016);  // destroyed at the end of the frame
    pressed.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(kept, (std::vector<int>{1}));
    EXPECT_TRUE(pressed.Empty());
  }
}

TEST_F(SceneTest, SteppedClockJumpsToNextDue) {
  auto* r = SceneObject::Create("A")->AddComponent<Recorder>("a");
  double resumedAt = -1;
  r->StartRoutine(WaitThenMark(3.0, &resumedAt));
  app.Step(0.0);
  const double step = app.StepToNextDue(1.0 / 60, 10.0);
  // The step is the whole remaining wait, neither the 1/60 nor the 10 passed in, and the routine
  // resumes within that same call.
  EXPECT_NEAR(step, 3.0, 1e-9);
  EXPECT_NEAR(resumedAt, 3.0, 1e-9);
}

namespace {
// Runs a callback from OnEnable: a hook that changes the tree while it is being switched on.
class OnEnableHook : public Component {
 public:
  explicit OnEnableHook(std::function<void()> hook) : hook_(std::move(hook)) {}

 protected:
  void OnEnable() override {
    // The callback stays in place after running, so it acts on every enabling; the test below
    // relies on this when it switches the parent on twice.
    if (hook_) hook_();
  }

 private:
  std::function<void()> hook_;
};
}  // namespace

TEST_F(SceneTest, AHookThatSwitchesTheParentOffStopsTheWalkThatSwitchedItOn) {
  SceneObject* parent = SceneObject::Create("P");
  parent->SetActive(false);
  SceneObject* a = SceneObject::Create("A", parent);
  SceneObject* b = SceneObject::Create("B", parent);
  SceneObject* c = SceneObject::Create("C", parent);
  a->AddComponent<OnEnableHook>([parent] { parent->SetActive(false); });
  b->AddComponent<Recorder>("b");
  c->AddComponent<Recorder>("c");
  // A comes first, and its OnEnable turns P off from inside this very call. The walk has to notice
  // before it reaches B and C, or their recorders would wake under an inactive parent.
  parent->SetActive(true);
  EXPECT_FALSE(parent->ActiveInHierarchy());
  for (SceneObject* child : {a, b, c}) EXPECT_FALSE(child->ActiveInHierarchy()) << child->Name();
  EXPECT_TRUE(g_calls.empty()) << "no sibling is enabled under a parent that is off";
  parent->SetActive(true);  // the hook switches it off again, every time
  EXPECT_FALSE(b->ActiveInHierarchy());
}

TEST_F(SceneTest, ChildrenMadeOrMovedByAHookAreSwitchedOnce) {
  SceneObject* parent = SceneObject::Create("P");
  parent->SetActive(false);
  SceneObject* shelf = SceneObject::Create("Shelf");
  shelf->SetActive(false);
  SceneObject* a = SceneObject::Create("A", parent);
  SceneObject* moved = SceneObject::Create("Moved", parent);
  moved->AddComponent<Recorder>("moved");
  // Captures by reference, which holds because the hook first runs from SetActive below, while
  // these locals live. It takes one child away before the walk reaches it and adds another during
  // the walk.
  a->AddComponent<OnEnableHook>([&] {
    moved->SetParent(shelf);
    SceneObject::Create("New", parent)->AddComponent<Recorder>("new");
  });
  parent->SetActive(true);
  // New's hooks appear once although it joined the children in mid-walk, and Moved has none
  // because Shelf is off.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"new:Awake", "new:OnEnable"}));
  EXPECT_FALSE(moved->ActiveInHierarchy());
  EXPECT_EQ(parent->ChildCount(), 2);
}

namespace {
// Steps recorded as "tag.step"; each overrides only the steps it is given.
class UpdateOnly : public Component {
 public:
  explicit UpdateOnly(std::string tag, std::function<void()> onUpdate = {})
      : tag_(std::move(tag)), onUpdate_(std::move(onUpdate)) {}

 protected:
  void Update() override {
    g_calls.push_back(tag_ + ".U");
    // The callback is taken out of the member before it is called, so it runs on the first Update
    // only; otherwise another "late" would be added every frame.
    if (onUpdate_) std::exchange(onUpdate_, {})();
  }

 private:
  std::string tag_;
  std::function<void()> onUpdate_;
};
class FixedAndLate : public Component {
 public:
  explicit FixedAndLate(std::string tag) : tag_(std::move(tag)) {}

 protected:
  void FixedUpdate() override { g_calls.push_back(tag_ + ".F"); }
  void LateUpdate() override { g_calls.push_back(tag_ + ".L"); }

 private:
  std::string tag_;
};
class NoSteps : public Component {};
}  // namespace

// The frame loop stops calling a step a component's type does not have; the others keep their
// order, a component added during a walk waits for the next frame, and a component that left
// every list is still counted until it is destroyed.
TEST_F(SceneTest, EachStepRunsInOrderForTheComponentsThatHaveIt) {
  SceneObject* o = SceneObject::Create("O");
  auto* plain = o->AddComponent<NoSteps>();
  o->AddComponent<UpdateOnly>("a", [o] { o->AddComponent<UpdateOnly>("late"); });
  auto* b = o->AddComponent<FixedAndLate>("b");
  o->AddComponent<UpdateOnly>("c");
  // Read before the first frame adds "late", hence the live + 1 expected later; destroying plain
  // brings the count back to live.
  const int live = app.GetScene().LiveComponentCount();
  const auto frame = [&] {
    g_calls.clear();
    app.Step(0.02);  // one fixed step a frame
    return g_calls;
  };
  using Calls = std::vector<std::string>;
  // Order goes by step first, then by when components were added: b stands between a and c, yet
  // its fixed step precedes both updates and its late step follows them.
  EXPECT_EQ(frame(), (Calls{"b.F", "a.U", "c.U", "b.L"})) << "the new one waits";
  EXPECT_EQ(frame(), (Calls{"b.F", "a.U", "c.U", "late.U", "b.L"}));
  b->SetEnabled(false);
  EXPECT_EQ(frame(), (Calls{"a.U", "c.U", "late.U"}));
  b->SetEnabled(true);
  EXPECT_EQ(frame(), (Calls{"b.F", "a.U", "c.U", "late.U", "b.L"})) << "back in its place";
  EXPECT_EQ(app.GetScene().LiveComponentCount(), live + 1);
  Component::Destroy(plain);
  // Destroy only takes effect in a frame, so one must pass before counting; its calls are not
  // looked at.
  frame();
  EXPECT_EQ(app.GetScene().LiveComponentCount(), live) << "one with no steps is counted out when destroyed";
  o->AddComponent<FixedAndLate>("d");
  // Added between frames, d takes part in the very next one, unlike "late", which was added during
  // a walk.
  EXPECT_EQ(frame(), (Calls{"b.F", "d.F", "a.U", "c.U", "late.U", "b.L", "d.L"}))
      << "a newcomer after the holes closed";
}
