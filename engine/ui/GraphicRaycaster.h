// GraphicRaycaster: switches pointer hit-testing on for the graphics of the canvas on the
// same object (graphics whose nearest canvas it is). Disable the component to make a view
// ignore taps while it animates, without hiding it (templates: "enabled": false).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine
