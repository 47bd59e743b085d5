// The process-wide event bus with typed events. Each event is a key type that names its payload
// type and carries the event's name as text; a sender hands over exactly that payload type, and
// a listener gets it as a const reference. A subscription lives as long as the Connection it
// returns (keep it as a member of the object whose method it calls), so a listener that is gone
// is never called. Callbacks run synchronously on the sender's thread, in subscription order. A
// callback may subscribe or disconnect while its event is being sent: the others are still
// called exactly once; one added during the send is first called by the next send, one ended
// before its turn is not called (the rules of engine::Signal, which carries each event).
//
//   struct LinesFound : Mox::EventKey<BingoLines> { static constexpr const char* name = "EVENT_BINGO"; };
//   inline constexpr LinesFound EVENT_BINGO{};
//
//   bingo_ = Mox::EventManager::addEventListener(EVENT_BINGO, this, &LevelView::OnEventBingo);
//   Mox::EventManager::sendEvent(EVENT_BINGO, lines);
#pragma once

#include "engine/core/Signal.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Mox {

// The base of every event key: `Payload` is what the event carries (void: nothing). A key type
// adds `static constexpr const char* name`, the event's name as logs and analytics print it.
template <class Payload = void>
struct EventKey {
  using PayloadType = Payload;
};

// The kind of event key a type is: derived from EventKey, with a name.
template <class Key>
concept EventKeyType = requires {
  typename Key::PayloadType;
  { Key::name } -> std::convertible_to<std::string_view>;
};

namespace event_detail {
template <class Payload>
struct SignalFor {
  using Type = engine::Signal<const Payload&>;
};
template <>
struct SignalFor<void> {
  using Type = engine::Signal<>;
};

// Each key type gets a small index into the bus's channels the first time it is used.
size_t NextChannelIndex();
template <class Key>
size_t ChannelIndex() {
  static const size_t index = NextChannelIndex();
  return index;
}

struct ChannelBase {
  virtual ~ChannelBase() = default;
};
template <class Key>
struct Channel final : ChannelBase {
  typename SignalFor<typename Key::PayloadType>::Type signal;
};
}  // namespace event_detail

// The signals of all event keys used so far, one per key type.
class EventBus {
 public:
  template <EventKeyType Key>
  using SignalOf = typename event_detail::SignalFor<typename Key::PayloadType>::Type;

  template <EventKeyType Key>
  SignalOf<Key>& Signal() {
    const size_t index = event_detail::ChannelIndex<Key>();
    if (index >= channels_.size()) channels_.resize(index + 1);
    std::unique_ptr<event_detail::ChannelBase>& channel = channels_[index];
    if (!channel) channel = std::make_unique<event_detail::Channel<Key>>();
    return static_cast<event_detail::Channel<Key>&>(*channel).signal;
  }

 private:
  std::vector<std::unique_ptr<event_detail::ChannelBase>> channels_;  // by key index; never shrinks
};

class EventManager {
 public:
  EventManager() = delete;

  // ---- the framework's own events (no payload) ----------------------------------------------
  struct UiOpen : EventKey<> {
    static constexpr const char* name = "EVENT_UI_OPEN";  // a view has opened
  };
  struct UiClose : EventKey<> {
    static constexpr const char* name = "EVENT_UI_CLOSE";  // a view has closed
  };
  static constexpr UiOpen EVENT_UI_OPEN{};
  static constexpr UiClose EVENT_UI_CLOSE{};

  // ---- subscribing --------------------------------------------------------------------------
  // Subscribes `action`, called with the event's payload (nothing for a payload-less event);
  // the subscription ends with the returned connection.
  template <EventKeyType Key, class F>
  [[nodiscard]] static engine::Connection addEventListener(const Key&, F&& action) {
    using Payload = typename Key::PayloadType;
    if constexpr (std::is_void_v<Payload>) {
      static_assert(std::is_invocable_v<F&>, "this event carries no payload");
    } else {
      static_assert(std::is_invocable_v<F&, const Payload&>, "the callback does not take this event's payload");
    }
    return Bus().Signal<Key>().Connect(std::forward<F>(action));
  }
  // The same for a member function of `owner` taking the payload (by value or reference; no
  // other type) or, for a payload-less event, nothing.
  template <EventKeyType Key, class T, class Arg>
  requires std::same_as < std::remove_cvref_t<Arg>,
  typename Key::PayloadType >
      [[nodiscard]] static engine::Connection addEventListener(const Key& key, T* owner, void (T::*method)(Arg)) {
    return addEventListener(key, [owner, method](const typename Key::PayloadType& p) { (owner->*method)(p); });
  }
  template <EventKeyType Key, class T>
  requires std::is_void_v<typename Key::PayloadType>
  [[nodiscard]] static engine::Connection addEventListener(const Key& key, T* owner, void (T::*method)()) {
    return addEventListener(key, [owner, method] { (owner->*method)(); });
  }

  // ---- sending ------------------------------------------------------------------------------
  // Calls every subscriber of the event with `payload`, which must be of the key's payload type
  // itself (no conversions), before returning.
  template <EventKeyType Key, class P>
  requires std::same_as < std::remove_cvref_t<P>,
  typename Key::PayloadType > static void sendEvent(const Key&, const P& payload) {
    Bus().Signal<Key>().Invoke(payload);
  }
  template <EventKeyType Key>
  requires std::is_void_v<typename Key::PayloadType>
  static void sendEvent(const Key&) { Bus().Signal<Key>().Invoke(); }

  // ---- inspection ---------------------------------------------------------------------------
  // Whether anyone listens (a sender on a hot path skips building a payload nobody receives).
  template <EventKeyType Key>
  static bool HasListeners(const Key&) {
    return !Bus().Signal<Key>().Empty();
  }
  // Live subscriptions of the event (for diagnostics and tests).
  template <EventKeyType Key>
  static int ListenerCount(const Key&) {
    return Bus().Signal<Key>().Count();
  }
  // The event's name as text.
  template <EventKeyType Key>
  static constexpr std::string_view Name(const Key&) {
    return Key::name;
  }

  // The bus of the process.
  static EventBus& Bus();
};

}  // namespace Mox
