// Loading and checking the online box's stages and rewards.
#include "game/common/config/OnlineBoxConfig.h"

#include "game/common/config/NumberedRows.h"

#include <fmt/format.h>

#include <set>

std::optional<OnlineConfig> OnlineConfig::Load() {
  auto stages = LoadTableJson(kStagesPath);
  if (!stages) return std::nullopt;
  auto rewards = LoadTableJson(kRewardsPath);
  if (!rewards) return std::nullopt;
  return Parse(*stages, *rewards);
}

std::optional<OnlineConfig> OnlineConfig::Parse(const nlohmann::ordered_json& stagesJson,
                                                const nlohmann::ordered_json& rewardsJson) {
  auto stages = ReadKeyedTable<OnlineItemStruct>(kStagesPath, stagesJson, [](TableReader& r, OnlineItemStruct& v) {
    if (!r.Int("Key", v.Key, false) || !r.Int("Times", v.Times, false) || !r.Int("Countdown", v.Countdown))
      return false;
    if (v.Countdown <= 0) {
      r.Fail(fmt::format("Countdown {} is no wait: a stage lasts at least one second", v.Countdown));
      return false;
    }
    return true;
  });
  if (!stages) return std::nullopt;
  if (stages->empty()) {
    TableReader::Error(kStagesPath, "", "no stages: the online box needs at least one countdown");
    return std::nullopt;
  }
  auto orderedStages = NumberedRows(kStagesPath, *stages);
  if (!orderedStages) return std::nullopt;

  auto rewards =
      ReadKeyedTable<OnlineRewardStruct>(kRewardsPath, rewardsJson, [](TableReader& r, OnlineRewardStruct& v) {
        if (!r.Int("Key", v.Key) || !r.Int("Reward", v.Reward) || !r.Int("Unlock", v.Unlock) ||
            !r.Int("Inventory", v.Inventory) || !r.Int("RewardType", v.RewardType) || !r.String("Icon", v.Icon) ||
            !r.String("AuditIcon", v.AuditIcon) || !r.Float("IconScale", v.IconScale))
          return false;
        if (!r.Reward(v.RewardType, v.Reward)) return false;
        if (v.Unlock < 0) {
          r.Fail(fmt::format("Unlock {} is below 0 games", v.Unlock));
          return false;
        }
        if (v.Inventory < -1) {
          r.Fail(fmt::format("Inventory {} is neither -1 (unlimited) nor a count", v.Inventory));
          return false;
        }
        if (v.Icon.empty() || v.AuditIcon.empty()) {
          r.Fail("a reward needs both icons");
          return false;
        }
        if (!(v.IconScale > 0)) {
          r.Fail(fmt::format("IconScale {} hides the icon", v.IconScale));
          return false;
        }
        return true;
      });
  if (!rewards) return std::nullopt;
  auto orderedRewards = NumberedRows(kRewardsPath, *rewards);
  if (!orderedRewards) return std::nullopt;

  std::set<int32_t> keys;
  size_t firstGame = 0;
  for (size_t i = 0; i < orderedRewards->size(); ++i) {
    const OnlineRewardStruct& r = (*orderedRewards)[i];
    if (!keys.insert(r.Key).second) {
      TableReader::Error(kRewardsPath, std::to_string(i + 1),
                         fmt::format("Key {} is used by an earlier row: their win counts would mix", r.Key));
      return std::nullopt;
    }
    if (r.Unlock == 0 && r.Inventory != 0) ++firstGame;
  }
  if (firstGame < kCards) {
    TableReader::Error(
        kRewardsPath, "",
        fmt::format("{} rewards are open to a new player: the first game deals {} cards", firstGame, kCards));
    return std::nullopt;
  }

  OnlineConfig config;
  config.onlines = std::move(*orderedStages);
  config.rewards = std::move(*orderedRewards);
  return config;
}
