// Decimal rounding on the shortest round-trip digits of a double (std::to_chars).
#include "sdk/infra/DecimalText.h"

#include "engine/core/CharConv.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Mox::SDK::DecimalText {

namespace {

// The digits of |value| as integer part and fraction part, from its shortest form.
struct DecimalDigits {
  std::string integer;   // at least "0"
  std::string fraction;  // may be empty
};

// Places the decimal point by the exponent: 1234.5 is "1.2345e+03", giving "1234" and "5"; 0.05 is
// "5e-02", giving "0" and "05".
DecimalDigits Split(double magnitude) {
  char buf[64];
  const auto res = engine::ToChars(buf, buf + sizeof buf, magnitude, /*scientific=*/true);
  // A failed conversion leaves empty text, which the steps below turn into "0".
  const std::string text(buf, res.ec == std::errc() ? res.ptr : buf);
  // "d[.ddd]e[+-]xx"
  const size_t e = text.find('e');
  std::string digits;
  for (size_t i = 0; i < e && i < text.size(); ++i)
    if (text[i] != '.') digits += text[i];
  const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  const int n = static_cast<int>(digits.size());

  DecimalDigits out;
  if (exponent >= 0) {
    const int intLen = exponent + 1;
    // Too few digits to reach the point: 1200 is "1.2e+03", so "12" is padded to "1200".
    if (n <= intLen) {
      out.integer = digits + std::string(static_cast<size_t>(intLen - n), '0');
    } else {
      out.integer = digits.substr(0, static_cast<size_t>(intLen));
      out.fraction = digits.substr(static_cast<size_t>(intLen));
    }
  } else {
    out.integer = "0";
    out.fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

// Adds one unit in the last place of a string of decimal digits; returns the carry out.
bool Increment(std::string& digits) {
  // "199" becomes "200" without a carry and "99" becomes "00" with one. An empty string returns
  // true, which passes the carry on to the integer when no decimals are kept.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

bool AllZero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

}  // namespace

std::string Fixed(double value, int decimals, Rounding rounding) {
  if (decimals < 0) decimals = 0;
  // Infinities and NaN print as zero.
  if (!std::isfinite(value)) value = 0;
  const bool negative = std::signbit(value);
  DecimalDigits d = Split(std::fabs(value));

  const size_t keep = static_cast<size_t>(decimals);
  if (d.fraction.size() <= keep) {
    d.fraction += std::string(keep - d.fraction.size(), '0');
  } else {
    const std::string rest = d.fraction.substr(keep);
    d.fraction.resize(keep);
    bool up = false;
    if (rest[0] > '5') {
      up = true;
    } else if (rest[0] == '5') {
      // Judged on the shortest decimal digits, not the binary value: 2.675 to two places counts as
      // an exact half.
      const bool exactHalf = AllZero(rest.substr(1));
      if (!exactHalf || rounding == Rounding::HalfAwayFromZero) {
        up = true;
      } else {
        // Half-even looks at the last kept digit: 0.125 gives 0.12 and 0.375 gives 0.38; with no
        // decimals, 2.5 gives 2.
        const char last = keep > 0 ? d.fraction.back() : d.integer.back();
        up = ((last - '0') % 2) == 1;
      }
    }
    // 9.996 to two places carries through "99" and "9", and the inserted 1 makes "10.00".
    if (up && Increment(d.fraction) && Increment(d.integer)) d.integer.insert(d.integer.begin(), '1');
  }

  const size_t firstNonZero = d.integer.find_first_not_of('0');
  d.integer = firstNonZero == std::string::npos ? "0" : d.integer.substr(firstNonZero);

  std::string out;
  // A value rounded to zero loses its sign: -0.004 gives "0.00".
  if (negative && !(AllZero(d.integer) && AllZero(d.fraction))) out += '-';
  out += d.integer;
  if (keep > 0) {
    out += '.';
    out += d.fraction;
  }
  return out;
}

std::string Trimmed(double value, int maxDecimals, Rounding rounding) {
  std::string out = Fixed(value, maxDecimals, rounding);
  const size_t dot = out.find('.');
  if (dot == std::string::npos) return out;
  size_t end = out.size();
  while (end > dot + 1 && out[end - 1] == '0') --end;
  // "2.00" loses its point too and becomes "2".
  if (end == dot + 1) end = dot;
  out.resize(end);
  return out;
}

double FromFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buf[64];
  const auto res = engine::ToChars(buf, buf + sizeof buf, value);
  double out = static_cast<double>(value);
  // A plain cast of 0.1f gives 0.100000001..., while reparsing its shortest text gives 0.1. On
  // failure the cast value stays.
  if (res.ec == std::errc()) engine::FromChars(buf, res.ptr, out);
  return out;
}

}  // namespace Mox::SDK::DecimalText
