// The scene: a hidden root that owns the root objects, the registry of live components that
// the frame loop walks, the queue of components waiting for Start, and the queue of
// objects and components to destroy at the end of the frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class SceneObject;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that SceneObject::Create uses when given no parent.
  static Scene* Current();

  SceneObject* Root() const { return root_.get(); }
  int RootCount() const;
  SceneObject* RootAt(int index) const;

  // Size of the space that root objects lay out in (the screen, in pixels).
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }

  // ---- frame loop steps -------------------------------------------------------------------
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  // Destroys what was queued this frame (hooks first, then frees memory).
  void RunDestroys();
  // Destroys every object now (used when the scene itself goes away).
  void Clear();

  int LiveComponentCount() const { return liveCount_; }
  bool HasPendingDestroys() const { return !destroyQueue_.empty() || !componentDestroyQueue_.empty(); }

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component* c);
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(SceneObject* o);
  void QueueDestroy(Component* c);
  template <class F>
  void ForEachLive(F&& f);

  std::unique_ptr<SceneObject> root_;
  std::vector<Component*> registry_;
  int liveCount_ = 0;
  bool registryHoles_ = false;
  int walking_ = 0;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<SceneObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  Vec2 screenSize_{720, 1280};
  Scene* previous_ = nullptr;
};

}  // namespace engine
