// Pooling of template copies with delayed return.
#include "sdk/infra/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/routine/Routine.h"

namespace Mox::SDK {

namespace {

// The current game's pool.
struct ThePool {
  // A handle and not a pointer, so Instance() yields null once the component is gone.
  engine::Handle<PoolManager> pool;
};

// The parameters are taken by value because they live in the coroutine frame across the wait;
// references to the caller's locals would dangle by then.
engine::Routine AfterDelay(double seconds, engine::Handle<engine::SceneObject> go,
                           std::function<void(engine::SceneObject*)> then) {
  co_await engine::WaitSeconds(seconds);
  // The object may have been destroyed during the wait, so it is looked up again through its
  // handle and skipped if it is dead or dying.
  if (engine::SceneObject* object = go.Get(); object && !object->IsDestroying()) then(object);
}

}  // namespace

PoolManager* PoolManager::Instance() {
  const ThePool* one = engine::FindCurrent<ThePool>();
  return one ? one->pool.Get() : nullptr;
}

void PoolManager::Awake() {
  // Registers without looking for an earlier pool, which is how the newest one wins.
  engine::Current<ThePool>().pool = GetHandleAs<PoolManager>();
  pool_.clear();
}

void PoolManager::OnDestroy() {
  // Only the registered pool clears the entry; an older pool that is destroyed later must not
  // unregister its successor.
  if (ThePool* one = engine::FindCurrent<ThePool>(); one && one->pool.Is(this)) one->pool.Reset();
}

void PoolManager::Init() { pool_.clear(); }

// Creates an empty queue for a new name. References into a std::map survive later insertions, but
// not the clear() in Init.
PoolManager::Queue& PoolManager::QueueOf(const std::string& name) { return pool_[name]; }

void PoolManager::DropDead(Queue& queue) {
  std::erase_if(queue, [](const engine::Handle<engine::SceneObject>& h) {
    engine::SceneObject* o = h.Get();
    return !o || o->IsDestroying();
  });
}

int PoolManager::PooledCount(std::string_view name) {
  // Uses find and not QueueOf, so that asking for a count doesn't create a pool for the name.
  auto it = pool_.find(name);
  if (it == pool_.end()) return 0;
  DropDead(it->second);
  return static_cast<int>(it->second.size());
}

engine::SceneObject* PoolManager::Make(const engine::ObjectTemplate& tmpl) {
  engine::SceneObject* copy = engine::Templates::Instantiate(tmpl);
  // The name is the pool key: PutObject finds the queue by the object's current name, so a renamed
  // copy goes back to a different pool.
  if (copy) copy->SetName(tmpl.RootName());
  return copy;
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

engine::SceneObject* PoolManager::GetObject(const engine::ObjectTemplate& tmpl) {
  if (!tmpl) return nullptr;
  Queue& queue = QueueOf(tmpl.RootName());
  DropDead(queue);
  if (!queue.empty()) {
    // Get() cannot be null here, because DropDead has just removed every dead handle from this
    // queue.
    engine::SceneObject* object = queue.front().Get();
    queue.pop_front();
    object->SetActive(true);
    return object;
  }
  return Make(tmpl);
}

engine::SceneObject* PoolManager::GetObject(std::string_view templatePath) {
  const std::optional<engine::ObjectTemplate> tmpl = engine::Templates::Load(templatePath);
  return tmpl ? GetObject(*tmpl) : nullptr;
}

void PoolManager::PutObject(engine::SceneObject* go, float t) {
  if (!go || go->IsDestroying()) return;
  // Copied now, so a rename during the delay doesn't change which pool the object returns to.
  const std::string name = go->Name();
  if (pool_.find(name) == pool_.end())
    engine::Log::Debugf("PoolManager: '{}' did not come from the pool; it gets a pool of its own", name);
  Queue& queue = QueueOf(name);
  DropDead(queue);
  // Decided at the time of the call and carried into the delayed step; the queue is not measured
  // again when the delay ends.
  const bool room = static_cast<int>(queue.size()) < maxCount_;
  auto finish = [this, room, name](engine::SceneObject* object) {
    if (!room) {
      object->Destroy();
      return;
    }
    object->SetActive(false);
    // The queue is looked up again and not captured by reference, because Init may have cleared
    // the map during the delay.
    Queue& q = QueueOf(name);
    // A second entry for the same object would let GetObject hand it to two users at once.
    for (const auto& h : q)
      if (h.Get() == object) return;  // put back twice
    q.push_back(object->GetHandle());
  };
  // Zero or negative delays finish within this call, so the object is already hidden or marked for
  // destruction on return.
  if (t <= 0) {
    finish(go);
    return;
  }
  StartRoutine(AfterDelay(t, go->GetHandle(), finish));
}

void PoolManager::Preload(const engine::ObjectTemplate& tmpl, int number) {
  if (!tmpl) return;
  const std::string name = tmpl.RootName();
  // Creates the pool even when `number` is 0, so a later PutObject under this name doesn't log it
  // as foreign.
  QueueOf(name);
  for (int i = 0; i < number; ++i) {
    engine::SceneObject* copy = Make(tmpl);
    if (!copy) return;
    copy->SetActive(false);
    QueueOf(name).push_back(copy->GetHandle());
  }
}

}  // namespace Mox::SDK
