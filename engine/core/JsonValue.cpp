// Conversions of single JSON values, with the leniency the rules allow.
#include "engine/core/JsonValue.h"

#include "engine/core/CharConv.h"

#include <charconv>

namespace engine {

namespace json_detail {

// Spaces at both ends are dropped, but what remains must be a number to its last character:
// "12px", a blank text and a value beyond double's range give nullopt.
std::optional<double> NumberFromText(const std::string& s) {
  double d = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  // FromChars refuses a leading '+', so it is skipped first and "+5" reads as 5.
  if (first < last && *first == '+') ++first;
  const auto res = engine::FromChars(first, last, d);
  if (first == last || res.ec != std::errc() || res.ptr != last) return std::nullopt;
  return d;
}

std::optional<long double> Numeric(const Json& v, const JsonValueRules& rules) {
  // is_number_integer() is also true for unsigned values, so they are excluded here; read as
  // int64_t, those above its maximum would come out wrong.
  if (v.is_number_integer() && !v.is_number_unsigned()) return static_cast<long double>(v.get<int64_t>());
  if (v.is_number_unsigned()) return static_cast<long double>(v.get<uint64_t>());
  if (v.is_number_float()) return static_cast<long double>(v.get<double>());
  if (v.is_string() && rules.textAsNumbers) {
    if (auto d = NumberFromText(v.get_ref<const std::string&>())) return static_cast<long double>(*d);
  }
  return std::nullopt;
}

}  // namespace json_detail

JsonValueProblem ReadJsonValue(const Json& v, bool& out, const JsonValueRules& rules) {
  if (v.is_boolean()) {
    out = v.get<bool>();
    return JsonValueProblem::None;
  }
  // This flag admits numbers as well as texts; without it only a JSON true or false is read. On
  // WrongKind, out keeps its value.
  if (!rules.textAsNumbers) return JsonValueProblem::WrongKind;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "true" || s == "True") {
      out = true;
      return JsonValueProblem::None;
    }
    if (s == "false" || s == "False") {
      out = false;
      return JsonValueProblem::None;
    }
  }
  // Other texts must read as numbers: "1" gives true, "0.0" gives false, and "yes" is WrongKind.
  const std::optional<long double> d = json_detail::Numeric(v, rules);
  if (!d) return JsonValueProblem::WrongKind;
  out = *d != 0;
  return JsonValueProblem::None;
}

JsonValueProblem ReadJsonValue(const Json& v, std::string& out, const JsonValueRules& rules) {
  if (v.is_string()) {
    out = v.get<std::string>();
    return JsonValueProblem::None;
  }
  if (rules.valuesAsText && (v.is_number() || v.is_boolean())) {
    // dump() gives the JSON spelling, so 12 becomes "12" and true becomes "true". Null, arrays and
    // objects stay WrongKind.
    out = v.dump();
    return JsonValueProblem::None;
  }
  return JsonValueProblem::WrongKind;
}

}  // namespace engine
