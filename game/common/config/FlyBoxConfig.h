// The fly box's cash ranges ("Config/FlyBox"): a keyed table with members "1".."N" without
// gap, held in that numeric order. Each record covers a range of counts of fly boxes already
// taken (MaxTimes -1: no upper limit) and gives the cash range offered; the first record in
// table order that covers a count serves it. The table is refused at load unless its
// records cover every count from 0 on, so that a balloon always has a reward. Depends on
// TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <optional>
#include <vector>

class FlyBoxConfig {
 public:
  static constexpr const char* kAssetPath = "Config/FlyBox";

  struct FlyBoxReward {
    int32_t Key = 0;
    int32_t MinTimes = 0;
    int32_t MaxTimes = 0;  // -1: no upper limit
    engine::Money MinReward;
    engine::Money MaxReward;
  };

  std::vector<FlyBoxReward> rewards;

  // The first record covering `times`, or none.
  const FlyBoxReward* GetReward(int times) const;

  // Reads the asset; none (after a log line naming the table and row) when it is missing or
  // breaks a rule: rows "1".."N" without gap, 0 <= MinTimes <= MaxTimes (or MaxTimes -1),
  // 0 <= MinReward <= MaxReward, every count from 0 on covered.
  [[nodiscard]] static std::optional<FlyBoxConfig> Load();
  [[nodiscard]] static std::optional<FlyBoxConfig> Parse(const nlohmann::ordered_json& json,
                                                         std::string_view table = kAssetPath);
};
