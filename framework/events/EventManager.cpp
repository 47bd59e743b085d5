// The event bus: one signal per name, its registrations keyed by owner.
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
  if (it == map.end()) it = map.try_emplace(std::string(id)).first;
  EventCluster& cluster = it->second;
  for (const auto& [owner, connection] : cluster.owners)
    if (owner == o) return;  // the earlier registration stays
  // A registration without owner counts but is never called.
  cluster.owners.emplace_back(o, cluster.signal.Connect(o ? std::move(action) : EventAction{}));
}

void EventManager::removeEventListener(std::string_view id, const EventAction&, const void* o) {
  auto& map = dic();
  auto it = map.find(id);
  if (it == map.end()) return;
  auto& owners = it->second.owners;
  for (auto e = owners.begin(); e != owners.end(); ++e) {
    if (e->first != o) continue;
    owners.erase(e);  // ends the subscription: a send in progress no longer calls it
    return;
  }
}

void EventManager::sendEvent(std::string_view id, const std::any& param) {
  auto& map = dic();
  auto it = map.find(id);
  if (it == map.end()) return;
  // Map nodes stay put when other names are added, and are never erased, so the signal
  // outlives the callbacks.
  it->second.signal.Invoke(param);
}

int EventManager::ListenerCount(std::string_view id) {
  auto& map = dic();
  auto it = map.find(id);
  if (it == map.end()) return 0;
  return it->second.signal.Count();
}

EventChannel::EventChannel(std::string_view id) {
  auto& map = EventManager::dic();
  auto it = map.find(id);
  if (it == map.end()) it = map.try_emplace(std::string(id)).first;
  cluster_ = &it->second;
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
