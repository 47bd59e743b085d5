// The system table "Config/SystemConfig": one JSON object with exactly twelve named values
// (player defaults, ticket recovery, card grid, ball pool, balls per level, fly box interval,
// coin cell reward). Depends on TableReader.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One named value; only Value is read, Key is a label.
struct SystemValueStruct {
  std::string Key;
  int32_t Value = 0;
};

struct SystemConfig {
  static constexpr const char* kAssetPath = "Config/SystemConfig";
  // A sanity bound on the ball pool, far above any bingo variant.
  static constexpr int64_t kMaxPoolSize = 10000;

  SystemValueStruct DefaultCoin;
  SystemValueStruct DefaultCash;
  SystemValueStruct DefaultTicket;
  SystemValueStruct TicketRecoveryInterval;
  SystemValueStruct MaxRecoveryCount;
  SystemValueStruct MinCardNumber;
  SystemValueStruct MaxCardNumber;
  SystemValueStruct MaxRow;
  SystemValueStruct MaxColumn;
  SystemValueStruct LevelBallAmount;
  SystemValueStruct FlyBoxInterval;
  SystemValueStruct CellCoinReward;

  // Reads the asset; none (after a log line) when it is missing or breaks a rule.
  [[nodiscard]] static std::optional<SystemConfig> Load();
  // Maps an already parsed table; `table` names it in error lines.
  [[nodiscard]] static std::optional<SystemConfig> Parse(const nlohmann::ordered_json& json,
                                                         std::string_view table = kAssetPath);

  // Size of the ball pool MinCardNumber .. MaxCardNumber.
  int64_t PoolSize() const { return int64_t{MaxCardNumber.Value} - MinCardNumber.Value + 1; }
};
