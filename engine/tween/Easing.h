// Evaluates the named easing curves through Debian's tweeny. This is the one place that
// includes tweeny: its header needs <cstdint> before it under GCC 12.
#pragma once

#include "engine/tween/Ease.h"

// clang-format off
#include <cstdint>  // must come before tweeny
#include <tweeny/tweeny.h>
// clang-format on

#include <string_view>

namespace engine {

// Progress of the curve at elapsed fraction t. Exactly 0 at t <= 0 and 1 at t >= 1, so a
// tween always lands on its end value whatever the curve does in between.
float EvaluateEase(Ease ease, float t);

// The ease named like the enumerator ("OutBack"); false when the name is unknown.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
