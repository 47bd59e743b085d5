// The controller registry: the game registers its controller types in their fixed order at
// start-up, InitCtrl() creates each once (which loads its model's record) and then runs every
// OnInit() in that order, and Get<T>() fetches a controller by its type. Depends on
// BaseController and the engine's log.
//
//   Mox::Ctrls::Register<AdCtrl>();  ...  Mox::Ctrls::InitCtrl();
//   Mox::Ctrls::Get<UserCtrl>()->model().ticket();
#pragma once

#include "framework/bootstrap/TypeName.h"
#include "framework/registry/BaseController.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Mox {

class Ctrls {
 public:
  Ctrls() = delete;

  // ---- registration (before InitCtrl) --------------------------------------------------------
  // Adds a controller type at the end of the creation order; a type registered twice is kept
  // once. A type that is not a BaseController is skipped by InitCtrl with a log line.
  template <class T>
  static void Register(std::string className = TypeName<T>()) {
    std::function<std::unique_ptr<BaseController>()> make;
    if constexpr (std::derived_from<T, BaseController> && std::default_initializable<T>)
      make = [] { return std::unique_ptr<BaseController>(std::make_unique<T>()); };
    AddRegistration(std::type_index(typeid(T)), std::move(className), std::move(make));
  }

  template <class T>
  static bool IsRegistered() {
    return IsRegistered(std::type_index(typeid(T)));
  }

  // ---- creation -------------------------------------------------------------------------------
  // Creates every registered controller once, in registration order, then calls OnInit() on
  // each in the same order. A second call does nothing.
  static void InitCtrl();

  // ---- lookup ---------------------------------------------------------------------------------
  // The registered controller of type T; none before InitCtrl() or for a type not registered.
  template <std::derived_from<BaseController> T>
  static T* Get() {
    return static_cast<T*>(Find(std::type_index(typeid(T))));
  }
  // The registry's published name for Get<T>(), kept for callers written against it. A name
  // that starts with an underscore and a capital is reserved in C++: new code calls Get<T>().
  template <std::derived_from<BaseController> T>
  static T* _C() {
    return Get<T>();
  }
  // The controllers in the order they were added (for diagnostics and tests).
  static int Count();
  static BaseController* At(int index);
  static std::string NameAt(int index);

  // Destroys the controllers (last first) and forgets the registrations: a new run in the same
  // process (tests) starts from an empty registry.
  static void Reset();

 private:
  static void AddRegistration(std::type_index type, std::string name,
                              std::function<std::unique_ptr<BaseController>()> make);
  static BaseController* Find(std::type_index type);
  static bool IsRegistered(std::type_index type);
};

}  // namespace Mox
