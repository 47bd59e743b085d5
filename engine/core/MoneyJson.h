// Cash fields of JSON records and tables: read as decimal numbers and rounded to the unit once
// (Money::FromDecimal), written back as decimal numbers with at most two places, so stored
// records and tables keep their number format. A cash value that is negative, not a number,
// or beyond Money::kMaxUnits is refused (the field keeps its value and the member is
// reported). Include it where a record with a Money field is read or written. Depends on
// engine/core/JsonRecord.h and Money.h.
#pragma once

#include "engine/core/JsonRecord.h"
#include "engine/core/Money.h"

namespace engine {

// A cash amount from one JSON value under the rules (text holding a number only with
// textAsNumbers); negative amounts are OutOfRange.
JsonValueProblem ReadJsonValue(const Json& v, Money& out, const JsonValueRules& rules);

template <>
struct JsonCodec<Money> {
  static Json Write(Money v) { return v.ToDecimal(); }
  static bool Read(const Json& j, Money& out, JsonReadIssues&, const std::string&,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    return ReadJsonValue(j, out, rules) == JsonValueProblem::None;
  }
};

}  // namespace engine
