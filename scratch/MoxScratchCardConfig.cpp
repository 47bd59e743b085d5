// Parsing, checking and lookups of the scratch-card table.
#include "scratch/MoxScratchCardConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace Mox::SDK {

namespace {

using engine::Json;

// Turns the scratch-card JSON into a checked table held by a single instance that is made on first
// use. LoadFromText clears the old table, parses the text and passes the JSON to Parse, which
// reads the members strictly and then runs Check on the result. A problem comes back as text, is
// logged and leaves the table empty, so a partly valid table is never kept. The lookups return
// pointers into the stored maps, which hold only until the next load or ResetInstance.
std::unique_ptr<MoxScratchCardConfig>& Slot() {
  static std::unique_ptr<MoxScratchCardConfig> instance;
  return instance;
}

// Tests for the key first, so that a missing parameter is reported under its full name, such as
// "General.CashRate: missing".
void ReadKV(engine::RecordReader& r, const Json& general, std::string_view name, MoxConfigKV<int>& out) {
  if (!engine::RecordReader::Find(general, name))
    r.Fail(fmt::format("General.{}: missing", name));
  else
    r.Member(general, name, out);
}

bool IsRewardType(int type) { return type == 1 || type == 2; }

// The rules' demands on the table: the first member that breaks one, named, or "".
std::string Check(const ScratchCardConfigStruct& c) {
  const ScratchCardGeneralConfig& g = c.General;
  // Pairs each parameter with its name and smallest allowed value: 1 for intervals and the group
  // size, 0 for counts and rates. GroupCashAmount and GroupCoinAmount have no lower bound here.
  const std::pair<const MoxConfigKV<int>*, std::pair<std::string_view, int>> atLeast[] = {
      {&g.VideoInterval, {"VideoInterval", 1}},
      {&g.FirstRewardInterval, {"FirstRewardInterval", 1}},
      {&g.CardGroupAmount, {"CardGroupAmount", 1}},
      {&g.MaxScratchTimes, {"MaxScratchTimes", 0}},
      {&g.DefaultFreeTimes, {"DefaultFreeTimes", 0}},
      {&g.MaxThirdReward, {"MaxThirdReward", 0}},
      {&g.CashRate, {"CashRate", 0}},
      {&g.CoinRate, {"CoinRate", 0}},
  };
  for (const auto& [kv, rule] : atLeast)
    if (kv->Value < rule.second) return fmt::format("General.{}: {} is below {}", rule.first, kv->Value, rule.second);

  for (const auto& [key, r] : c.Reward) {
    // The key must be exactly the decimal form of the id, because GetRewardConfig builds its key
    // with std::to_string. Key "07" with RewardId 7 is refused.
    if (key != std::to_string(r.RewardId)) return fmt::format("Reward.{}: RewardId is {}", key, r.RewardId);
    if (!IsRewardType(r.RewardType))
      return fmt::format("Reward.{}: RewardType {} is neither 1 (Gold) nor 2 (USD)", key, r.RewardType);
    // A negative or unreadable Reward was refused when the row was read.
  }
  // Gives an empty string when the prize exists, otherwise the message with the place that names
  // it.
  auto unknown = [&](int id, const std::string& where) -> std::string {
    if (c.Reward.contains(std::to_string(id))) return {};
    return fmt::format("Config.{}: reward id {} is not in Reward", where, id);
  };
  bool drawable = false;
  for (const auto& [key, item] : c.Config) {
    if (key != std::to_string(item.ScratchCardId))
      return fmt::format("Config.{}: ScratchCardId is {}", key, item.ScratchCardId);
    if (!IsRewardType(item.ScratchCardType))
      return fmt::format("Config.{}: ScratchCardType {} is neither 1 nor 2", key, item.ScratchCardType);
    // A kind with TotalMax of 0 or less gives no first prize, so its FirstReward may name an id
    // that does not exist.
    if (item.TotalMax > 0)
      if (std::string problem = unknown(item.FirstReward, key + ".FirstReward"); !problem.empty()) return problem;
    // One currency is enough: a filled gold list with an empty USD list passes. The third prize
    // follows the same rule.
    if (item.SecondGoldReward.empty() && item.SecondUSDReward.empty())
      return fmt::format("Config.{}: no second prize", key);
    if (item.ThirdGoldReward.empty() && item.ThirdUSDReward.empty())
      return fmt::format("Config.{}: no third prize", key);
    // Each id in the four lists must exist. Card "3" with an unknown id 9 gives
    // "Config.3.SecondUSDReward: reward id 9 is not in Reward".
    const std::pair<const std::vector<int>*, const char*> lists[] = {{&item.SecondGoldReward, ".SecondGoldReward"},
                                                                     {&item.SecondUSDReward, ".SecondUSDReward"},
                                                                     {&item.ThirdGoldReward, ".ThirdGoldReward"},
                                                                     {&item.ThirdUSDReward, ".ThirdUSDReward"}};
    for (const auto& [ids, name] : lists)
      for (int id : *ids)
        if (std::string problem = unknown(id, key + name); !problem.empty()) return problem;
    drawable = drawable || item.UnlockDay <= 1;
  }
  // An empty Config fails here too, since drawable starts false and no row can set it.
  if (!drawable) return "Config: no card kind with UnlockDay <= 1";
  return {};
}

}  // namespace

MoxScratchCardConfig& MoxScratchCardConfig::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<MoxScratchCardConfig>();
  return *slot;
}

void MoxScratchCardConfig::ResetInstance() { Slot().reset(); }

// Fills a local table and leaves the instance untouched; error is written only on failure.
std::optional<ScratchCardConfigStruct> MoxScratchCardConfig::Parse(const Json& root, std::string& error) {
  engine::RecordReader r(engine::Leniency::Strict);
  ScratchCardConfigStruct c;
  if (r.ExpectObject(root, "ScratchCardConfig")) {
    r.RecordMap(root, "Config", c.Config, true);
    r.RecordMap(root, "Reward", c.Reward, true);
    const Json* general = engine::RecordReader::Find(root, "General");
    if (!general)
      r.Fail("General: missing");
    else if (r.ExpectObject(*general, "General")) {
      ScratchCardGeneralConfig& g = c.General;
      const std::pair<std::string_view, MoxConfigKV<int>*> fields[] = {{"VideoInterval", &g.VideoInterval},
                                                                       {"MaxScratchTimes", &g.MaxScratchTimes},
                                                                       {"DefaultFreeTimes", &g.DefaultFreeTimes},
                                                                       {"FirstRewardInterval", &g.FirstRewardInterval},
                                                                       {"MaxThirdReward", &g.MaxThirdReward},
                                                                       {"CardGroupAmount", &g.CardGroupAmount},
                                                                       {"GroupCashAmount", &g.GroupCashAmount},
                                                                       {"GroupCoinAmount", &g.GroupCoinAmount},
                                                                       {"CashRate", &g.CashRate},
                                                                       {"CoinRate", &g.CoinRate}};
      for (const auto& [name, field] : fields) ReadKV(r, *general, name, *field);
    }
  }
  // Check runs only after a clean read, so it does not judge defaults left by members that could
  // not be read. Its message goes through Fail, so both kinds of problem share one exit.
  if (r.ok())
    if (std::string problem = Check(c); !problem.empty()) r.Fail(std::move(problem));
  if (!r.ok()) {
    error = r.error();
    return std::nullopt;
  }
  return c;
}

// A missing asset becomes an empty text, which LoadFromText logs and refuses.
void MoxScratchCardConfig::Initialize() {
  const std::optional<std::string> text = engine::Assets::LoadText(kAssetPath);
  (void)LoadFromText(text ? *text : std::string());
}

bool MoxScratchCardConfig::LoadFromText(std::string_view text) {
  // Cleared before anything can fail, so a failed reload does not leave the previous table in use.
  table_ = {};
  loaded_ = false;
  // Text made only of spaces, tabs and line breaks counts as missing and gets its own log line
  // before the JSON parser runs.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    engine::Log::Error("<color=#FF0000>加载刮刮卡配置错误,跳过加载</color>");
    return false;
  }
  std::string error;
  std::optional<ScratchCardConfigStruct> parsed;
  engine::RecordReader reader(engine::Leniency::Strict);
  const Json root = reader.Parse(text);
  // Syntax errors stay in this reader, while Parse reports through its own, so the message is
  // taken from whichever step failed.
  if (reader.ok())
    parsed = Parse(root, error);
  else
    error = reader.error();
  if (!parsed) {
    engine::Log::Errorf("<color=#FF0000>解析刮刮卡配置错误: {}</color>", error);
    return false;
  }
  table_ = std::move(*parsed);
  loaded_ = true;
  return true;
}

const ScratchCardItem* MoxScratchCardConfig::GetScratchCardConfig(std::string_view key) const {
  // The map's transparent std::less<> lets find take the string_view without building a string.
  auto it = table_.Config.find(key);
  if (it == table_.Config.end()) {
    engine::Log::Errorf("错误ID: {}", key);
    return nullptr;
  }
  return &it->second;
}

const RewardItem* MoxScratchCardConfig::GetRewardConfig(int id) const {
  // Id 12 is searched as "12", the key form that Check enforced at load.
  auto it = table_.Reward.find(std::to_string(id));
  if (it == table_.Reward.end()) {
    engine::Log::Errorf("错误ID: {}", id);
    return nullptr;
  }
  return &it->second;
}

}  // namespace Mox::SDK
