// Placing the shuffle's elements from the last inserted to the first: each takes the k-th
// free place, k being its drawn insertion index. The free places are two 64-bit words; the
// k-th set bit is found with the bit-deposit instruction where the processor has it, else by
// halving the word with population counts.
#include "game/bingo/RandomOrder.h"

namespace random_order_detail {

namespace {

struct FreePlaces {
  uint64_t word[2];
  explicit FreePlaces(size_t n) {
    word[0] = n >= 64 ? ~0ull : (1ull << n) - 1;
    word[1] = n <= 64 ? 0 : (n >= 128 ? ~0ull : (1ull << (n - 64)) - 1);
  }
};

unsigned SelectPortable(uint64_t x, unsigned k) {
  unsigned pos = 0;
  for (unsigned width = 32; width >= 1; width >>= 1) {
    const uint64_t low = x & ((1ull << width) - 1);
    const unsigned count = static_cast<unsigned>(__builtin_popcountll(low));
    if (k >= count) {
      k -= count;
      x >>= width;
      pos += width;
    }
  }
  return pos;
}

#if defined(__x86_64__) || defined(__i386__)
// Branch-free: which word holds the k-th free place is as likely one as the other.
__attribute__((target("bmi2,popcnt"))) void PlaceFast(const uint8_t* drawn, size_t n, uint8_t* place) {
  FreePlaces free(n);
  uint64_t lo = free.word[0], hi = free.word[1];
  for (size_t i = n; i-- > 0;) {
    const unsigned k = drawn[i];
    const unsigned low = static_cast<unsigned>(__builtin_popcountll(lo));
    const bool inHi = k >= low;
    const uint64_t word = inHi ? hi : lo;
    const uint64_t bit = __builtin_ia32_pdep_di(1ull << (inHi ? k - low : k), word);
    lo &= inHi ? ~0ull : ~bit;
    hi &= inHi ? ~bit : ~0ull;
    place[i] = static_cast<uint8_t>((inHi ? 64u : 0u) + static_cast<unsigned>(__builtin_ctzll(bit)));
  }
}
#endif

void PlacePortable(const uint8_t* drawn, size_t n, uint8_t* place) {
  FreePlaces free(n);
  for (size_t i = n; i-- > 0;) {
    unsigned k = drawn[i];
    const unsigned low = static_cast<unsigned>(__builtin_popcountll(free.word[0]));
    const int w = k < low ? 0 : 1;
    if (w == 1) k -= low;
    const unsigned pos = SelectPortable(free.word[w], k);
    free.word[w] &= ~(1ull << pos);
    place[i] = static_cast<uint8_t>(static_cast<unsigned>(w * 64) + pos);
  }
}

#if defined(__x86_64__) || defined(__i386__)
const bool kHasBmi2 = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
#endif

}  // namespace

void PlaceInserted(const uint8_t* drawn, size_t n, uint8_t* place) {
#if defined(__x86_64__) || defined(__i386__)
  if (kHasBmi2) {
    PlaceFast(drawn, n, place);
    return;
  }
#endif
  PlacePortable(drawn, n, place);
}

}  // namespace random_order_detail
