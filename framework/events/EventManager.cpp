// The event bus: the process's channels, one per event key type.
#include "framework/events/EventManager.h"

namespace Mox {

namespace event_detail {
size_t NextChannelIndex() {
  static size_t next = 0;
  return next++;
}
}  // namespace event_detail

EventBus& EventManager::Bus() {
  static EventBus bus;
  return bus;
}

}  // namespace Mox
