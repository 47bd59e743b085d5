// The reward gears: the settlement's base cash range by count ("Config/LevelReward", a keyed
// table searched in asset order) and the cash range of one cash cell by the player's running
// count of cash cells ("Config/CellCashReward", members "1" .. "N" without gap, held in that
// numeric order). A gear covers MinTimes <= times <= MaxTimes, or every count from MinTimes
// up when MaxTimes <= 0. Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <optional>
#include <vector>

struct RewardCofnigStruct {
  int32_t Key = 0;
  int32_t MinTimes = 0;
  int32_t MaxTimes = 0;
  engine::Money MinReward;
  engine::Money MaxReward;
};

struct CellCashRewardStruct {
  int32_t Key = 0;
  int32_t MinTimes = 0;
  int32_t MaxTimes = 0;
  engine::Money Min;
  engine::Money Max;
};

class LevelReward {
 public:
  static constexpr const char* kAssetPath = "Config/LevelReward";
  static constexpr const char* kCellCashAssetPath = "Config/CellCashReward";

  KeyedTable<RewardCofnigStruct> configs;
  std::vector<CellCashRewardStruct> cellCash;

  // Reads both assets; none (after a log line) when one is missing or breaks a rule.
  [[nodiscard]] static std::optional<LevelReward> Load();
  [[nodiscard]] static std::optional<LevelReward> Parse(const nlohmann::ordered_json& levelReward,
                                                        const nlohmann::ordered_json& cellCashReward,
                                                        std::string_view levelTable = kAssetPath,
                                                        std::string_view cellCashTable = kCellCashAssetPath);

  // The first settlement row covering `times` in asset order; all zero when none does.
  RewardCofnigStruct GetConfig(int times) const;
  // The first cash gear covering `times` in key order, or none.
  std::optional<CellCashRewardStruct> GetCashGear(int times) const;

  static bool Covers(int32_t minTimes, int32_t maxTimes, int times) {
    return minTimes <= times && (maxTimes <= 0 || times <= maxTimes);
  }
};
