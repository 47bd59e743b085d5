// Loading and checking the lucky slot's reels and rewards.
#include "game/common/config/LuckySlotConfig.h"

#include "engine/core/Log.h"
#include "game/common/config/NumberedRows.h"

#include <fmt/format.h>

const SlotRewardItem* SlotConfig::getReward(int id) const {
  const SlotRewardItem* item = rewards.Find(std::to_string(id));
  if (!item) engine::Log::Errorf("SlotConfig: no reward {} in {}", id, kRewardsPath);
  return item;
}

std::optional<SlotConfig> SlotConfig::Load() {
  auto reels = LoadTableJson(kReelsPath);
  if (!reels) return std::nullopt;
  auto rewards = LoadTableJson(kRewardsPath);
  if (!rewards) return std::nullopt;
  return Parse(*reels, *rewards);
}

std::optional<SlotConfig> SlotConfig::Parse(const nlohmann::ordered_json& reelsJson,
                                            const nlohmann::ordered_json& rewardsJson) {
  auto rewards = ReadKeyedTable<SlotRewardItem>(kRewardsPath, rewardsJson, [](TableReader& r, SlotRewardItem& v) {
    if (!r.Int("Key", v.Key) || !r.Int("Reward", v.Reward, false) || !r.Cash("MinReward", v.MinReward, false) ||
        !r.Cash("MaxReward", v.MaxReward, false) || !r.Int("RewardType", v.RewardType) || !r.String("Icon", v.Icon) ||
        !r.String("AuditIcon", v.AuditIcon))
      return false;
    if (!r.RewardType(v.RewardType)) return false;
    if (v.RewardType == 2 && !(v.MinReward > engine::Money() && v.MinReward <= v.MaxReward)) {
      r.Fail(fmt::format("cash range {} .. {} is empty or pays nothing", v.MinReward.Text(), v.MaxReward.Text()));
      return false;
    }
    if (v.RewardType != 2 && v.Reward <= 0) {
      r.Fail(fmt::format("Reward {} pays nothing", v.Reward));
      return false;
    }
    if (v.Icon.empty() || v.AuditIcon.empty()) {
      r.Fail("a reward needs both icons");
      return false;
    }
    return true;
  });
  if (!rewards) return std::nullopt;
  if (!KeysNameTheirRows(kRewardsPath, *rewards, &SlotRewardItem::Key, "id")) return std::nullopt;

  auto reels = ReadKeyedTable<SlotItemStruct>(kReelsPath, reelsJson, [](TableReader& r, SlotItemStruct& v) {
    return r.Int("Key", v.Key, false) && r.Int("Item1", v.Item1) && r.Int("Item2", v.Item2) &&
           r.Int("Item3", v.Item3) && r.Int("Item4", v.Item4) && r.Int("Item5", v.Item5);
  });
  if (!reels) return std::nullopt;
  if (reels->size() < kReels) {
    TableReader::Error(kReelsPath, "", fmt::format("{} rows: the machine has {} reels", reels->size(), kReels));
    return std::nullopt;
  }
  auto ordered = NumberedRows(kReelsPath, *reels);
  if (!ordered) return std::nullopt;
  for (size_t i = 0; i < ordered->size(); ++i)
    for (int32_t id : (*ordered)[i].Items())
      if (!rewards->Find(std::to_string(id))) {
        TableReader::Error(kReelsPath, std::to_string(i + 1),
                           fmt::format("symbol {} is no reward of {}", id, kRewardsPath));
        return std::nullopt;
      }

  SlotConfig config;
  config.configs = std::move(*ordered);
  config.rewards = std::move(*rewards);
  return config;
}
