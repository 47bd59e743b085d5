// A dynamic_cast of components that remembers its answer per most-derived type. Component
// lookups by type run for every object every frame (the UI walk, interaction checks), and
// dynamic_cast over the engine's deeper class trees is most of their cost; the answer (and
// the pointer adjustment) never changes for a given most-derived type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class C>
T* ComponentCast(C* c) {
  if constexpr (std::is_base_of_v<T, C>) {
    return c;
  } else {
    if (!c) return nullptr;
    struct Slot {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
      bool is = false;
    };
    constexpr size_t kSlots = 128, kProbes = 8;
    thread_local Slot slots[kSlots];
    const std::type_info* type = &typeid(*c);
    const size_t start = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
    for (size_t i = 0; i < kProbes; ++i) {
      Slot& s = slots[(start + i) % kSlots];
      if (s.type == type) return s.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
      if (!s.type) {
        T* t = dynamic_cast<T*>(c);
        s = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
        return t;
      }
    }
    return dynamic_cast<T*>(c);  // a crowded neighbourhood: ask every time
  }
}

}  // namespace engine
