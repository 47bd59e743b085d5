// Loading and checking the shop's offers.
#include "game/common/config/ShopConfig.h"

#include "game/common/config/NumberedRows.h"

#include <fmt/format.h>

std::optional<ShopConfig> ShopConfig::Load() {
  auto json = LoadTableJson(kAssetPath);
  if (!json) return std::nullopt;
  return Parse(*json, kAssetPath);
}

std::optional<ShopConfig> ShopConfig::Parse(const nlohmann::ordered_json& json, std::string_view table) {
  auto rows = ReadKeyedTable<ShopItemStruct>(table, json, [](TableReader& r, ShopItemStruct& v) {
    if (!r.Int("Key", v.Key, false) || !r.Int("Amount", v.Amount) || !r.Int("Cost", v.Cost) ||
        !r.Int("CostType", v.CostType) || !r.String("RewardIcon", v.RewardIcon) ||
        !r.String("CurrencyIcon", v.CurrencyIcon, false) ||
        !r.String("AuditCurrencyIcon", v.AuditCurrencyIcon, false) || !r.Float("CurrencyScale", v.CurrencyScale, false))
      return false;
    if (v.CostType < 1 || v.CostType > 3) {
      r.Fail(fmt::format("CostType {} is none of 1 (coin), 2 (cash), 3 (video)", v.CostType));
      return false;
    }
    if (v.Amount <= 0) {
      r.Fail(fmt::format("Amount {} sells no ticket", v.Amount));
      return false;
    }
    if (v.Cost < 0) {
      r.Fail(fmt::format("Cost {} is below 0", v.Cost));
      return false;
    }
    return true;
  });
  if (!rows) return std::nullopt;
  auto ordered = NumberedRows(table, *rows);
  if (!ordered) return std::nullopt;
  ShopConfig config;
  config.configs = std::move(*ordered);
  return config;
}
