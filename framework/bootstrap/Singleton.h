// The framework's singleton family: Singleton<T> (a base that T derives from), StaticSingleton<T>
// (for a type that does not derive from it) and SingletonCreator, which makes the one instance
// through T's non-public parameterless constructor. Depends on the standard library only.
//
//   class UIManager : public Mox::Singleton<UIManager> {
//     friend class Mox::SingletonCreator;   // lets the creator reach the constructor
//     UIManager() = default;                // non-public: nobody else makes a second one
//   };
//   Mox::UIManager::Instance().Show(...);
//
// A type without a non-public parameterless constructor that SingletonCreator can reach (or one
// whose parameterless constructor is public) does not compile: the error names the type.
#pragma once

#include <memory>
#include <mutex>
#include <type_traits>

namespace Mox {

class SingletonCreator {
 public:
  // True when T can be made by the creator: it has a parameterless constructor that is not
  // public and that the creator may call (T befriends SingletonCreator).
  template <class T>
  static constexpr bool CanCreate() {
    return !std::is_default_constructible_v<T> && requires { new T(); };
  }

  // Makes a T through its non-public parameterless constructor.
  template <class T>
  static std::unique_ptr<T> CreateSingleton() {
    static_assert(!std::is_default_constructible_v<T>,
                  "Singleton type has a public parameterless constructor: make it non-public");
    static_assert(
        requires { new T(); },
        "Non-Public Constructor() not found! (declare T() private or protected and "
        "befriend Mox::SingletonCreator)");
    return std::unique_ptr<T>(new T());
  }
};

// Base of the framework services: the one T is made on first access and lives until Dispose().
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
  virtual ~Singleton() = default;

  // The one instance, created on first use (creation is locked, should a second thread ask).
  static T& Instance() {
    std::lock_guard lock(mLock);
    if (!instance) instance = SingletonCreator::CreateSingleton<T>();
    return *instance;
  }
  // True once the instance exists (does not create it).
  static bool HasInstance() {
    std::lock_guard lock(mLock);
    return instance != nullptr;
  }

  // Forgets and destroys this instance, so that the next Instance() makes a new one. An
  // override must do its own cleanup first and touch no member after calling the base.
  virtual void Dispose() {
    std::unique_ptr<T> old;
    {
      std::lock_guard lock(mLock);
      if (instance.get() == static_cast<T*>(this)) old = std::move(instance);
    }
  }

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> instance;
  static inline std::mutex mLock;
};

// The same contract for a type that does not derive from a template: the instance is held here.
template <class T>
class StaticSingleton {
 public:
  StaticSingleton() = delete;

  static T& Instance() {
    std::lock_guard lock(mLock);
    if (!instance) instance = SingletonCreator::CreateSingleton<T>();
    return *instance;
  }
  static bool HasInstance() {
    std::lock_guard lock(mLock);
    return instance != nullptr;
  }
  // Forgets and destroys the instance; the next Instance() makes a new one.
  static void Dispose() {
    std::unique_ptr<T> old;
    {
      std::lock_guard lock(mLock);
      old = std::move(instance);
    }
  }

 private:
  static inline std::unique_ptr<T> instance;
  static inline std::mutex mLock;
};

}  // namespace Mox
