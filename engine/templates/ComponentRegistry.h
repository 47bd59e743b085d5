// Maps the component type names used in object templates to factories. Components that
// appear in templates override Component::ReadProperties to take their properties.
//
//   engine::ComponentRegistry::Global().Register<Image>("Image");
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // The registry the template instantiator uses.
  static ComponentRegistry& Global();

  void Register(std::string name, Factory factory);
  template <class T>
  void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  bool Has(std::string_view name) const;
  // A new component of the named type, or nullptr when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
