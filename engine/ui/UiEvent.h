// A small multicast callback for UI components (a button's onClick, a toggle's
// onValueChanged), over the program's one signal type (engine/core/Signal.h). Listeners are
// called in the order they were added. A listener added while the event runs is called from
// the next Invoke; one removed while it runs is not called, not even later in that Invoke.
// A subscription lives as long as the Connection that Connect() returns; a component keeps
// one for its own life with Component::Listen.
#pragma once

#include "engine/core/Signal.h"

#include <functional>
#include <utility>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Subscribes for as long as the returned Connection lives.
  [[nodiscard]] Connection Connect(Listener listener) { return signal_.Connect(std::move(listener)); }

  // Ends every subscription.
  void RemoveAllListeners() { signal_.DisconnectAll(); }
  int ListenerCount() const { return signal_.Count(); }

  // Calls every listener registered when the call began and still registered.
  void Invoke(Args... args) const { signal_.Invoke(args...); }

 private:
  mutable Signal<Args...> signal_;
};

}  // namespace engine
