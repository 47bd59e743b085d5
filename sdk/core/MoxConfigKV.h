// One named parameter of an SDK table: MoxConfigKV<V> has a text Key and a Value of type V,
// MoxConfigKV<K, V> a Key of type K. Readers use Value; Key names the parameter for the
// table's authors; both list their fields for the JSON record readers. Standard library only.
#pragma once

#include <string>

namespace Mox::SDK {

template <class A, class B = void>
struct MoxConfigKV {
  A Key{};
  B Value{};
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("Key", r.Key);
    v("Value", r.Value);
  }
};

template <class V>
struct MoxConfigKV<V, void> {
  std::string Key;
  V Value{};
  template <class R, class W>
  static void Fields(R& r, W& w) {
    w("Key", r.Key);
    w("Value", r.Value);
  }
};

}  // namespace Mox::SDK
