// The cash-out payment settings: the default SDK language and, per language, the money
// rate, the currency unit and the payment-channel styles. They are the settings members
// ("languageType", "pays") of the asset "MoxSDK/Configs/WithdrawConfig", which also holds the
// withdraw table (MoxWithdrawConfig). Loaded once, on first use. Depends on engine assets
// and log, and on the JSON member readers.
#pragma once

#include "engine/core/RecordReader.h"
#include "sdk/infra/SDKLanguageType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK {

// The look of one payment channel.
struct CashStyle {
  std::string iconPay;  // sprite of the payment channel
  std::string cardBg;   // sprite of the gear card background for this channel
  std::string payName;  // the channel's name
};

// The money shown for one language.
struct PayConfigItem {
  SDKLanguageType languageType = SDKLanguageType::English;
  int rate = 1;                   // displayed money = cash x rate
  std::string unit;               // money unit shown with amounts ("$", "Rp", ...)
  std::vector<CashStyle> styles;  // index mode - 1 belongs to WithdrawMode value `mode`
};

class WithdrawConfig {
 public:
  static constexpr std::string_view kAssetPath = "MoxSDK/Configs/WithdrawConfig";

  SDKLanguageType languageType = SDKLanguageType::English;  // fallback language
  std::vector<PayConfigItem> pays;

  // ---- the settings asset -------------------------------------------------------------------
  // The loaded settings. A missing or malformed asset is logged once and gives the settings
  // of a fresh asset (English, no pay configurations).
  static const WithdrawConfig& Instance();
  // Uses these settings from now on (tests, other settings sources).
  static void SetInstance(WithdrawConfig config);
  // Forgets the loaded settings; the next Instance() loads the asset again.
  static void ResetInstance();
  // The settings members of a parsed asset; none (with the reason in `error`) when malformed.
  // A malformed pay row is logged and left out.
  [[nodiscard]] static std::optional<WithdrawConfig> Parse(const engine::Json& root, std::string& error);

  // ---- lookups --------------------------------------------------------------------------------
  // The pay configuration of a language name, else that of the default language, else none.
  const PayConfigItem* GetPayConfig(std::string_view language) const;
  // The style of a payment channel (WithdrawMode value) for a language, or none.
  const CashStyle* GetCashStyle(std::string_view language, int mode) const;
};

}  // namespace Mox::SDK
