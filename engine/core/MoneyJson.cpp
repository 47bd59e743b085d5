// Cash amounts from JSON numbers: whole numbers exactly, others rounded on their digits.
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
  } else {
    if (v.is_string() && !rules.textAsNumbers) return JsonValueProblem::WrongKind;
    const std::optional<long double> d = json_detail::Numeric(v, rules);
    if (!d) return JsonValueProblem::WrongKind;
    amount = Money::FromDecimal(static_cast<double>(*d));
    if (!amount) return JsonValueProblem::OutOfRange;
  }
  if (amount->IsNegative()) return JsonValueProblem::OutOfRange;
  out = *amount;
  return JsonValueProblem::None;
}

}  // namespace engine
