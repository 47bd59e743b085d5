// The scene's registry walk, start queue and deferred destruction.
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps the components of a scene in one list per frame step and calls their hooks from there. A
// component starts in RunStarts before the update walks reach it, and destruction is queued until
// RunDestroys. Removal during a walk leaves a null slot, which is closed when the outermost walk
// ends, so indexes hold while hooks run. Scenes also form a chain through previous_, with the
// newest as the current one.
Scene* g_current = nullptr;
}

Scene::Scene() : root_(new SceneObject("<scene>", this)), previous_(g_current) { g_current = this; }

Scene::~Scene() {
  // Comes before g_current is restored, so hooks run by the teardown still find this scene if it
  // is the current one.
  Clear();
  if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() { return g_current; }

int Scene::RootCount() const { return root_->ChildCount(); }
SceneObject* Scene::RootAt(int index) const { return root_->Child(index); }

// ---------------------------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------------------------
void Scene::Register(Component* c) {
  // Every component enters all the lists at first; whether its type lacks a step shows when the
  // base version runs.
  for (int step = 0; step < Component::kStepCount; ++step) {
    c->stepIndex_[step] = static_cast<int>(steps_[step].size());
    steps_[step].push_back(c);
  }
  c->registered_ = true;
  ++liveCount_;
}

void Scene::Unregister(Component* c) {
  if (!c->registered_) return;
  c->registered_ = false;
  for (int step = 0; step < Component::kStepCount; ++step) {
    int& at = c->stepIndex_[step];
    // ForEachLive has already dropped it from this list.
    if (at < 0) continue;
    steps_[step][static_cast<size_t>(at)] = nullptr;
    at = -1;
    stepHoles_[step] = true;
  }
  --liveCount_;
}

template <class F>
void Scene::ForEachLive(int step, F&& call) {
  ++walking_;
  // Hooks may register components and reallocate the list, hence access by index and not by
  // iterator.
  std::vector<Component*>& list = steps_[step];
  const unsigned char bit = Component::StepBit(step);
  const size_t n = list.size();  // components added during the walk wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabledState_ || c->dying_) continue;
    call(c);
    // Destruction is deferred, so the component is still there; its type has no such step.
    if ((c->unusedSteps_ & bit) && c->stepIndex_[step] >= 0) {
      // From now on the walk skips this component for this step, which saves an empty virtual call
      // each frame.
      list[static_cast<size_t>(c->stepIndex_[step])] = nullptr;
      c->stepIndex_[step] = -1;
      stepHoles_[step] = true;
    }
  }
  if (--walking_ == 0) CloseHoles();
}

// Moves the live entries forward in place, keeping their order: [A, null, B, null, C] becomes [A,
// B, C], with B's index now 1 and C's 2.
void Scene::CloseHoles() {
  for (int step = 0; step < Component::kStepCount; ++step) {
    if (!stepHoles_[step]) continue;
    std::vector<Component*>& list = steps_[step];
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->stepIndex_[step] = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
    stepHoles_[step] = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Frame steps
// ---------------------------------------------------------------------------------------------
void Scene::QueueStart(Component* c) { startQueue_.push_back(c->GetHandle()); }

void Scene::RunStarts() {
  // Starts may add components; those are started in this same step (before any update).
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c || c->started_ || c->dying_) continue;
    if (!c->enabledState_) {  // disabled again before its start: wait until re-enabled
      // Cleared so that Refresh can queue it again when it is next enabled.
      c->startQueued_ = false;
      continue;
    }
    // Set before the hook, as this flag both prevents a second Start and admits the component to
    // the update walks.
    c->started_ = true;
    c->startQueued_ = false;
    c->Start();
  }
  startQueue_.clear();
}

void Scene::RunFixedUpdates() {
  ForEachLive(Component::kFixedStep, [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdates() {
  ForEachLive(Component::kUpdateStep, [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdates() {
  ForEachLive(Component::kLateStep, [](Component* c) { c->LateUpdate(); });
}

// Queuing the same object twice does no harm: once it is freed, the second handle reads as empty
// and is skipped.
void Scene::QueueDestroy(SceneObject* o) { destroyQueue_.push_back(o->GetHandle()); }

void Scene::QueueDestroy(Component* c) { componentDestroyQueue_.push_back(c->GetHandle()); }

void Scene::RunDestroys() {
  // Destroy hooks may destroy more; keep going until the queues are empty.
  for (int round = 0; round < 64 && HasPendingDestroys(); ++round) {
    // The queue is moved out first, so hooks that destroy more add to a fresh queue for the next
    // round and do not disturb this loop.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : components) {
      Component* c = h.Get();
      if (!c) continue;
      c->Teardown();
      // Follows Teardown, which still needs the owner to reach the scene and unregister.
      if (SceneObject* owner = c->owner_) owner->RemoveComponent(c);
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objects) {
      SceneObject* o = h.Get();
      // Also the case for a child queued along with its parent, if the parent was freed first.
      if (!o) continue;
      o->Teardown();
      auto owned = o->Detach();  // freed here, with its subtree
    }
  }
  if (HasPendingDestroys()) Log::Error("Scene: destroy hooks keep destroying objects; the rest waits a frame");
}

void Scene::Clear() {
  // The count is read anew each time, because teardown hooks may add or remove root objects.
  while (root_->ChildCount() > 0) {
    SceneObject* o = root_->Child(root_->ChildCount() - 1);
    o->Teardown();
    auto owned = o->Detach();
  }
  // Cleared last, to drop whatever the teardown hooks queued as well.
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  startQueue_.clear();
}

}  // namespace engine
