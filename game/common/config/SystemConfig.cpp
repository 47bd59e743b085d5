// Loading and checking the system table.
#include "game/common/config/SystemConfig.h"

#include "game/common/config/TableReader.h"

#include <fmt/format.h>

#include <array>

namespace {

// Turns the system table's JSON object into a SystemConfig, or refuses it as a whole. Load fetches
// the asset and hands it to Parse, which rejects unknown names, then fills the fields through the
// name-to-field list, and only then checks values against fixed limits and each other. That order
// lets the last checks rely on every field having been read. The first problem found is logged and
// ends the load with none, so no partly filled config gets out.
struct Member {
  const char* name;
  SystemValueStruct SystemConfig::*field;
};

// Drives both the unknown-name check and the reading, so a new value needs a field in SystemConfig
// and an entry here. The size must match the list: a larger one would leave entries with a null
// name, which IsKnown would compare against.
constexpr std::array<Member, 12> kMembers{{
    {"DefaultCoin", &SystemConfig::DefaultCoin},
    {"DefaultCash", &SystemConfig::DefaultCash},
    {"DefaultTicket", &SystemConfig::DefaultTicket},
    {"TicketRecoveryInterval", &SystemConfig::TicketRecoveryInterval},
    {"MaxRecoveryCount", &SystemConfig::MaxRecoveryCount},
    {"MinCardNumber", &SystemConfig::MinCardNumber},
    {"MaxCardNumber", &SystemConfig::MaxCardNumber},
    {"MaxRow", &SystemConfig::MaxRow},
    {"MaxColumn", &SystemConfig::MaxColumn},
    {"LevelBallAmount", &SystemConfig::LevelBallAmount},
    {"FlyBoxInterval", &SystemConfig::FlyBoxInterval},
    {"CellCoinReward", &SystemConfig::CellCoinReward},
}};

bool IsKnown(const std::string& name) {
  for (const Member& m : kMembers)
    if (name == m.name) return true;
  return false;
}

}  // namespace

std::optional<SystemConfig> SystemConfig::Load() {
  auto json = LoadTableJson(kAssetPath);
  if (!json) return std::nullopt;
  return Parse(*json, kAssetPath);
}

std::optional<SystemConfig> SystemConfig::Parse(const nlohmann::ordered_json& json, std::string_view table) {
  if (!json.is_object()) {
    TableReader::Error(table, "", "the table is not a JSON object");
    return std::nullopt;
  }
  // Runs before the fields are read, so a misspelt "MaxRows" is reported under that name and not
  // as a missing "MaxRow".
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (!IsKnown(it.key())) {
      TableReader::Error(table, it.key(), "unknown member (the table holds exactly twelve named values)");
      return std::nullopt;
    }
  }
  SystemConfig config;
  for (const Member& m : kMembers) {
    auto it = json.find(m.name);
    if (it == json.end()) {
      TableReader::Error(table, m.name, "missing member");
      return std::nullopt;
    }
    TableReader row(table, m.name, *it);
    if (!row.IsObject()) {
      row.Fail("the member is not a JSON object with Key and Value");
      return std::nullopt;
    }
    SystemValueStruct& value = config.*(m.field);
    // Key may be absent and then stays empty, but a Key of the wrong kind still refuses the table.
    // The reader has already logged the reason.
    if (!row.String("Key", value.Key, false) || !row.Int("Value", value.Value)) return std::nullopt;
  }

  // Rules the card grid, the ball pool and the level rely on.
  auto fail = [&](const char* row, std::string problem) {
    TableReader::Error(table, row, problem);
    return std::nullopt;
  };
  if (config.MaxRow.Value != 5)
    return fail("MaxRow", fmt::format("Value = {}, a card has exactly 5 rows", config.MaxRow.Value));
  if (config.MaxColumn.Value != 5)
    return fail("MaxColumn", fmt::format("Value = {}, a card has exactly 5 columns", config.MaxColumn.Value));
  // Equal bounds pass and give a pool of one number; past this check PoolSize() is at least 1.
  if (config.MaxCardNumber.Value < config.MinCardNumber.Value)
    return fail("MaxCardNumber", fmt::format("Value = {} is below MinCardNumber = {}", config.MaxCardNumber.Value,
                                             config.MinCardNumber.Value));
  // PoolSize() counts both ends in 64 bits: 1 .. 75 gives 75, and even the full 32-bit span gives
  // 4294967296 without overflow and is refused here.
  if (config.PoolSize() > kMaxPoolSize)
    return fail("MaxCardNumber", fmt::format("the ball pool {} .. {} holds more than {} numbers",
                                             config.MinCardNumber.Value, config.MaxCardNumber.Value, kMaxPoolSize));
  if (config.LevelBallAmount.Value < 1)
    return fail("LevelBallAmount",
                fmt::format("Value = {}, a level draws at least one ball", config.LevelBallAmount.Value));
  // Drawing the whole pool is allowed: with 1 .. 75, an amount of 75 passes and 76 fails.
  if (config.LevelBallAmount.Value > config.PoolSize())
    return fail("LevelBallAmount",
                fmt::format("Value = {} exceeds the ball pool of {} numbers ({} .. {})", config.LevelBallAmount.Value,
                            config.PoolSize(), config.MinCardNumber.Value, config.MaxCardNumber.Value));
  if (config.CellCoinReward.Value < 0)
    return fail("CellCoinReward", fmt::format("Value = {} is negative", config.CellCoinReward.Value));
  if (config.TicketRecoveryInterval.Value < 0)
    return fail("TicketRecoveryInterval", fmt::format("Value = {} is negative", config.TicketRecoveryInterval.Value));
  return config;
}
