// Cash amounts from JSON numbers: whole numbers exactly, others rounded on their digits
// (a number written as text on its own characters).
#include "engine/core/MoneyJson.h"

namespace engine {

JsonValueProblem ReadJsonValue(const Json& v, Money& out, const JsonValueRules& rules) {
  std::optional<Money> amount;
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(Money::kMaxUnits / Money::kUnitsPerWhole)) return JsonValueProblem::OutOfRange;
    amount = Money::Whole(static_cast<int64_t>(u));
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < -Money::kMaxUnits / Money::kUnitsPerWhole || i > Money::kMaxUnits / Money::kUnitsPerWhole)
      return JsonValueProblem::OutOfRange;
    amount = Money::Whole(i);
  } else if (v.is_string()) {
    if (!rules.textAsNumbers) return JsonValueProblem::WrongKind;
    // A number written as text is read on its own digits, as a table wrote it.
    const std::string& s = v.get_ref<const std::string&>();
    std::string_view text = s;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    amount = Money::FromDecimalText(text);
    if (!amount) return json_detail::NumberFromText(s) ? JsonValueProblem::OutOfRange : JsonValueProblem::WrongKind;
  } else {
    if (!v.is_number_float()) return JsonValueProblem::WrongKind;
    amount = Money::FromDecimal(v.get<double>());
    if (!amount) return JsonValueProblem::OutOfRange;
  }
  if (amount->IsNegative()) return JsonValueProblem::OutOfRange;
  out = *amount;
  return JsonValueProblem::None;
}

}  // namespace engine
