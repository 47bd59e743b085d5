// Decimal text of floating-point amounts, rounded on their decimal digits.
//
// An amount is first written in its shortest round-trip decimal form (0.125 stays "0.125",
// 0.1 stays "0.1"), and that decimal text is rounded, the way a decimal number formatter
// does: 0.125 to two decimals is "0.13", although the double nearest 0.125 is exact and
// 1.005 (a double slightly below 1.005) is "1.01". The separator is always ".". Depends on
// the standard library only.
#pragma once

#include <string>

namespace Mox::SDK::DecimalText {

enum class Rounding {
  HalfAwayFromZero,  // 0.125 -> 0.13, 2.5 -> 3, -2.5 -> -3
  HalfEven,          // 0.125 -> 0.12, 2.5 -> 2, 3.5 -> 4
};

// The amount with exactly `decimals` decimals ("#0.00" for 2, "0" for 0). A result that
// rounds to zero carries no minus sign. Non-finite amounts are written as zero.
std::string Fixed(double value, int decimals, Rounding rounding = Rounding::HalfAwayFromZero);

// The amount with at most `maxDecimals` decimals and no trailing zeros ("#.###" for 3):
// 2.0 -> "2", 1.2345 -> "1.235". At least one integer digit is written ("0.5").
std::string Trimmed(double value, int maxDecimals, Rounding rounding = Rounding::HalfAwayFromZero);

// A float's own shortest decimal value as a double (1.005f -> 1.005, not 1.00499999523...),
// so that float amounts round as the decimals they were written with.
double FromFloat(float value);

}  // namespace Mox::SDK::DecimalText
