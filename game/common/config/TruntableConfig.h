// The prize wheel's segments ("Config/TurntableConfig"): a keyed table with members "1".."N"
// without gap, held in that numeric order, one wheel segment per row. The wheel never stops
// on the last segment and a wheel needs three segments to spin, so the table is refused at
// load unless it holds at least three rows: a short table would leave the level waiting for
// a wheel that never completes. Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <optional>
#include <string>
#include <vector>

class TruntableConfig {
 public:
  static constexpr const char* kAssetPath = "Config/TurntableConfig";
  static constexpr size_t kMinSegments = 3;

  struct TruntableItemStruct {
    int32_t Key = 0;
    int32_t Reward = 0;      // amount
    int32_t RewardType = 0;  // 1 coin, 2 cash, 3 ticket
    std::string Icon;        // sprite in "Atlas/CommonUI"
    std::string VerifyIcon;  // the same in audit mode
  };

  std::vector<TruntableItemStruct> configs;

  // Reads the asset; none (after a log line naming the table and row) when it is missing,
  // holds fewer than three rows or breaks a rule: rows "1".."N" without gap, RewardType 1..3,
  // a positive Reward, both icons.
  [[nodiscard]] static std::optional<TruntableConfig> Load();
  [[nodiscard]] static std::optional<TruntableConfig> Parse(const nlohmann::ordered_json& json,
                                                            std::string_view table = kAssetPath);
};
