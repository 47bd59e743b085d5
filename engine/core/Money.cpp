// Exact cash: decimal rounding on the written digits, saturating arithmetic, "#0.00" texts.
#include "engine/core/Money.h"

#include "engine/core/CharConv.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <system_error>

namespace engine {

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

int64_t Saturate(__int128_t v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<int64_t>(v);
}

}  // namespace

Money Money::Whole(int64_t whole) { return Money(Saturate(static_cast<__int128_t>(whole) * kUnitsPerWhole)); }

std::optional<Money> Money::FromDecimalText(std::string_view text) {
  size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative || (at < text.size() && text[at] == '+')) ++at;
  // The significant digits, and the power of ten of the last of them.
  std::string digits;
  int lastPower = 0;
  bool anyDigit = false, point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\'') continue;  // a digit separator of a C++ literal
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (point) --lastPower;
      if (c != '0' || !digits.empty())
        digits += c;
      else if (!point)
        continue;  // leading zeros of the whole part
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (at < text.size()) {  // an exponent: e or E, a sign, digits
    if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
    ++at;
    const bool down = at < text.size() && text[at] == '-';
    if (down || (at < text.size() && text[at] == '+')) ++at;
    if (at == text.size()) return std::nullopt;
    int exponent = 0;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return std::nullopt;
      exponent = std::min(exponent * 10 + (text[at] - '0'), 100000);
    }
    lastPower += down ? -exponent : exponent;
  }
  if (digits.empty()) return Money(0);  // only zeros
  const int highest = lastPower + static_cast<int>(digits.size()) - 1;
  if (highest > 18) return std::nullopt;  // at least 10^19 whole: far beyond kMaxUnits
  // The digit standing for 10^power (0 where the text has none).
  const auto digit = [&](int power) -> int64_t {
    const int index = highest - power;
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] - '0' : 0;
  };
  __int128_t units = 0;
  for (int power = highest; power >= -2; --power) units = units * 10 + digit(power);
  // Half away from zero: a third decimal of 5 or more rounds the magnitude up.
  if (digit(-3) >= 5) ++units;
  if (units > kMaxUnits) return std::nullopt;
  return Money(static_cast<int64_t>(negative ? -units : units));
}

std::optional<Money> Money::FromDecimal(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Below half a unit by a wide margin: the shortest form would be a long run of zeros.
  if (std::fabs(value) < 1e-4) return Money(0);
  // The shortest decimal digits that read back as this double ("d.ddde+XX": the browser's
  // standard library has no fixed form for doubles), rounded as written.
  char buf[64];
  const auto res = ToChars(buf, buf + sizeof buf, value, /*scientific=*/true);
  if (res.ec != std::errc()) return std::nullopt;
  return FromDecimalText(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

double Money::ToDecimal() const {
  // One correctly rounded division: the double nearest to units / 100, which is the double a
  // reader gets from the two-place decimal text.
  return static_cast<double>(units_) / static_cast<double>(kUnitsPerWhole);
}

int64_t Money::WholeHalfEven() const {
  int64_t q = units_ / kUnitsPerWhole;
  const int64_t r = units_ % kUnitsPerWhole;  // same sign as units_
  const int64_t twice = 2 * (r < 0 ? -r : r);
  const int64_t away = r < 0 ? -1 : 1;
  if (twice > kUnitsPerWhole || (twice == kUnitsPerWhole && q % 2 != 0)) q += away;
  return q;
}

Money operator+(Money a, Money b) { return Money(Saturate(static_cast<__int128_t>(a.units_) + b.units_)); }

Money operator-(Money a, Money b) { return Money(Saturate(static_cast<__int128_t>(a.units_) - b.units_)); }

Money operator-(Money a) { return Money(Saturate(-static_cast<__int128_t>(a.units_))); }

Money operator*(Money a, int64_t factor) { return Money(Saturate(static_cast<__int128_t>(a.units_) * factor)); }

std::string Money::Text(int64_t rate) const {
  const __int128_t scaled = static_cast<__int128_t>(units_) * rate;
  const bool negative = scaled < 0;
  __uint128_t magnitude = static_cast<__uint128_t>(negative ? -scaled : scaled);
  const unsigned cents = static_cast<unsigned>(magnitude % kUnitsPerWhole);
  magnitude /= kUnitsPerWhole;
  std::string whole;
  do {
    whole.insert(whole.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  std::string out = negative ? "-" : "";
  out += whole;
  out += '.';
  out += static_cast<char>('0' + cents / 10);
  out += static_cast<char>('0' + cents % 10);
  return out;
}

std::ostream& operator<<(std::ostream& out, Money amount) { return out << amount.Text(); }

Money DrawMoney(Random& random, Money lo, Money hi) {
  if (hi <= lo) {
    (void)random.NextU64();  // one draw whatever the range, so that later draws stay where they were
    return lo;
  }
  const __uint128_t span = static_cast<__uint128_t>(static_cast<__int128_t>(hi.units()) - lo.units()) + 1;
  // Lemire's bounded draw over the 64-bit output; spans of cash amounts are far below 2^64.
  const uint64_t span64 =
      span > std::numeric_limits<uint64_t>::max() ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(span);
  uint64_t x = random.NextU64();
  __uint128_t m = static_cast<__uint128_t>(x) * span64;
  uint64_t low = static_cast<uint64_t>(m);
  if (low < span64) {
    const uint64_t threshold = (0 - span64) % span64;
    while (low < threshold) {
      x = random.NextU64();
      m = static_cast<__uint128_t>(x) * span64;
      low = static_cast<uint64_t>(m);
    }
  }
  return lo + Money::Units(static_cast<int64_t>(m >> 64));
}

}  // namespace engine
