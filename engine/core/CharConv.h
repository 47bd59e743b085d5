// std::from_chars and the shortest std::to_chars for every arithmetic type. The browser
// build's standard library (libc++ 14) converts only integers; there floats are read with the
// C reader on a bounded copy, with std::from_chars' rules (no leading blanks or '+', no hex
// prefix, the parsed prefix reported through ptr, out-of-range as result_out_of_range with
// the value unchanged), and written with fmt's shortest round-trip digits. The stand-ins are
// compiled everywhere (charconv_detail), so that tests check them against the standard ones.
#pragma once

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

namespace charconv_detail {

template <class T>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
  const std::from_chars_result bad{first, std::errc::invalid_argument};
  if (first == last) return bad;
  const char* p = first;
  if (*p == '-') ++p;
  if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
    return bad;
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = (*first == '-') ? -T(0) : T(0);  // std::from_chars reads the "0" only
    return {p + 1, std::errc()};
  }
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  T read{};
  if constexpr (std::is_same_v<T, float>)
    read = std::strtof(text.c_str(), &end);
  else if constexpr (std::is_same_v<T, double>)
    read = std::strtod(text.c_str(), &end);
  else
    read = std::strtold(text.c_str(), &end);
  if (end == text.c_str()) return bad;
  const char* ptr = first + (end - text.c_str());
  // The C reader flags denormals too; only a value beyond the type's range (or below its
  // smallest denormal) is out of range for std::from_chars.
  if (errno == ERANGE &&
      (read == T(0) || read > std::numeric_limits<T>::max() || read < -std::numeric_limits<T>::max()))
    return {ptr, std::errc::result_out_of_range};
  value = read;
  return {ptr, std::errc()};
}

template <class T>
std::to_chars_result ToCharsFloat(char* first, char* last, T value, bool scientific) {
  std::string text = fmt::format("{}", value);
  const bool finite = text.find_first_not_of("-0123456789.e+") == std::string::npos;
  if (scientific && finite) {
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    const size_t mantissaEnd = e == std::string::npos ? text.size() : e;
    std::string digits = text.substr(negative ? 1 : 0, mantissaEnd - (negative ? 1 : 0));
    const size_t dot = digits.find('.');
    if (dot != std::string::npos) {
      digits.erase(dot, 1);
      exponent += static_cast<int>(dot) - 1;
    } else {
      exponent += static_cast<int>(digits.size()) - 1;
    }
    const size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
      digits = "0";
      exponent = 0;
    } else {
      exponent -= static_cast<int>(lead);
      digits.erase(0, lead);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    text = fmt::format("{}{}{}{}e{}{:02}", negative ? "-" : "", digits[0], digits.size() > 1 ? "." : "",
                       digits.substr(1), exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  }
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace charconv_detail

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#define BINGO_CHARCONV_FLOAT_STAND_INS 1
#endif

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(BINGO_CHARCONV_FLOAT_STAND_INS)
  if constexpr (std::is_floating_point_v<T>)
    return charconv_detail::FromCharsFloat(first, last, value);
  else
    return std::from_chars(first, last, value);
#else
  return std::from_chars(first, last, value);
#endif
}

// The shortest text that reads back as `value` (std::to_chars without a format), or in
// scientific form ("d[.ddd]e[+-]xx", std::chars_format::scientific) with `scientific`.
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, bool scientific = false) {
  if constexpr (std::is_floating_point_v<T>) {
#if defined(BINGO_CHARCONV_FLOAT_STAND_INS)
    return charconv_detail::ToCharsFloat(first, last, value, scientific);
#else
    if (scientific) return std::to_chars(first, last, value, std::chars_format::scientific);
    return std::to_chars(first, last, value);
#endif
  } else {
    (void)scientific;
    return std::to_chars(first, last, value);
  }
}

}  // namespace engine
