// Finding a view's parts by child path when it awakes. A missing part is a template error,
// so these log "<template>: missing child 'Top/CoinText'" (the template that built the
// owner, else the owner's scene path) and return nullptr. Depends on the scene and Templates.
//
//   coinText_ = engine::RequireComponent<Text>(this, "Top/CoinText");
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The descendant of owner at a relative path "A/B/C", or nullptr with one log line.
SceneObject* RequireChild(const SceneObject* owner, std::string_view path);
SceneObject* RequireChild(const Component* owner, std::string_view path);

// Logs that the child at path carries no component of the named type.
void ReportMissingComponent(const SceneObject* owner, std::string_view path, const std::type_info& type);
// A readable name for a C++ type in log lines.
std::string TypeDisplayName(const std::type_info& type);

// The T on the descendant at path, or nullptr with one log line (missing child or component).
template <class T>
T* RequireComponent(const SceneObject* owner, std::string_view path) {
  SceneObject* child = RequireChild(owner, path);
  if (!child) return nullptr;
  T* component = child->GetComponent<T>();
  if (!component) ReportMissingComponent(owner, path, typeid(T));
  return component;
}
template <class T>
T* RequireComponent(const Component* owner, std::string_view path) {
  return RequireComponent<T>(owner ? owner->Owner() : nullptr, path);
}

}  // namespace engine
