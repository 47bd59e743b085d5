// The list shuffle of the ball draw, run every ball: the framework's ArrayUtils::RandomSortList
// (each element of the input, in order, is inserted into the result at an index drawn in
// [0, current result length), so the first element always ends up last), writing into a
// buffer the caller keeps. It makes the same draws from the shared random source and gives the
// same list. For lists of up to 128 elements it places the elements from the last
// drawn to the first: the element inserted last sits at its drawn index, and each earlier one
// at the drawn index among the places the later ones left free. That gives exactly the list
// the insertions give, for the same draws, without moving elements around.
#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace random_order_detail {

// For n <= 128 elements, whose drawn insertion indices are drawn[0 .. n-1], the index in the
// result of each element.
void PlaceInserted(const uint8_t* drawn, size_t n, uint8_t* place);

}  // namespace random_order_detail

template <class T>
void RandomSortInto(const std::vector<T>& target, std::vector<T>& result) {
  const size_t n = target.size();
  result.resize(n);
  auto& rng = engine::Random::Shared();
  T* out = result.data();
  if (n <= 128) {
    std::array<uint8_t, 128> drawn;
    std::array<uint8_t, 128> place;
    for (size_t i = 0; i < n; ++i) drawn[i] = static_cast<uint8_t>(rng.Range(0, static_cast<int>(i)));
    random_order_detail::PlaceInserted(drawn.data(), n, place.data());
    for (size_t i = 0; i < n; ++i) out[place[i]] = target[i];
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(i)));
    std::copy_backward(out + at, out + i, out + i + 1);
    out[at] = target[i];
  }
}
