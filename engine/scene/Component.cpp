// Component hook state machine and routine shortcuts.
#include "engine/scene/Component.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <exception>

namespace engine {

// Runs a component's hooks by comparing the state it should have with the state its flags record.
// Refresh handles Awake, OnEnable and OnDisable and queues Start with the scene, while Teardown
// ends the component for good. Routines are passed to the running application's RoutineRunner with
// this component as owner.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (decidesForDescendants_) SceneObject::AncestryChanged();
  Refresh(false);
}

void Component::Refresh(bool objectDeactivated) {
  if (dying_ || !owner_) return;
  const bool active = owner_->ActiveInHierarchy();
  if (active && !awoken_) {
    // Set before the hook, so a Refresh caused by Awake itself does not run it twice. A disabled
    // component on an active object is awakened too.
    awoken_ = true;
    Awake();
    // Awake may have deactivated the object; enabled_ is likewise read after it.
    if (dying_ || !owner_->ActiveInHierarchy()) return;
  }
  const bool want = active && enabled_;
  if (want && !enabledState_) {
    enabledState_ = true;
    OnEnable();
    if (!started_ && !startQueued_ && owner_->scene_) {
      startQueued_ = true;
      owner_->scene_->QueueStart(this);
    }
  } else if (!want && enabledState_) {
    enabledState_ = false;
    OnDisable();
  }
  // Disabling the component alone leaves its routines running.
  if (objectDeactivated && !active) StopAllRoutines();
}

void Component::Teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  if (enabledState_) {
    enabledState_ = false;
    OnDisable();
  }
  // Comes after OnDisable, so routines started in that hook are stopped as well.
  StopAllRoutines();
  if (awoken_) OnDestroy();
  connections_.Clear();
  dying_ = true;
  if (decidesForDescendants_) SceneObject::AncestryChanged();
  // Empties the scene's slots for this component, so that no walk meets a dangling pointer.
  if (owner_ && owner_->scene_) owner_->scene_->Unregister(this);
}

void Component::Destroy(Component* component) {
  if (!component || component->dying_ || !component->owner_ || !component->owner_->scene_) return;
  component->owner_->scene_->QueueDestroy(component);
}

RoutineId Component::StartRoutine(Routine routine) {
  Application* app = Application::Current();
  if (!app) {
    Log::Error("StartRoutine: no application is running");
    return {};
  }
  // An active object is enough: a disabled component may start routines.
  if (!IsActiveAndEnabled() && !(owner_ && owner_->ActiveInHierarchy())) {
    Log::Errorf("StartRoutine: '{}' is inactive; the routine does not start", owner_ ? owner_->Path() : "?");
    return {};
  }
  return app->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
  if (Application* app = Application::Current()) app->Routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (Application* app = Application::Current()) app->Routines().StopAll(this);
}

}  // namespace engine
