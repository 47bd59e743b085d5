// The reduced-motion switch: one flag read by tweens when they are made and by animation clips
// when they pose an object.
#include "engine/tween/Motion.h"

namespace engine {

namespace {
bool gReduced = false;
}  // namespace

void Motion::SetReduced(bool reduced) { gReduced = reduced; }

bool Motion::Reduced() { return gReduced; }

}  // namespace engine
