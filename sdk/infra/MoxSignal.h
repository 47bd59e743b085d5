// Multicast callbacks of the SDK (language changes, balance changes). A subscriber keeps the
// Connection it was given; the subscription ends when the Connection is reset or destroyed,
// so a listener that dies can never be called. Callbacks may connect or disconnect others
// while the signal runs: a callback disconnected during a run is not called later in it,
// one connected during a run waits for the next. Standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Mox::SDK {

template <class... Args>
class MoxSignal {
  struct Slot {
    uint64_t id;
    std::shared_ptr<std::function<void(Args...)>> fn;
  };
  struct State {
    std::vector<Slot> slots;
    uint64_t nextId = 1;
    void Remove(uint64_t id) {
      for (auto it = slots.begin(); it != slots.end(); ++it)
        if (it->id == id) {
          slots.erase(it);
          return;
        }
    }
  };

 public:
  // Ends its subscription when reset, reassigned or destroyed. Move-only.
  class Connection {
   public:
    Connection() = default;
    Connection(Connection&& o) noexcept : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
      if (this != &o) {
        Reset();
        state_ = std::move(o.state_);
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    // Ends the subscription now.
    void Reset() {
      if (auto s = state_.lock()) s->Remove(id_);
      state_.reset();
      id_ = 0;
    }
    bool Connected() const {
      auto s = state_.lock();
      if (!s) return false;
      for (auto& slot : s->slots)
        if (slot.id == id_) return true;
      return false;
    }

   private:
    friend class MoxSignal;
    Connection(std::weak_ptr<State> state, uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    uint64_t id_ = 0;
  };

  MoxSignal() : state_(std::make_shared<State>()) {}
  MoxSignal(const MoxSignal&) = delete;
  MoxSignal& operator=(const MoxSignal&) = delete;

  // Subscribes a callback; keep the Connection for as long as it should be called.
  [[nodiscard]] Connection Connect(std::function<void(Args...)> callback) {
    const uint64_t id = state_->nextId++;
    state_->slots.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(callback))});
    return Connection(state_, id);
  }

  // Calls every subscriber, in subscription order.
  void Invoke(Args... args) {
    const std::shared_ptr<State> keep = state_;
    const std::vector<Slot> snapshot = keep->slots;
    for (const Slot& slot : snapshot) {
      bool live = false;
      for (auto& s : keep->slots)
        if (s.id == slot.id) live = true;
      if (live && *slot.fn) (*slot.fn)(args...);
    }
  }

  int Count() const { return static_cast<int>(state_->slots.size()); }
  bool Empty() const { return state_->slots.empty(); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Mox::SDK
