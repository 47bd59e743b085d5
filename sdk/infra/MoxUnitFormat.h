// Display texts of amounts: coins with magnitude suffixes (1.235M), cash in the money of the
// current SDK language (rate and unit from the pay settings), and, for organic users, cash as
// a whole number of diamonds. Coin numbers are rounded on their decimal digits (DecimalText);
// cash texts come from the exact amount (engine::Money): the rate is applied to it for display
// only. "." is the separator. Depends on LanguagesTool, WithdrawConfig and the SDK facade
// (organic users).
#pragma once

#include "engine/core/Money.h"

#include <string>
#include <string_view>

namespace Mox::SDK {

class MoxUnitFormat {
 public:
  // ---- coins -----------------------------------------------------------------------------------
  // `prefix` and the amount: whole below a million, else up to three decimals and M, B, T, q, Q.
  static std::string ToCoin(double amount, std::string_view prefix = {});
  static std::string ToCoin(float amount, std::string_view prefix = {});
  static std::string ToCoin(int amount, std::string_view prefix = {});

  // ---- cash ------------------------------------------------------------------------------------
  // rate x cash with two decimals, with the unit before it (after it in Indonesian) when
  // showUnit; empty text (and a log line) when no pay configuration applies.
  static std::string ToCash(engine::Money cash, bool showUnit);

  // ---- cash in audit mode ------------------------------------------------------------------
  // `prefix` and, for organic users, the diamonds (cash rounded half to even, x 100) after
  // `diamondUnit` when showUnit; for everyone else ToCash.
  static std::string ToAuditCash(engine::Money cash, bool showUnit, std::string_view prefix,
                                 std::string_view diamondUnit);
  // The same with the organic verdict given (the facade's isOrganic above).
  static std::string ToAuditCash(engine::Money cash, bool showUnit, std::string_view prefix,
                                 std::string_view diamondUnit, bool organic);
};

}  // namespace Mox::SDK
