// The event bus: registrations per name, sends that tolerate changes to the list they walk.
#include "framework/events/EventManager.h"

#include <utility>

namespace Mox {

std::map<std::string, EventCluster, std::less<>>& EventManager::dic() {
  static std::map<std::string, EventCluster, std::less<>> map;
  return map;
}

void EventManager::addEventListener(std::string_view id, EventAction action, const void* o) {
  auto& map = dic();
  auto it = map.find(id);
  if (it == map.end()) it = map.emplace(std::string(id), EventCluster{}).first;
  EventCluster& cluster = it->second;
  for (const EventStruct& e : cluster.events)
    if (!e.removed && e.o == o) return;  // the earlier registration stays
  cluster.events.push_back({std::move(action), o, false});
}

void EventManager::removeEventListener(std::string_view id, const EventAction&, const void* o) {
  auto& map = dic();
  auto it = map.find(id);
  if (it == map.end()) return;
  EventCluster& cluster = it->second;
  for (auto e = cluster.events.begin(); e != cluster.events.end(); ++e) {
    if (e->removed || e->o != o) continue;
    if (cluster.sending > 0) {
      // A send is walking this list: mark it, and drop it when the outermost send ends.
      e->removed = true;
      cluster.hasRemoved = true;
    } else {
      cluster.events.erase(e);
    }
    return;
  }
}

void EventManager::sendEvent(std::string_view id, const std::any& param) {
  auto& map = dic();
  auto it = map.find(id);
  if (it == map.end()) return;
  // Map nodes stay put when other names are added, so the cluster outlives the callbacks.
  EventCluster& cluster = it->second;
  // Only the registrations present at the start take part; deque elements don't move when
  // callbacks append, and removals during the send only mark.
  const size_t count = cluster.events.size();
  // Ends the send also when a callback throws (the bus doesn't catch; its caller may).
  struct SendScope {
    EventCluster& c;
    explicit SendScope(EventCluster& cl) : c(cl) { ++c.sending; }
    ~SendScope() {
      if (--c.sending == 0 && c.hasRemoved) {
        std::erase_if(c.events, [](const EventStruct& e) { return e.removed; });
        c.hasRemoved = false;
      }
    }
  } scope(cluster);
  for (size_t i = 0; i < count; ++i) {
    EventStruct& e = cluster.events[i];
    if (e.removed || !e.o || !e.action) continue;
    e.action(param);
  }
}

int EventManager::ListenerCount(std::string_view id) {
  auto& map = dic();
  auto it = map.find(id);
  if (it == map.end()) return 0;
  int n = 0;
  for (const EventStruct& e : it->second.events)
    if (!e.removed) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// EventListener
// ---------------------------------------------------------------------------------------------
EventListener::EventListener(std::string id, EventAction action, const void* owner)
    : id_(std::move(id)), owner_(owner) {
  if (owner_) EventManager::addEventListener(id_, std::move(action), owner_);
}

EventListener::EventListener(EventListener&& other) noexcept
    : id_(std::move(other.id_)), owner_(std::exchange(other.owner_, nullptr)) {}

EventListener& EventListener::operator=(EventListener&& other) noexcept {
  if (this != &other) {
    Remove();
    id_ = std::move(other.id_);
    owner_ = std::exchange(other.owner_, nullptr);
  }
  return *this;
}

void EventListener::Remove() {
  if (!owner_) return;
  EventManager::removeEventListener(id_, nullptr, owner_);
  owner_ = nullptr;
}

}  // namespace Mox
