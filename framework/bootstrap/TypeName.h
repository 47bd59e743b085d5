// Readable class names of C++ types for log lines ("LevelCtrl", "Mox::Startup"). Depends on the
// compiler's name demangling.
#pragma once

#include <string>
#include <typeinfo>

namespace Mox {

// The demangled name of a type as the compiler knows it, with its namespaces.
std::string DemangledName(const std::type_info& type);
// The class name without its namespaces ("Mox::Detail::Foo<int>" gives "Foo<int>").
std::string ClassName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return ClassName(typeid(T));
}

}  // namespace Mox
