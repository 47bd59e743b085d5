// Demangling of type names through the C++ ABI.
#include "framework/bootstrap/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Mox {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ClassName(const std::type_info& type) {
  const std::string full = DemangledName(type);
  // The last "::" outside template arguments and parentheses ends the qualifiers.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(')
      ++depth;
    else if (c == '>' || c == ')')
      --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
      start = i + 2;
  }
  return full.substr(start);
}

}  // namespace Mox
