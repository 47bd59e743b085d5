// Child lookups by path with log lines that name the template the owner came from.
#include "engine/templates/ChildLookup.h"

#include "engine/core/Log.h"
#include "engine/templates/Templates.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

namespace {
// The template that built the owner, or its scene path when no template did.
std::string OwnerLabel(const SceneObject* owner) {
  if (!owner) return "<none>";
  std::string source = Templates::SourceOf(owner);
  return source.empty() ? owner->Path() : source;
}
}  // namespace

SceneObject* RequireChild(const SceneObject* owner, std::string_view path) {
  SceneObject* child = owner && !path.empty() ? owner->Find(path) : nullptr;
  if (!child) Log::Errorf("{}: missing child '{}'", OwnerLabel(owner), path);
  return child;
}

SceneObject* RequireChild(const Component* owner, std::string_view path) {
  return RequireChild(owner ? owner->Owner() : nullptr, path);
}

void ReportMissingComponent(const SceneObject* owner, std::string_view path, const std::type_info& type) {
  Log::Errorf("{}: child '{}' has no {} component", OwnerLabel(owner), path, TypeDisplayName(type));
}

std::string TypeDisplayName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace engine
