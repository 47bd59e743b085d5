// The list shuffle used by the cards and the ball draw: each element is inserted at an index
// drawn in [0, current result length), so the first element always ends up last. Draws come
// from the shared random source.
#pragma once

#include "engine/core/Random.h"

#include <vector>

template <class T>
std::vector<T> RandomSortList(const std::vector<T>& target) {
  std::vector<T> result;
  result.reserve(target.size());
  auto& rng = engine::Random::Shared();
  for (const T& item : target) {
    const int at = rng.Range(0, static_cast<int>(result.size()));
    result.insert(result.begin() + at, item);
  }
  return result;
}
