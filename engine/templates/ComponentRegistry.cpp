// The component type registry.
#include "engine/templates/ComponentRegistry.h"

namespace engine {

// Keeps one process-wide map from type name to factory, built on the first call, which Create uses
// to make components.
ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Register(std::string name, Factory factory) {
  // Registering a name twice keeps the later factory, because the assignment replaces the stored
  // one.
  factories_[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) return nullptr;
  auto c = it->second();
  if (c) c->SetTypeName(std::string(name));
  return c;
}

}  // namespace engine
