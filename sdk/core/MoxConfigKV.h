// One named parameter of an SDK table: MoxConfigKV<V> has a text Key and a Value of type V,
// MoxConfigKV<K, V> a Key of type K. Readers use Value; Key names the parameter for the
// table's authors. Standard library only.
#pragma once

#include <string>

namespace Mox::SDK {

template <class A, class B = void>
struct MoxConfigKV {
  A Key{};
  B Value{};
};

template <class V>
struct MoxConfigKV<V, void> {
  std::string Key;
  V Value{};
};

}  // namespace Mox::SDK
