// The one multicast callback of the program, below the framework and the SDK.
//
//   engine::Signal<int> changed;
//   engine::Connection c = changed.Connect([](int v) { ... });   // ends with `c`
//   changed.Invoke(3);
//
// A subscription lives as long as its Connection (move-only; reset, reassigned or destroyed
// ends it), so a listener that dies can never be called. Keep connections as members of the
// object whose method the callback calls: they end with their owner. A ScopedConnections
// bag holds any number of them.
//
// One rule for changes during an Invoke: a callback connected during it is called from the
// next Invoke on; one disconnected during it (itself or another) is not called again, not
// even later in the same Invoke. A signal may be destroyed while it runs. Main thread only.
// Invoke is O(n) in the number of subscribers; disconnecting is O(1).
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {
// One subscription: its callback and whether it is still connected. Shared by the signal's
// list and the connection (weakly), so either side may go first.
struct SlotBase {
  bool connected = true;
  virtual ~SlotBase() = default;
};
}  // namespace signal_detail

// Ends its subscription when reset, reassigned or destroyed. Move-only. Works for a signal
// of any argument list.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<signal_detail::SlotBase> slot) : slot_(std::move(slot)) {}
  Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Reset();
      slot_ = std::move(o.slot_);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Reset(); }

  // Ends the subscription now.
  void Reset() {
    if (auto s = slot_.lock()) s->connected = false;
    slot_.reset();
  }
  void Disconnect() { Reset(); }
  bool Connected() const {
    auto s = slot_.lock();
    return s && s->connected;
  }

 private:
  std::weak_ptr<signal_detail::SlotBase> slot_;
};

// A bag of connections that all end with it (or on Clear()).
class ScopedConnections {
 public:
  ScopedConnections() = default;
  ScopedConnections(ScopedConnections&&) noexcept = default;
  ScopedConnections& operator=(ScopedConnections&&) noexcept = default;
  ScopedConnections& operator+=(Connection c) {
    connections_.push_back(std::move(c));
    return *this;
  }
  void Add(Connection c) { connections_.push_back(std::move(c)); }
  void Clear() { connections_.clear(); }
  bool Empty() const { return connections_.empty(); }
  size_t Size() const { return connections_.size(); }

 private:
  std::vector<Connection> connections_;
};

template <class... Args>
class Signal {
  struct Slot : signal_detail::SlotBase {
    explicit Slot(std::function<void(Args...)> f) : fn(std::move(f)) {}
    std::function<void(Args...)> fn;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    int running = 0;  // nested Invokes in progress; pruning waits until none runs
  };

 public:
  using Connection = engine::Connection;

  Signal() : state_(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    for (auto& s : state_->slots) s->connected = false;
  }

  // Subscribes a callback; keep the Connection for as long as it should be called.
  [[nodiscard]] Connection Connect(std::function<void(Args...)> callback) {
    if (state_->running == 0) Prune(*state_);
    auto slot = std::make_shared<Slot>(std::move(callback));
    state_->slots.push_back(slot);
    return Connection(std::weak_ptr<signal_detail::SlotBase>(slot));
  }

  // Calls every subscriber connected when the call began, in subscription order, skipping
  // those disconnected meanwhile.
  void Invoke(Args... args) {
    const std::shared_ptr<State> keep = state_;  // the signal may be destroyed by a callback
    const size_t count = keep->slots.size();
    const Running running(*keep);
    for (size_t i = 0; i < count; ++i) {
      const std::shared_ptr<Slot> slot = keep->slots[i];  // a copy: the vector may grow
      if (slot->connected && slot->fn) slot->fn(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

  // Invoke that stops early: after each callback, `keepGoing()` is asked whether the rest
  // should still be called. False when it stopped.
  template <class KeepGoing>
  bool InvokeWhile(KeepGoing&& keepGoing, Args... args) {
    const std::shared_ptr<State> keep = state_;
    const size_t count = keep->slots.size();
    const Running running(*keep);
    for (size_t i = 0; i < count; ++i) {
      const std::shared_ptr<Slot> slot = keep->slots[i];
      if (!slot->connected || !slot->fn) continue;
      slot->fn(args...);
      if (!keepGoing()) return false;
    }
    return true;
  }

  // Ends every subscription.
  void DisconnectAll() {
    for (auto& s : state_->slots) s->connected = false;
    if (state_->running == 0) state_->slots.clear();
  }

  int Count() const {
    int n = 0;
    for (auto& s : state_->slots)
      if (s->connected) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  // Counts a running Invoke; the last one to end (also by an exception) drops ended slots.
  struct Running {
    explicit Running(State& s) : state(s) { ++state.running; }
    ~Running() {
      if (--state.running == 0) Prune(state);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    State& state;
  };
  static void Prune(State& state) {
    std::erase_if(state.slots, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
  }
  std::shared_ptr<State> state_;
};

}  // namespace engine
