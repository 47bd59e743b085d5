// The ticket shop's offers ("Config/ShopConfig"): a keyed table with members "1".."N" without
// gap, held in that numeric order. Each offer sells `Amount` tickets for coins, for cash or for
// a rewarded video. Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <optional>
#include <string>
#include <vector>

class ShopConfig {
 public:
  static constexpr const char* kAssetPath = "Config/ShopConfig";

  // How an offer is paid.
  enum class CostType : int32_t { Coin = 1, Cash = 2, Video = 3 };

  struct ShopItemStruct {
    int32_t Key = 0;
    int32_t Amount = 0;             // tickets bought
    int32_t Cost = 0;               // price in coins or cash (unused for a video offer)
    int32_t CostType = 0;           // a ShopConfig::CostType value
    std::string RewardIcon;         // sprite in "Atlas/ShopUI"
    std::string CurrencyIcon;       // price icon in "Atlas/CommonUI"
    std::string AuditCurrencyIcon;  // price icon in audit mode
    float CurrencyScale = 1;        // scale of the price icon

    ShopConfig::CostType Type() const { return static_cast<ShopConfig::CostType>(CostType); }
  };

  std::vector<ShopItemStruct> configs;

  // Reads the asset; none (after a log line naming the table and row) when it is missing or
  // breaks a rule: rows "1".."N" without gap, a known CostType, a positive Amount, a price of
  // at least 0, a reward icon.
  [[nodiscard]] static std::optional<ShopConfig> Load();
  [[nodiscard]] static std::optional<ShopConfig> Parse(const nlohmann::ordered_json& json,
                                                       std::string_view table = kAssetPath);
};
