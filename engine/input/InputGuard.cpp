// The input guard of views that open by themselves.
#include "engine/input/InputGuard.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void InputGuard::Guard(SceneObject* object, double seconds) {
  if (!object) return;
  auto* guard = object->GetComponent<InputGuard>();
  if (!guard) guard = object->AddComponent<InputGuard>();
  // The later end wins. With `until` at 10.5 and the time at 10.3, guarding for 0.1 s keeps 10.5,
  // while 0.5 s moves it to 10.8.
  guard->until = std::max(guard->until, Time::unscaledTime() + seconds);
}

bool InputGuard::Blocks(const SceneObject* object) {
  const double now = Time::unscaledTime();
  for (const SceneObject* o = object; o; o = o->Parent()) {
    bool blocked = false;
    o->ForEachComponent<InputGuard>([&](InputGuard* g) {
      // The comparison is strict, so presses count again from exactly `until`.
      blocked = g->IsActiveAndEnabled() && now < g->until;
      return !blocked;
    });
    if (blocked) return true;
  }
  return false;
}

}  // namespace engine
