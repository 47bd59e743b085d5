// Loading and checking the prize wheel's segments.
#include "game/common/config/TruntableConfig.h"

#include "game/common/config/NumberedRows.h"

#include <fmt/format.h>

// Loads the wheel's segments in two stages: each row is checked on its own, then the table as a
// whole for its size and numbering. A failure at either stage gives none, so a returned config
// holds at least kMinSegments rows.
std::optional<TruntableConfig> TruntableConfig::Load() {
  auto json = LoadTableJson(kAssetPath);
  if (!json) return std::nullopt;
  return Parse(*json, kAssetPath);
}

std::optional<TruntableConfig> TruntableConfig::Parse(const nlohmann::ordered_json& json, std::string_view table) {
  auto rows = ReadKeyedTable<TruntableItemStruct>(table, json, [](TableReader& r, TruntableItemStruct& v) {
    // Key may be absent and then stays 0; a segment's number comes from its row name.
    if (!r.Int("Key", v.Key, false) || !r.Int("Reward", v.Reward) || !r.Int("RewardType", v.RewardType) ||
        !r.String("Icon", v.Icon) || !r.String("VerifyIcon", v.VerifyIcon))
      return false;
    if (!r.Reward(v.RewardType, v.Reward)) return false;
    return true;
  });
  if (!rows) return std::nullopt;
  if (rows->size() < kMinSegments) {
    TableReader::Error(table, "",
                       fmt::format("{} rows: the wheel needs at least {} segments", rows->size(), kMinSegments));
    return std::nullopt;
  }
  auto ordered = NumberedRows(table, *rows);
  if (!ordered) return std::nullopt;
  TruntableConfig config;
  config.configs = std::move(*ordered);
  return config;
}
