// Utils: random picks from lists whose element type the caller doesn't fix (the scratch-card
// views pick prizes this way). Draws go through the game's shared random stream; an empty
// list, or an element that isn't of the asked type, is logged and gives a neutral result.
// Depends on the engine's random source and log.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <fmt/format.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

struct Utils {
  // A uniform index in [0, count); -1 (logged) for an empty list.
  template <class T>
  static int getRandomKeyInArrayList(const std::vector<T>& list) {
    if (list.empty()) {
      engine::Log::Error("Utils: a random pick from an empty list");
      return -1;
    }
    return engine::Random::Shared().Index(list.size());
  }
  // The element at such an index as text; "" for an empty list.
  template <class T>
  static std::string getRandomValueInArrayList(const std::vector<T>& list) {
    const int i = getRandomKeyInArrayList(list);
    return i < 0 ? std::string() : fmt::format("{}", list[static_cast<size_t>(i)]);
  }
  // The element at such an index as an R; none (logged) for an empty list or another type.
  template <class R>
  static std::optional<R> getRandomValueInArrayList(const std::vector<std::any>& list) {
    const int i = getRandomKeyInArrayList(list);
    if (i < 0) return std::nullopt;
    if (const R* value = std::any_cast<R>(&list[static_cast<size_t>(i)])) return *value;
    engine::Log::Errorf("Utils: element {} of the list is not of the asked type", i);
    return std::nullopt;
  }
};
