// Weak handles to engine objects that may be destroyed while others still refer to them
// (scene objects, components, tweens, views). A handle reads as empty once its object is
// gone, so a late callback can test it instead of touching freed memory.
#pragma once

#include <memory>

namespace engine {

// Embedded in every object that hands out handles; its destruction expires them all.
class LifeToken {
 public:
  LifeToken() : token_(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }
  std::weak_ptr<char> Watch() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object, const LifeToken& token) : object_(object), life_(object ? token.Watch() : std::weak_ptr<char>{}) {}
  template <class U>
  Handle(const Handle<U>& other) : object_(other.object_), life_(other.life_) {}

  // The object, or nullptr once it has been destroyed (or for an empty handle).
  T* Get() const { return life_.expired() ? nullptr : object_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Expired() const { return Get() == nullptr; }
  void Reset() {
    object_ = nullptr;
    life_.reset();
  }
  // Identity comparison that stays valid after expiry.
  bool Is(const T* object) const { return object_ == object && object; }

 private:
  template <class U>
  friend class Handle;
  T* object_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
