// The scene: a hidden root that owns the root objects, the lists of live components that
// the frame loop walks (one per step; a component leaves a step's list once it shows that its
// type has no such step), the queue of components waiting for Start, and the queue of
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
  // Runs `call` for every started, enabled, live component in the step's list, in the order
  // they were added (those added during the walk wait for the next one).
  template <class F>
  void ForEachLive(int step, F&& call);
  void CloseHoles();

  std::unique_ptr<SceneObject> root_;
  std::vector<Component*> steps_[3];  // Component::Step order
  bool stepHoles_[3] = {false, false, false};
  int liveCount_ = 0;
  int walking_ = 0;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<SceneObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  Vec2 screenSize_{720, 1280};
  Scene* previous_ = nullptr;
};

}  // namespace engine
