// Loading and checking the level mode table.
#include "game/common/config/LevelConfig.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

std::optional<LevelConfig> LevelConfig::Load() {
  auto json = LoadTableJson(kAssetPath);
  if (!json) return std::nullopt;
  return Parse(*json, kAssetPath);
}

std::optional<LevelConfig> LevelConfig::Parse(const nlohmann::ordered_json& json, std::string_view table) {
  auto rows = ReadKeyedTable<LevelConfigStruct>(table, json, [](TableReader& r, LevelConfigStruct& v) {
    if (!r.Int("Key", v.Key, false) || !r.Int("TicketDeplete", v.TicketDeplete, false) ||
        !r.Int("CardNumber", v.CardNumber) || !r.Int("Security", v.Security) || !r.Int("Bingo", v.Bingo))
      return false;
    if (v.CardNumber < 1 || v.CardNumber > kMaxCardNumber)
      r.Fail(fmt::format("CardNumber = {} is outside 1 .. {} (a level plays at least one card and at most {})",
                         v.CardNumber, kMaxCardNumber, kMaxCardNumber));
    else if (v.Security < 0)
      r.Fail(fmt::format("Security = {} is negative", v.Security));
    else if (v.Bingo < 0 || v.Bingo > kMaxBingo)
      r.Fail(
          fmt::format("Bingo = {} is outside 0 .. {} (a card gives at most five security lines)", v.Bingo, kMaxBingo));
    return r.Ok();
  });
  if (!rows) return std::nullopt;
  LevelConfig config;
  config.configs = std::move(*rows);
  for (int mode = 0; mode < 3; ++mode) {
    if (!config.configs.Find(std::to_string(mode))) {
      TableReader::Error(table, std::to_string(mode), "missing row for this level mode");
      return std::nullopt;
    }
  }
  return config;
}

const LevelConfigStruct* LevelConfig::GetConfig(LevelMode type) const {
  const LevelConfigStruct* row = configs.Find(std::to_string(ToInt(type)));
  if (!row) engine::Log::Errorf("LevelConfig: no row for level mode {}", ToInt(type));
  return row;
}
