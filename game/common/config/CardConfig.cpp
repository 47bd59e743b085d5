// Loading and checking the card number table, and the column lookup.
#include "game/common/config/CardConfig.h"

#include <fmt/format.h>

// Builds the five column ranges from the card table and gives up at the first broken rule. Load
// hands the asset to Parse, which checks each row by itself, then that every column has one, then
// the ranges against each other. The rows are also copied into arrays by column index, so lookups
// need no key search.
std::optional<CardConfig> CardConfig::Load() {
  auto json = LoadTableJson(kAssetPath);
  if (!json) return std::nullopt;
  return Parse(*json, kAssetPath);
}

std::optional<CardConfig> CardConfig::Parse(const nlohmann::ordered_json& json, std::string_view table) {
  auto rows = ReadKeyedTable<CardValueStruct>(table, json, [](TableReader& r, CardValueStruct& v) {
    if (!r.Int("Key", v.Key, false) || !r.Int("MinNumber", v.MinNumber) || !r.Int("MaxNumber", v.MaxNumber) ||
        !r.String("BallRes", v.BallRes, false))
      return false;
    // Both ends count: 1 .. 5 holds five and passes, 1 .. 4 fails, as does a reversed range. The
    // 64-bit sum keeps extreme limits from overflowing.
    if (int64_t{v.MaxNumber} - v.MinNumber + 1 < 5) {
      r.Fail(fmt::format("MinNumber {} .. MaxNumber {} holds fewer than the five numbers of a column", v.MinNumber,
                         v.MaxNumber));
      return false;
    }
    return true;
  });
  if (!rows) return std::nullopt;

  CardConfig config;
  config.cards = std::move(*rows);
  for (int c = 0; c < 5; ++c) {
    const std::string key = std::to_string(c);
    const CardValueStruct* v = config.cards.Find(key);
    if (!v) {
      TableReader::Error(table, key,
                         fmt::format("missing row for column {}", AlphabetName(static_cast<AlphabetType>(c))));
      return std::nullopt;
    }
    config.columns_[static_cast<size_t>(c)] = *v;
    config.ranges_.columns[static_cast<size_t>(c)] = {v->MinNumber, v->MaxNumber};
  }
  for (int a = 0; a < 5; ++a) {
    for (int b = a + 1; b < 5; ++b) {
      const auto& x = config.columns_[static_cast<size_t>(a)];
      const auto& y = config.columns_[static_cast<size_t>(b)];
      // Inclusive ranges meet when each starts no later than the other ends: 1 .. 15 and 15 .. 30
      // share 15 and are refused.
      if (x.MinNumber <= y.MaxNumber && y.MinNumber <= x.MaxNumber) {
        TableReader::Error(table, std::to_string(b),
                           fmt::format("range {} .. {} overlaps the range {} .. {} of row \"{}\"", y.MinNumber,
                                       y.MaxNumber, x.MinNumber, x.MaxNumber, a));
        return std::nullopt;
      }
    }
  }
  return config;
}
