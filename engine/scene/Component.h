// Components: behaviour attached to a scene object. Hooks, in the order they run:
//   Awake      when added to an active object, or when its object first becomes active
//   OnEnable   after Awake, and whenever it becomes enabled and active again
//   Start      once, in the frame loop's start step before its first Update
//   FixedUpdate / Update / LateUpdate   each fixed step / frame while active and enabled
//   OnDisable  when it stops being enabled-and-active (also before destruction)
//   OnDestroy  once, at the end of the frame in which it (or its object) was destroyed
// Routines started by a component stop when it is destroyed or its object is deactivated;
// subscriptions it keeps (Listen, Keep) end when it is destroyed.
#pragma once

#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <utility>

namespace engine {

class PropertyReader;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // ---- identity ---------------------------------------------------------------------------
  SceneObject* Owner() const { return owner_; }
  SceneObject* gameObject() const { return owner_; }
  Handle<Component> GetHandle() { return {this, life_}; }
  template <class T>
  Handle<T> GetHandleAs() {
    return Handle<T>(dynamic_cast<T*>(this), life_);
  }
  // The type name it was registered under for templates ("" when made in code).
  const std::string& TypeName() const { return typeName_; }
  void SetTypeName(std::string name) { typeName_ = std::move(name); }

  // ---- state ------------------------------------------------------------------------------
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy() && !dying_; }
  bool IsDestroying() const { return dying_; }
  // Queues this component alone for destruction at the end of the frame.
  static void Destroy(Component* component);

  // ---- shortcuts to the owner -------------------------------------------------------------
  template <class T>
  T* GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
  }
  RectTransform& Transform() { return owner_->Transform(); }

  // Takes the properties given in an object template (before Awake). The default takes none.
  virtual void ReadProperties(PropertyReader& props) { (void)props; }

  // ---- routines ---------------------------------------------------------------------------
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // ---- subscriptions ----------------------------------------------------------------------
  // Keeps a subscription for this component's life: it ends when the component is destroyed
  // (with its OnDestroy), or with the component object itself.
  void Keep(Connection connection) { connections_ += std::move(connection); }
  // Subscribes `callback` to `source` (a signal or UI event) for this component's life.
  template <class Source, class F>
  void Listen(Source& source, F&& callback) {
    Keep(source.Connect(std::forward<F>(callback)));
  }

 protected:
  // For a component whose presence and enabled flag decide something for every object below
  // its owner (a canvas group): its arrival, enabling, disabling and removal then move
  // SceneObject::AncestryEpoch. Set in the constructor.
  void MarkDecidesForDescendants() { decidesForDescendants_ = true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions do nothing and tell the scene that this type has no such step, so that
  // the frame loop stops calling it; an override must therefore never call them.
  virtual void FixedUpdate() { unusedSteps_ |= StepBit(kFixedStep); }
  virtual void Update() { unusedSteps_ |= StepBit(kUpdateStep); }
  virtual void LateUpdate() { unusedSteps_ |= StepBit(kLateStep); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  // The per-frame steps, each with its own list in the scene.
  enum Step { kFixedStep, kUpdateStep, kLateStep, kStepCount };
  static constexpr unsigned char StepBit(int step) { return static_cast<unsigned char>(1u << step); }
  // Brings the hook state in line with IsActiveAndEnabled (awake, enable or disable).
  void Refresh(bool objectDeactivated);
  // Disable and destroy hooks, routines stopped, registry slot freed; runs once.
  void Teardown();

  SceneObject* owner_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool dying_ = false;
  bool tornDown_ = false;
  bool decidesForDescendants_ = false;
  bool registered_ = false;
  unsigned char unusedSteps_ = 0;             // steps whose base version ran: never called again
  int stepIndex_[kStepCount] = {-1, -1, -1};  // where it sits in the scene's step lists
  ScopedConnections connections_;
  LifeToken life_;
};

}  // namespace engine
