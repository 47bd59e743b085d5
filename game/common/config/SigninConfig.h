// The sign-in calendar's days ("Config/SigninConfig"): a keyed table with members "1".."N"
// without gap, held in that numeric order, one card per day counted from the first launch.
// Each day pays one or two rewards (an amount and a RewardType: 1 coin, 2 cash, 3 ticket); a
// reward is used only when both its amount and its type are above 0. Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <optional>
#include <vector>

class SigninConfig {
 public:
  static constexpr const char* kAssetPath = "Config/SigninConfig";

  struct SigninItemStruct {
    int32_t Key = 0;  // the day number, 1-based
    int32_t Reward1 = 0;
    int32_t RewardType1 = 0;
    int32_t Reward2 = 0;
    int32_t RewardType2 = 0;

    bool HasReward1() const { return Reward1 > 0 && RewardType1 > 0; }
    bool HasReward2() const { return Reward2 > 0 && RewardType2 > 0; }
  };

  std::vector<SigninItemStruct> configs;

  // Reads the asset; none (after a log line naming the table and row) when it is missing,
  // empty or breaks a rule: rows "1".."N" without gap, Key equal to the row, amounts of at
  // least 0, types 0..3 (a positive amount needs a type 1..3), and at least one reward a day.
  [[nodiscard]] static std::optional<SigninConfig> Load();
  [[nodiscard]] static std::optional<SigninConfig> Parse(const nlohmann::ordered_json& json,
                                                         std::string_view table = kAssetPath);
};
