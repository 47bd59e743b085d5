// Single JSON values into C++ values: the conversions under every JSON reader of the program
// (records, game tables, the SDK's answers). Every narrowing is range-checked; a failed read
// leaves the target unchanged and says why. The rules say how lenient a reader is:
//
//   engine::JsonValueRules::Record()   whole floating values count as integers (2.0 -> 2)
//   engine::JsonValueRules::Table()    the JSON kind must match exactly
//   engine::JsonValueRules::Lenient()  also numbers written as text (" 12", "0.5"), flags as
//                                      "true"/"false"/numbers, numbers and flags where a text
//                                      is expected, finite range-checked floating values,
//                                      null members of a record taken as absent
//
//   int n = 0;
//   if (engine::ReadJsonValue(json, n, engine::JsonValueRules::Lenient()) != engine::JsonValueProblem::None) ...
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonValueRules {
  bool wholeFloatsAsIntegers = true;  // 2.0 is read as the integer 2
  bool textAsNumbers = false;         // "12" is read as 12, "true"/"false" as flags, numbers as flags
  bool valuesAsText = false;          // 12 and true are read as "12" and "true" where a text is expected
  bool finiteFloats = false;          // floating values must be finite and fit their type
  bool nullAsAbsent = false;          // a record member that is null counts as absent

  static constexpr JsonValueRules Record() { return {}; }
  static constexpr JsonValueRules Table() { return {false, false, false, false, false}; }
  static constexpr JsonValueRules Lenient() { return {true, true, true, true, true}; }
};

enum class JsonValueProblem {
  None,
  WrongKind,   // not of the kind asked for (text that is no number counts as this)
  NotWhole,    // a number with a fraction where an integer is asked for
  OutOfRange,  // does not fit the target type
};

namespace json_detail {
// The number a text holds ("12", " +0.5 "), or none.
std::optional<double> NumberFromText(const std::string& text);
// The value as a wide number when the rules allow it to be one.
std::optional<long double> Numeric(const Json& v, const JsonValueRules& rules);
}  // namespace json_detail

JsonValueProblem ReadJsonValue(const Json& v, bool& out, const JsonValueRules& rules);
JsonValueProblem ReadJsonValue(const Json& v, std::string& out, const JsonValueRules& rules);

template <std::floating_point F>
JsonValueProblem ReadJsonValue(const Json& v, F& out, const JsonValueRules& rules) {
  if (!rules.finiteFloats) {
    if (!v.is_number()) {
      if (!(rules.textAsNumbers && v.is_string())) return JsonValueProblem::WrongKind;
    } else {
      out = static_cast<F>(v.get<double>());
      return JsonValueProblem::None;
    }
  }
  const std::optional<long double> d = json_detail::Numeric(v, rules);
  if (!d) return JsonValueProblem::WrongKind;
  if (rules.finiteFloats &&
      (!std::isfinite(*d) || std::fabs(*d) > static_cast<long double>(std::numeric_limits<F>::max())))
    return JsonValueProblem::OutOfRange;
  out = static_cast<F>(*d);
  return JsonValueProblem::None;
}

template <std::integral I>
requires(!std::same_as<I, bool>) JsonValueProblem ReadJsonValue(const Json& v, I& out, const JsonValueRules& rules) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return JsonValueProblem::OutOfRange;
    out = static_cast<I>(u);
    return JsonValueProblem::None;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (i < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
          i > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
        return JsonValueProblem::OutOfRange;
    } else {
      if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
        return JsonValueProblem::OutOfRange;
    }
    out = static_cast<I>(i);
    return JsonValueProblem::None;
  }
  if (v.is_number_float() && !rules.wholeFloatsAsIntegers) return JsonValueProblem::WrongKind;
  if (v.is_string() && !rules.textAsNumbers) return JsonValueProblem::WrongKind;
  const std::optional<long double> d = json_detail::Numeric(v, rules);
  if (!d) return JsonValueProblem::WrongKind;
  if (!std::isfinite(*d) || *d != std::floor(*d)) return JsonValueProblem::NotWhole;
  // Both bounds are exact in long double; the maximum + 1 is a power of two.
  const long double lo = static_cast<long double>(std::numeric_limits<I>::min());
  const long double hiExclusive = static_cast<long double>(std::numeric_limits<I>::max()) + 1.0L;
  if (*d < lo || *d >= hiExclusive) return JsonValueProblem::OutOfRange;
  out = static_cast<I>(*d);
  return JsonValueProblem::None;
}

}  // namespace engine
