// Parsing, checking and lookups of the scratch-card table.
#include "scratch/MoxScratchCardConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace Mox::SDK {

namespace {

using JsonRead::Json;

void ReadKV(const Json& general, std::string_view name, MoxConfigKV<int>& out) {
  const Json* v = JsonRead::Find(general, name);
  if (!v) throw JsonRead::Error(fmt::format("General.{}: missing", name));
  JsonRead::Member(general, name, out);
}

bool IsRewardType(int type) { return type == 1 || type == 2; }

// The rules' demands on the table; throws Error naming the first member that breaks one.
void Check(const ScratchCardConfigStruct& c) {
  const ScratchCardGeneralConfig& g = c.General;
  auto atLeast = [](const MoxConfigKV<int>& kv, std::string_view name, int min) {
    if (kv.Value < min) throw JsonRead::Error(fmt::format("General.{}: {} is below {}", name, kv.Value, min));
  };
  atLeast(g.VideoInterval, "VideoInterval", 1);
  atLeast(g.FirstRewardInterval, "FirstRewardInterval", 1);
  atLeast(g.CardGroupAmount, "CardGroupAmount", 1);
  atLeast(g.MaxScratchTimes, "MaxScratchTimes", 0);
  atLeast(g.DefaultFreeTimes, "DefaultFreeTimes", 0);
  atLeast(g.MaxThirdReward, "MaxThirdReward", 0);
  atLeast(g.CashRate, "CashRate", 0);
  atLeast(g.CoinRate, "CoinRate", 0);

  for (const auto& [key, r] : c.Reward) {
    if (key != std::to_string(r.RewardId))
      throw JsonRead::Error(fmt::format("Reward.{}: RewardId is {}", key, r.RewardId));
    if (!IsRewardType(r.RewardType))
      throw JsonRead::Error(fmt::format("Reward.{}: RewardType {} is neither 1 (Gold) nor 2 (USD)", key, r.RewardType));
    // A negative or unreadable Reward was refused when the row was read.
  }
  auto known = [&](int id, const std::string& where) {
    if (!c.Reward.contains(std::to_string(id)))
      throw JsonRead::Error(fmt::format("Config.{}: reward id {} is not in Reward", where, id));
  };
  bool drawable = false;
  for (const auto& [key, item] : c.Config) {
    if (key != std::to_string(item.ScratchCardId))
      throw JsonRead::Error(fmt::format("Config.{}: ScratchCardId is {}", key, item.ScratchCardId));
    if (!IsRewardType(item.ScratchCardType))
      throw JsonRead::Error(fmt::format("Config.{}: ScratchCardType {} is neither 1 nor 2", key, item.ScratchCardType));
    if (item.TotalMax > 0) known(item.FirstReward, key + ".FirstReward");
    if (item.SecondGoldReward.empty() && item.SecondUSDReward.empty())
      throw JsonRead::Error(fmt::format("Config.{}: no second prize", key));
    if (item.ThirdGoldReward.empty() && item.ThirdUSDReward.empty())
      throw JsonRead::Error(fmt::format("Config.{}: no third prize", key));
    for (int id : item.SecondGoldReward) known(id, key + ".SecondGoldReward");
    for (int id : item.SecondUSDReward) known(id, key + ".SecondUSDReward");
    for (int id : item.ThirdGoldReward) known(id, key + ".ThirdGoldReward");
    for (int id : item.ThirdUSDReward) known(id, key + ".ThirdUSDReward");
    drawable = drawable || item.UnlockDay <= 1;
  }
  if (!drawable) throw JsonRead::Error("Config: no card kind with UnlockDay <= 1");
}

}  // namespace

MoxScratchCardConfig& MoxScratchCardConfig::Instance() { return engine::Current<MoxScratchCardConfig>(); }

std::optional<ScratchCardConfigStruct> MoxScratchCardConfig::Parse(const Json& root, std::string& error) {
  try {
    JsonRead::ExpectObject(root, "ScratchCardConfig");
    ScratchCardConfigStruct c;
    JsonRead::RecordMap(root, "Config", c.Config, true);
    JsonRead::RecordMap(root, "Reward", c.Reward, true);
    const Json* general = JsonRead::Find(root, "General");
    if (!general) throw JsonRead::Error("General: missing");
    JsonRead::ExpectObject(*general, "General");
    ScratchCardGeneralConfig& g = c.General;
    ReadKV(*general, "VideoInterval", g.VideoInterval);
    ReadKV(*general, "MaxScratchTimes", g.MaxScratchTimes);
    ReadKV(*general, "DefaultFreeTimes", g.DefaultFreeTimes);
    ReadKV(*general, "FirstRewardInterval", g.FirstRewardInterval);
    ReadKV(*general, "MaxThirdReward", g.MaxThirdReward);
    ReadKV(*general, "CardGroupAmount", g.CardGroupAmount);
    ReadKV(*general, "GroupCashAmount", g.GroupCashAmount);
    ReadKV(*general, "GroupCoinAmount", g.GroupCoinAmount);
    ReadKV(*general, "CashRate", g.CashRate);
    ReadKV(*general, "CoinRate", g.CoinRate);
    Check(c);
    return c;
  } catch (const JsonRead::Error& e) {
    error = e.what();
    return std::nullopt;
  }
}

void MoxScratchCardConfig::Initialize() {
  const std::optional<std::string> text = engine::Assets::LoadText(kAssetPath);
  (void)LoadFromText(text ? *text : std::string());
}

bool MoxScratchCardConfig::LoadFromText(std::string_view text) {
  table_ = {};
  loaded_ = false;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    engine::Log::Error("<color=#FF0000>加载刮刮卡配置错误,跳过加载</color>");
    return false;
  }
  std::string error;
  std::optional<ScratchCardConfigStruct> parsed;
  try {
    parsed = Parse(JsonRead::Parse(text), error);
  } catch (const JsonRead::Error& e) {
    error = e.what();
  }
  if (!parsed) {
    engine::Log::Errorf("<color=#FF0000>解析刮刮卡配置错误: {}</color>", error);
    return false;
  }
  table_ = std::move(*parsed);
  loaded_ = true;
  return true;
}

const ScratchCardItem* MoxScratchCardConfig::GetScratchCardConfig(std::string_view key) const {
  auto it = table_.Config.find(key);
  if (it == table_.Config.end()) {
    engine::Log::Errorf("错误ID: {}", key);
    return nullptr;
  }
  return &it->second;
}

const RewardItem* MoxScratchCardConfig::GetRewardConfig(int id) const {
  auto it = table_.Reward.find(std::to_string(id));
  if (it == table_.Reward.end()) {
    engine::Log::Errorf("错误ID: {}", id);
    return nullptr;
  }
  return &it->second;
}

}  // namespace Mox::SDK
