// The cost of one frame: Application::Tick over a scene of about 2,000 objects (a tree, each
// with a trivial Update component), with about 200 running tweens and 50 frame routines.
#include "engine/app/Application.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Builds a scene, loads it with tweens and routines, and times how long the application takes to
// advance it by 1/60 s. BM_FrameTick owns the application, gets its objects from BuildTree,
// spreads the tweens over them and starts each Ticker on an object's Spinner. The routines all add
// to one counter local to the benchmark, so it has to stay alive while frames are stepped.
class Spinner : public Component {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += 1.0f; }
};

Routine Ticker(int* counter) {
  // The loop has no exit, so a routine never finishes by itself; its 0.05 s wait spans about three
  // 1/60 s steps.
  for (;;) {
    co_await NextFrame();
    ++*counter;
    co_await WaitSeconds(0.05);
  }
}

// Builds a tree: `roots` roots, each with children of children, `total` objects in all.
std::vector<SceneObject*> BuildTree(int total) {
  std::vector<SceneObject*> all;
  all.reserve(static_cast<size_t>(total));
  const int roots = 20;
  for (int r = 0; r < roots && static_cast<int>(all.size()) < total; ++r) all.push_back(SceneObject::Create("Root"));
  // Walks the list while it grows, giving up to four children to each object in creation order.
  // For 2,000 objects the 20 roots lead to levels of 80, 320 and 1,280, and the last 300 go one
  // level deeper.
  for (size_t parent = 0; static_cast<int>(all.size()) < total; ++parent)
    for (int c = 0; c < 4 && static_cast<int>(all.size()) < total; ++c)
      all.push_back(SceneObject::Create("Node", all[parent]));
  for (SceneObject* o : all) o->AddComponent<Spinner>();
  return all;
}

void BM_FrameTick(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  const int routines = static_cast<int>(state.range(2));
  Application app{std::make_unique<SteppedClockSource>()};
  std::vector<SceneObject*> all = BuildTree(objects);
  for (int i = 0; i < tweens; ++i) {
    // 7 shares no factor with 2,000, so even 1,000 tweens land on different objects.
    SceneObject* o = all[static_cast<size_t>(i * 7) % all.size()];
    switch (i % 4) {
      case 0:
        Tween::Move(o, {100, 50}, 1.0f + 0.01f * i).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        Tween::Scale(o, 1.2f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        Tween::Rotate(o, 360, 2).SetEase(Ease::Linear).SetLoops(-1);
        break;
      default:
        Sequence::Create()
            .Append(Tween::MoveX(o, 30, 0.3f))
            .AppendInterval(0.1f)
            .Append(Tween::MoveX(o, -30, 0.3f))
            .AppendCallback([] {})
            .SetLoops(-1);
    }
  }
  int ticks = 0;
  for (int i = 0; i < routines; ++i)
    all[static_cast<size_t>(i * 13) % all.size()]->GetComponent<Spinner>()->StartRoutine(Ticker(&ticks));
  app.Step(1.0 / 60);  // starts and first renders out of the measurement
  for (auto _ : state) app.Step(1.0 / 60);
  state.counters["objects"] = objects;
  state.counters["tweens"] = app.Service<TweenManager>().ActiveCount();
  state.counters["routines"] = app.Routines().Count();
  benchmark::DoNotOptimize(ticks);
}

}  // namespace

// Arguments are objects, tweens and routines; the second set gives the bare scene's cost to
// compare with.
BENCHMARK(BM_FrameTick)
    ->Args({2000, 200, 50})
    ->Args({2000, 0, 0})
    ->Args({2000, 1000, 50})
    ->Unit(benchmark::kMicrosecond);
