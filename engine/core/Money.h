// Cash in exact hundredths: the one type of every cash balance, price, prize, gear amount and
// cash condition of the game, the SDK and the simulator. Binary floating values never hold
// cash: a table's or record's decimal number becomes Money once, when it is read
// (FromDecimal, rounding on its decimal digits), and goes back to a decimal number only to be
// written (ToDecimal). Sums, differences and comparisons are exact integer arithmetic, so
// 0.70 + 0.10 is 0.80 and a 0.35 prize pays 0.35. There is no conversion from double other
// than FromDecimal; decimal texts and cash literals are read exactly (FromDecimalText). Display texts with a currency
// rate come from the units (Text). Depends on the standard library and the shared random source.
//
//   engine::Money balance = engine::Money::Units(70) + engine::Money::Units(10);
//   if (balance >= *engine::Money::FromDecimal(0.8)) ...   // true
//   balance.Text()                                          // "0.80"
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Random;

class Money {
 public:
  // Units per whole currency unit: amounts are held in hundredths.
  static constexpr int64_t kUnitsPerWhole = 100;
  // The largest amount a table or record may hold, in units (ten trillion whole). Sums of such
  // amounts stay far inside 64 bits; arithmetic beyond them saturates instead of wrapping.
  static constexpr int64_t kMaxUnits = 1'000'000'000'000'000;

  constexpr Money() = default;

  // ---- exact construction ------------------------------------------------------------------
  static constexpr Money Units(int64_t units) { return Money(units); }
  static Money Whole(int64_t whole);

  // ---- decimal numbers (tables, records) ---------------------------------------------------
  // The decimal number rounded to the unit, half away from zero, on the digits it was written
  // with (its shortest round-trip form: 0.125 is 0.13, 0.35 is 0.35). None when it is not
  // finite or beyond kMaxUnits in magnitude.
  [[nodiscard]] static std::optional<Money> FromDecimal(double value);
  // The decimal text ("12", "-0.35", "1.5e3", "+7.") rounded the same way on its own digits,
  // exactly, with no binary number between. None when the text is not such a number from
  // end to end or is beyond kMaxUnits in magnitude.
  [[nodiscard]] static std::optional<Money> FromDecimalText(std::string_view text);
  // The amount as the double nearest to it, for JSON writers: it prints as a decimal with at
  // most two places (0.8, 12.35) and reads back as the same amount.
  double ToDecimal() const;

  // ---- reading the amount ------------------------------------------------------------------
  constexpr int64_t units() const { return units_; }
  constexpr bool IsZero() const { return units_ == 0; }
  constexpr bool IsNegative() const { return units_ < 0; }
  // The whole part, toward zero (2.99 -> 2, -2.99 -> -2).
  constexpr int64_t WholeTruncated() const { return units_ / kUnitsPerWhole; }
  // The nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
  int64_t WholeHalfEven() const;

  // ---- arithmetic (saturating at the 64-bit range) ------------------------------------------
  friend Money operator+(Money a, Money b);
  friend Money operator-(Money a, Money b);
  friend Money operator-(Money a);
  friend Money operator*(Money a, int64_t factor);
  friend Money operator*(int64_t factor, Money a) { return a * factor; }
  Money& operator+=(Money b) { return *this = *this + b; }
  Money& operator-=(Money b) { return *this = *this - b; }
  friend constexpr auto operator<=>(Money, Money) = default;
  friend constexpr bool operator==(Money, Money) = default;

  // ---- text --------------------------------------------------------------------------------
  // rate x amount with exactly two decimals and "." as separator ("#0.00"): 0.8 -> "0.80",
  // with rate 16000 -> "12800.00"; a negative amount carries a leading "-".
  std::string Text(int64_t rate = 1) const;

 private:
  constexpr explicit Money(int64_t units) : units_(units) {}
  int64_t units_ = 0;
};

// Writes Text() (test messages, logs).
std::ostream& operator<<(std::ostream& out, Money amount);

// Literals for written amounts: 0.35_cash is 35 hundredths exactly, 2_cash two whole units.
//   using namespace engine::money_literals;
namespace money_literals {
// The literal's own characters are read, so no binary number ever holds it.
inline Money operator""_cash(const char* literal) { return Money::FromDecimalText(literal).value_or(Money()); }
inline Money operator""_cash(unsigned long long whole) { return Money::Whole(static_cast<int64_t>(whole)); }
}  // namespace money_literals

// A cash amount drawn uniformly from the units between lo and hi, both included (lo when hi is
// not above lo); one draw of the random source in every case, like Random's float draw, so that
// the draws after it do not move.
Money DrawMoney(Random& random, Money lo, Money hi);

}  // namespace engine
