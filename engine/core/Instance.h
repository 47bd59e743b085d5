// The one pattern for program-wide instances, below the framework and the SDK.
//
//   engine::InstanceSlot<T>::Get()          the process's T, made on first use (or by a maker)
//   engine::InstanceSlot<T>::Reset()        drops it, so that the next Get() starts afresh (tests)
//   engine::ServiceInstance<T>()            the running application's T (engine/app/Application.h),
//                                           or the process's one when no application runs
//
// A class's static Instance() returns a reference built on one of these. Components that live
// in the scene and may be absent (a pool, an audio manager) are found through a pointer
// instead, and so are settings that may be missing; there is no third form. Main thread only.
#pragma once

#include <memory>
#include <utility>

namespace engine {

template <class T>
class InstanceSlot {
 public:
  // The instance, made with T's parameterless constructor on first use.
  static T& Get() {
    auto& p = Ptr();
    if (!p) p = std::make_unique<T>();
    return *p;
  }
  // The instance, made by `make()` (returning std::unique_ptr<T>) on first use.
  template <class Make>
  static T& Get(Make&& make) {
    auto& p = Ptr();
    if (!p) p = std::forward<Make>(make)();
    return *p;
  }
  // Replaces the instance.
  static T& Set(std::unique_ptr<T> value) {
    Ptr() = std::move(value);
    return *Ptr();
  }
  // The instance if one was made, else nullptr (makes none).
  static T* Find() { return Ptr().get(); }
  static void Reset() { Ptr().reset(); }

 private:
  static std::unique_ptr<T>& Ptr() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};

}  // namespace engine
