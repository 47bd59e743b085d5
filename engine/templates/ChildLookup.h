// Finding a view's parts by child path when it awakes. A missing part is a template error,
// so these log "<template>: missing child 'Top/CoinText'" (the template that built the
// owner, else the owner's scene path) and return nullptr (or an empty handle). Depends on the
// scene and Templates.
//
//   coinText_ = engine::RequireComponent<Text>(this, "Top/CoinText");
//   coinLabel_ = engine::RequirePart<Label>(this, "Top/CoinText");   // a handle, for later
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

// A handle to the T on the descendant at path (for a part used after Awake, which may be gone
// by then); empty, with one log line, when missing.
template <class T, class Owner>
Handle<T> RequirePart(const Owner* owner, std::string_view path) {
  T* component = RequireComponent<T>(owner, path);
  return component ? component->template GetHandleAs<T>() : Handle<T>();
}
// A handle to the descendant at path; empty, with one log line, when missing.
template <class Owner>
Handle<SceneObject> RequireChildHandle(const Owner* owner, std::string_view path) {
  SceneObject* child = RequireChild(owner, path);
  return child ? child->GetHandle() : Handle<SceneObject>();
}

}  // namespace engine
