// A multicast callback without arguments whose subscriptions end with their connection
// objects. Emitting walks a copy of the subscriptions, so callbacks may subscribe or
// disconnect (themselves or others) while it runs; a callback disconnected during an emit
// is not called afterwards in that emit. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Mox::SDK {

class SDKSignal;

// Disconnects its subscription when destroyed (or on Disconnect()).
class SDKConnection {
 public:
  SDKConnection() = default;
  SDKConnection(SDKConnection&& o) noexcept : slot_(std::move(o.slot_)) {}
  SDKConnection& operator=(SDKConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      slot_ = std::move(o.slot_);
    }
    return *this;
  }
  SDKConnection(const SDKConnection&) = delete;
  SDKConnection& operator=(const SDKConnection&) = delete;
  ~SDKConnection() { Disconnect(); }

  void Disconnect() {
    if (auto s = slot_.lock()) *s = nullptr;
    slot_.reset();
  }
  bool Connected() const {
    auto s = slot_.lock();
    return s && *s;
  }

 private:
  friend class SDKSignal;
  explicit SDKConnection(std::weak_ptr<std::function<void()>> slot) : slot_(std::move(slot)) {}
  std::weak_ptr<std::function<void()>> slot_;
};

class SDKSignal {
 public:
  // Adds a callback; it stays while the returned connection lives.
  [[nodiscard]] SDKConnection Subscribe(std::function<void()> callback) {
    auto slot = std::make_shared<std::function<void()>>(std::move(callback));
    slots_.push_back(slot);
    return SDKConnection(slot);
  }
  void Emit() {
    Prune();
    const auto snapshot = slots_;
    for (const auto& slot : snapshot)
      if (*slot) (*slot)();
  }
  bool Empty() {
    Prune();
    return slots_.empty();
  }
  int Count() {
    Prune();
    return static_cast<int>(slots_.size());
  }

 private:
  void Prune() {
    std::erase_if(slots_, [](const std::shared_ptr<std::function<void()>>& s) { return !*s; });
  }
  std::vector<std::shared_ptr<std::function<void()>>> slots_;
};

}  // namespace Mox::SDK
