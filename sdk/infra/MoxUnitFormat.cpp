// Coin, cash and diamond texts.
#include "sdk/infra/MoxUnitFormat.h"

#include "engine/core/Log.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/DecimalText.h"
#include "sdk/infra/LanguagesTool.h"

#include <cmath>

namespace Mox::SDK {

using DecimalText::Rounding;

namespace {

// Non-finite amounts come only from broken arithmetic upstream; they show as zero.
double Finite(double amount, std::string_view what) {
  // Catches NaN as well as both infinities; the log line names the calling method through `what`.
  if (std::isfinite(amount)) return amount;
  engine::Log::Errorf("<color=#FF0000>[SDK]--{} 数值无效: {}</color>", what, amount);
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Coins
// ---------------------------------------------------------------------------------------------

std::string MoxUnitFormat::ToCoin(double amount, std::string_view prefix) {
  // Checked before the bands, since positive infinity would pass the first comparison and NaN
  // would fail them all.
  const double a = Finite(amount, "ToCoin");
  struct Band {
    double scale;
    const char* suffix;
  };
  // Must stay in descending order, because the loop takes the first scale that fits; with "M"
  // first, every larger amount would end there. The suffixes differ by case: 2.5e15 is "2.5q" and
  // 2.5e18 is "2.5Q".
  static constexpr Band kBands[] = {{1e18, "Q"}, {1e15, "q"}, {1e12, "T"}, {1e9, "B"}, {1e6, "M"}};
  std::string out(prefix);
  for (const Band& b : kBands) {
    // The signed amount is compared, so negative amounts match no band and are written whole:
    // -2500000 stays "-2500000".
    if (a >= b.scale) {
      // 1234500 / 1e6 is 1.2345, which rounds to "1.235" and gives "1.235M"; 2000000 gives "2M"
      // because trailing zeros are dropped.
      out += DecimalText::Trimmed(a / b.scale, 3, Rounding::HalfAwayFromZero);
      out += b.suffix;
      return out;
    }
  }
  out += DecimalText::Fixed(a, 0, Rounding::HalfAwayFromZero);
  return out;
}

std::string MoxUnitFormat::ToCoin(float amount, std::string_view prefix) {
  // A plain widening cast would expose the float's binary error as extra decimal digits, and the
  // rounding works on those digits.
  return ToCoin(DecimalText::FromFloat(amount), prefix);
}

std::string MoxUnitFormat::ToCoin(int amount, std::string_view prefix) {
  // A double holds every 32-bit int exactly, so nothing is lost before the formatting.
  return ToCoin(static_cast<double>(amount), prefix);
}

// ---------------------------------------------------------------------------------------------
// Cash
// ---------------------------------------------------------------------------------------------

std::string MoxUnitFormat::ToCash(engine::Money cash, bool showUnit) {
  const std::string& language = LanguagesTool::Instance().languageType();
  const PayConfigItem* pay = WithdrawConfig::Instance().GetPayConfig(language);
  // The empty result drops the unit too, so ToAuditCash returns just its prefix for non-organic
  // users in this case.
  if (!pay) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--未找到支付配置, 无法显示金额: {}</color>", language);
    return {};
  }
  const std::string value = cash.Text(pay->rate);
  const std::string unit = showUnit ? pay->unit : std::string();
  // Only the unit changes sides. With value "12.00" and unit "X", Indonesian gives "12.00X" and
  // the other languages "X12.00".
  return language == "Indonesian" ? value + unit : unit + value;
}

// ---------------------------------------------------------------------------------------------
// Cash in audit mode
// ---------------------------------------------------------------------------------------------

std::string MoxUnitFormat::ToAuditCash(engine::Money cash, bool showUnit, std::string_view prefix,
                                       std::string_view diamondUnit) {
  return ToAuditCash(cash, showUnit, prefix, diamondUnit, MoxSDKHelper::Instance().isOrganic());
}

std::string MoxUnitFormat::ToAuditCash(engine::Money cash, bool showUnit, std::string_view prefix,
                                       std::string_view diamondUnit, bool organic) {
  std::string out(prefix);
  if (!organic) return out + ToCash(cash, showUnit);
  // Ties go to the even neighbour: 2.5 becomes 2 and is shown as "200", 3.5 becomes 4 and is shown
  // as "400".
  const int64_t whole = cash.WholeHalfEven();
  if (showUnit) out += diamondUnit;
  out += std::to_string(whole);
  // The factor of 100 is applied as text, so no multiplication can overflow int64_t. Zero is left
  // out, otherwise it would read "000"; an amount of 0.5 rounds to 0 and shows "0".
  if (whole != 0) out += "00";
  return out;
}

}  // namespace Mox::SDK
