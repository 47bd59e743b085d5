// Random reordering of lists, drawn from the game's shared seedable random source
// (engine::Random::Shared(), seeded once by the program), so that a seed replays the same cards,
// draws and rewards. Depends on engine::Random.
#pragma once

#include "engine/core/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Mox {

class ArrayUtils {
 public:
  ArrayUtils() = delete;

  // The shared generator every reordering draws from.
  static engine::Random& Rng() { return engine::Random::Shared(); }

  // The elements in a random order, by insertion: each element in turn goes to an index drawn
  // from 0 .. n-1 of the result so far (0 for the empty result), never after the last. So the
  // first element always ends last and the others spread over the places before it; the cards,
  // ball draws, online-box rewards and lucky-card places rely on this. `target` is unchanged.
  template <class T>
  static std::vector<T> RandomSortList(const std::vector<T>& target) {
    std::vector<T> result;
    result.reserve(target.size());
    for (const T& item : target) {
      const int index = Rng().Range(0, static_cast<int>(result.size()));
      result.insert(result.begin() + index, item);
    }
    return result;
  }

  // Shuffles in place (Fisher-Yates): every order equally likely.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = Rng().Range(0, n);
      n -= 1;
      std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }

  // Shuffles in place by swapping each element, from the start, with one at an index drawn
  // from the whole array; returns the same array.
  static std::vector<int>& GetRandomNum(std::vector<int>& target) {
    const int n = static_cast<int>(target.size());
    for (int i = 0; i < n; ++i) {
      const int j = Rng().Range(0, n);
      std::swap(target[static_cast<std::size_t>(i)], target[static_cast<std::size_t>(j)]);
    }
    return target;
  }
};

}  // namespace Mox
