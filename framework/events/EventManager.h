// The process-wide event bus: string-keyed publish/subscribe with one untyped argument
// (std::any; empty for "none"). A registration is identified by its owner: one owner holds at
// most one registration per event name, and removal is by owner. Callbacks run synchronously
// on the sender's thread, in registration order. A callback may add or remove registrations of
// the event being sent: the other registrations are still called exactly once; a registration
// added during the send is first called by the next send, one removed before its turn is not
// called (the rules of engine::Signal, which carries each name's registrations).
//
//   Mox::EventManager::addEventListener(EventID::EVENT_BINGO, [this](const std::any& p) { ... }, this);
//   Mox::EventManager::sendEvent(EventID::EVENT_BINGO, lines);
//   Mox::EventManager::removeEventListener(EventID::EVENT_BINGO, nullptr, this);
#pragma once

#include "engine/core/Signal.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mox {

using EventAction = std::function<void(const std::any& param)>;

// All registrations of one event name, in registration order: one signal, and which owner
// holds which subscription.
struct EventCluster {
  engine::Signal<const std::any&> signal;
  std::vector<std::pair<const void*, engine::Connection>> owners;
};

class EventChannel;

class EventManager {
 public:
  EventManager() = delete;

  // ---- the framework's own events -----------------------------------------------------------
  static constexpr const char* EVENT_UI_OPEN = "EVENT_UI_OPEN";    // a view has opened (no argument)
  static constexpr const char* EVENT_UI_CLOSE = "EVENT_UI_CLOSE";  // a view has closed (no argument)

  // ---- registration -------------------------------------------------------------------------
  // Registers `action` for `id` under owner `o`; an owner already registered for `id` keeps its
  // earlier registration and callback.
  static void addEventListener(std::string_view id, EventAction action, const void* o);
  // Removes the registration of owner `o` for `id` (`action` is not used). Unknown names and
  // owners are ignored.
  static void removeEventListener(std::string_view id, const EventAction& action, const void* o);
  static void removeEventListener(std::string_view id, std::nullptr_t, const void* o) {
    removeEventListener(id, EventAction{}, o);
  }

  // ---- sending ------------------------------------------------------------------------------
  // Calls the callbacks registered for `id` with `param`, before returning. Registrations with
  // no owner or no callback are skipped.
  static void sendEvent(std::string_view id, const std::any& param = {});

  // ---- inspection ---------------------------------------------------------------------------
  // Number of live registrations for `id` (for diagnostics and tests).
  static int ListenerCount(std::string_view id);

 private:
  friend class EventChannel;
  static std::map<std::string, EventCluster, std::less<>>& dic();
};

// One event name looked up once: a sender on a hot path keeps one (a function-local static) and
// sends without the name lookup, and can skip building a payload nobody would receive. The
// same registrations and rules as sendEvent with the name.
//
//   static const Mox::EventChannel ball(EventID::EVENT_RANDOM_BALL);
//   if (ball.HasListeners()) ball.Send(DrawnBall{...});
class EventChannel {
 public:
  explicit EventChannel(std::string_view id);
  void Send(const std::any& param = {}) const { cluster_->signal.Invoke(param); }
  bool HasListeners() const { return !cluster_->owners.empty(); }

 private:
  EventCluster* cluster_;  // the bus never erases a name: valid for the process's life
};

// A registration that ends with its holder: removes itself when destroyed. Make one per event a
// component or object listens to, so that a forgotten removal can't call into a dead owner.
class EventListener {
 public:
  EventListener() = default;
  EventListener(std::string id, EventAction action, const void* owner);
  ~EventListener() { Remove(); }
  EventListener(EventListener&& other) noexcept;
  EventListener& operator=(EventListener&& other) noexcept;
  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  // Removes the registration now (the destructor then does nothing).
  void Remove();
  bool Active() const { return owner_ != nullptr; }

 private:
  std::string id_;
  const void* owner_ = nullptr;
};

}  // namespace Mox
