// The lucky slot's tables: the reels ("Config/SlotConfig", members "1".."N" without gap, row
// i describes reel i: the reward ids of its five symbols in reel order) and the symbols'
// rewards ("Config/SlotReward", a map from the decimal text of a reward id to its reward).
// These are the game's own tables, apart from the SDK slot machine's. Both are checked at
// load: the reels must cover the machine's three reels and name only rewards that exist, and
// every reward must pay something. Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One reel: the reward ids of its five symbols.
struct SlotItemStruct {
  int32_t Key = 0;
  int32_t Item1 = 0, Item2 = 0, Item3 = 0, Item4 = 0, Item5 = 0;
  std::array<int32_t, 5> Items() const { return {Item1, Item2, Item3, Item4, Item5}; }
};

// The reward of one symbol.
struct SlotRewardItem {
  int32_t Key = 0;
  int32_t Reward = 0;       // coin and ticket amount
  engine::Money MinReward;  // cash range
  engine::Money MaxReward;
  int32_t RewardType = 1;  // 1 coin, 2 cash, 3 ticket
  std::string Icon;        // sprite in "Atlas/CommonUI"
  std::string AuditIcon;   // the same in audit mode
};

class SlotConfig {
 public:
  static constexpr const char* kReelsPath = "Config/SlotConfig";
  static constexpr const char* kRewardsPath = "Config/SlotReward";
  static constexpr size_t kReels = 3;  // reels of the machine's view

  std::vector<SlotItemStruct> configs;
  KeyedTable<SlotRewardItem> rewards;

  // The reward of a symbol id; none (logged) for an id the table doesn't hold.
  const SlotRewardItem* getReward(int id) const;

  // Reads both assets; none (after a log line naming the table and row) when one is missing
  // or breaks a rule: at least three reels "1".."N" without gap, each symbol a reward of
  // "Config/SlotReward"; rewards keyed by their Key, RewardType 1..3, a positive Reward for
  // coins and tickets, 0 < MinReward <= MaxReward for cash, both icons.
  [[nodiscard]] static std::optional<SlotConfig> Load();
  [[nodiscard]] static std::optional<SlotConfig> Parse(const nlohmann::ordered_json& reels,
                                                       const nlohmann::ordered_json& rewards);
};
