// The online box's tables: the countdown stages ("Config/OnlineConfig") and the rewards the
// lucky cards carry ("Config/OnlineReward"). Both are keyed tables with members "1".."N"
// without gap, held in that numeric order. A table of no stages is refused at load (the box
// would have no wait to count down), as is a reward table that can't deal a new player a full
// hand of cards. Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One countdown stage.
struct OnlineItemStruct {
  int32_t Key = 0;        // stage number
  int32_t Times = 0;      // kept from the table, not used
  int32_t Countdown = 0;  // seconds to wait in this stage
};

// One reward a lucky card can carry.
struct OnlineRewardStruct {
  int32_t Key = 0;         // reward id (the receive record's key)
  int32_t Reward = 0;      // amount
  int32_t Unlock = 0;      // lucky-card games played before it can appear
  int32_t Inventory = -1;  // times it can be won in all; -1: unlimited
  int32_t RewardType = 1;  // 1 coin, 2 cash, 3 ticket
  std::string Icon;        // sprite in "Atlas/CommonUI"
  std::string AuditIcon;   // the same in audit mode
  float IconScale = 1;     // icon scale on the card
};

class OnlineConfig {
 public:
  static constexpr const char* kStagesPath = "Config/OnlineConfig";
  static constexpr const char* kRewardsPath = "Config/OnlineReward";
  // The cards of one lucky-card game, and so the rewards a new player must find unlocked.
  static constexpr size_t kCards = 4;

  std::vector<OnlineItemStruct> onlines;
  std::vector<OnlineRewardStruct> rewards;

  // Reads both assets; none (after a log line naming the table and row) when one is missing
  // or breaks a rule: rows "1".."N" without gap; at least one stage, each with a positive
  // Countdown; rewards with distinct Keys, RewardType 1..3, a positive Reward, Unlock 0 or
  // more, Inventory -1 or 0 and more, both icons, a positive IconScale; at least four rewards
  // unlocked from the first game.
  [[nodiscard]] static std::optional<OnlineConfig> Load();
  [[nodiscard]] static std::optional<OnlineConfig> Parse(const nlohmann::ordered_json& stages,
                                                         const nlohmann::ordered_json& rewards);
};
