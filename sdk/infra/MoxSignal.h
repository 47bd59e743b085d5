// Multicast callbacks of the SDK (language changes, balance changes): the program's one signal
// type under the SDK's name. A subscriber keeps the Connection it was given; the subscription
// ends when the Connection is reset or destroyed, so a listener that dies can never be called.
// A callback disconnected during a run is not called later in it; one connected during a run
// waits for the next (see engine/core/Signal.h).
#pragma once

#include "engine/core/Signal.h"

namespace Mox::SDK {

template <class... Args>
using MoxSignal = engine::Signal<Args...>;

}  // namespace Mox::SDK
