// A multicast callback without arguments whose subscriptions end with their connection
// objects: the program's one signal type (engine/core/Signal.h) under the SDK's names
// Subscribe/Emit. Callbacks may subscribe or disconnect (themselves or others) while it runs;
// one disconnected during an emit is not called afterwards in that emit, one subscribed
// during it waits for the next. Main thread only.
#pragma once

#include "engine/core/Signal.h"

#include <functional>
#include <utility>

namespace Mox::SDK {

// Disconnects its subscription when destroyed (or on Disconnect()).
using SDKConnection = engine::Connection;

class SDKSignal : public engine::Signal<> {
 public:
  // Adds a callback; it stays while the returned connection lives.
  [[nodiscard]] SDKConnection Subscribe(std::function<void()> callback) { return Connect(std::move(callback)); }
  void Emit() { Invoke(); }
};

}  // namespace Mox::SDK
