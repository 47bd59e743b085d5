// Test helper: keeps what events of the bus carried (their payloads, or the game times they
// came at) for as long as the helper lives.
#pragma once

#include "engine/core/Signal.h"
#include "engine/time/Time.h"
#include "framework/events/EventManager.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace testsupport {

class EventCapture {
 public:
  // Every payload of the event; for an optional payload, the values it held.
  template <class T, Mox::EventKeyType Key>
  std::vector<T>& Capture(const Key& key) {
    using Payload = typename Key::PayloadType;
    static_assert(std::is_same_v<Payload, T> || std::is_same_v<Payload, std::optional<T>>,
                  "capture the event's payload type");
    auto list = std::make_shared<std::vector<T>>();
    kept_.push_back(list);
    connections_ += Mox::EventManager::addEventListener(key, [list](const Payload& p) {
      if constexpr (std::is_same_v<Payload, T>) {
        list->push_back(p);
      } else if (p) {
        list->push_back(*p);
      }
    });
    return *list;
  }
  // The game time of every send of the event.
  template <Mox::EventKeyType Key>
  std::vector<double>& Watch(const Key& key) {
    auto times = std::make_shared<std::vector<double>>();
    kept_.push_back(times);
    connections_ += Mox::EventManager::addEventListener(
        key, [times](const auto&... /*payload*/) { times->push_back(engine::Time::time()); });
    return *times;
  }
  // Stops listening (what was kept stays).
  void Clear() { connections_.Clear(); }

 private:
  engine::ScopedConnections connections_;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace testsupport
