// InputGuard: a view that opened by itself takes no presses for a short while, so that a tap
// meant for what lay below it is not taken by the view. The input dispatcher swallows a press
// on anything at or under a guarded object until the guard's end (unscaled time).
//
//   engine::InputGuard::Guard(view, 0.3);   // presses on the view do nothing for 0.3 s
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class InputGuard : public Component {
 public:
  // Unscaled time at which the view takes presses again.
  double until = 0;

  // Guards the object (adding the component, or lengthening its guard) for `seconds` from now.
  static void Guard(SceneObject* object, double seconds);
  // Some active guard at or above the object is still running.
  static bool Blocks(const SceneObject* object);
};

}  // namespace engine
