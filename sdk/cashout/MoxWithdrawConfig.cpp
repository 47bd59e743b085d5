// Parsing and lookups of the withdraw table.
#include "sdk/cashout/MoxWithdrawConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <utility>

namespace Mox::SDK {

namespace {

// Holds the single table instance and fills it from JSON text, all or nothing. Initialize reads
// the asset and hands its text to LoadFromText, which clears the old table, has Parse build a new
// one and takes it over only if every check passed. The lookups return pointers into the stored
// rows, so a reload or ResetInstance makes them invalid.
std::unique_ptr<MoxWithdrawConfig>& Slot() {
  static std::unique_ptr<MoxWithdrawConfig> instance;
  return instance;
}

using engine::Json;

// A ranking range must be [low, high] so that a draw from it is possible.
void ReadRange(engine::RecordReader& r, const Json& constant, std::string_view name,
               MoxConfigKV<std::vector<int>>& out) {
  // An absent range is no error and stays empty, in which case RandomRanking gives rank 1. After
  // an earlier failure nothing more is read, which keeps the first reason.
  if (!r.ok() || !engine::RecordReader::Find(constant, name)) return;
  r.Member(constant, name, out);
  // Only the number of values is checked; when low is not below high, RandomRanking takes low.
  if (r.ok() && out.Value.size() != 2) r.Fail(std::string(name) + ".Value: expected [low, high]");
}

// Counts that a table may not give below zero: the row is named so that the table can be
// mended. (Negative or unreadable cash is refused as it is read, naming the gear and member.)
void CheckAmounts(engine::RecordReader& r, const WithdrawConfigStruct& c) {
  for (const auto& [key, condition] : c.Conditions)
    if (condition.Condition < 0) {
      // Only the first negative count is reported, since one is enough to refuse the table.
      r.Fail(fmt::format("Conditions.{}: Condition {} is negative", key, condition.Condition));
      return;
    }
}

}  // namespace

MoxWithdrawConfig& MoxWithdrawConfig::Instance() {
  auto& slot = Slot();
  // Created on first use, also after ResetInstance; such an instance is empty until it is loaded.
  if (!slot) slot = std::make_unique<MoxWithdrawConfig>();
  return *slot;
}

void MoxWithdrawConfig::ResetInstance() { Slot().reset(); }

std::optional<WithdrawConfigStruct> MoxWithdrawConfig::Parse(const Json& root, std::string& error) {
  engine::RecordReader r(engine::Leniency::Strict);
  WithdrawConfigStruct c;
  if (r.ExpectObject(root, "WithdrawConfig")) {
    r.RecordArray(root, "Withdraws", c.Withdraws);
    r.RecordMap(root, "Conditions", c.Conditions);
    r.RecordArray(root, "Daily", c.Daily);
    r.RecordArray(root, "Game", c.Game);
    // The Constant block may be missing altogether, which leaves both ranges empty.
    if (const Json* constant = engine::RecordReader::Find(root, "Constant"); constant && r.ok()) {
      if (r.ExpectObject(*constant, "Constant")) {
        ReadRange(r, *constant, "firstRange", c.Constant.firstRange);
        ReadRange(r, *constant, "otherRange", c.Constant.otherRange);
      }
    }
  }
  // Runs only on a clean read, so a count is not judged in a table that is already refused.
  if (r.ok()) CheckAmounts(r, c);
  if (!r.ok()) {
    error = r.error();
    return std::nullopt;
  }
  return c;
}

void MoxWithdrawConfig::Initialize() {
  // A missing asset is passed on as an empty text and so takes the same logged path as a blank
  // one.
  const std::optional<std::string> text = engine::Assets::LoadText(kAssetPath);
  (void)LoadFromText(text ? *text : std::string());
}

bool MoxWithdrawConfig::LoadFromText(std::string_view text) {
  // Cleared first, so a failed load leaves an empty table and not the rows of an earlier one.
  config_ = {};
  loaded_ = false;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    engine::Log::Error("<color=#FF0000>加载提现配置错误,跳过加载</color>");
    return false;
  }
  std::string error;
  std::optional<WithdrawConfigStruct> parsed;
  engine::RecordReader reader(engine::Leniency::Strict);
  const Json root = reader.Parse(text);
  if (reader.ok())
    parsed = Parse(root, error);
  else
    error = reader.error();
  if (!parsed) {
    engine::Log::Errorf("<color=#FF0000>解析提现配置错误: {}</color>", error);
    return false;
  }
  config_ = std::move(*parsed);
  loaded_ = true;
  return true;
}

const WithdrawGearsStruct* MoxWithdrawConfig::GetWithdrawConfig(int id) const {
  // If two rows share an id, the first one wins.
  for (const auto& g : config_.Withdraws)
    if (g.Id == id) return &g;
  return nullptr;
}

const WithdrawConditionStruct* MoxWithdrawConfig::GetConditionConfig(int id) const {
  // Conditions are found by their key in the table, not by the row's own Id member: id 12 looks
  // for the key "12".
  auto it = config_.Conditions.find(std::to_string(id));
  return it == config_.Conditions.end() ? nullptr : &it->second;
}

const DailyBoostStruct* MoxWithdrawConfig::GetDailyBoostByRank(int rank) const {
  // With bands 1-100 and 101-500, rank 300 gets the second band, and rank 900, which no band
  // holds, gets the first.
  for (const auto& d : config_.Daily)
    if (d.MinRank <= rank && rank <= d.MaxRank) return &d;
  return config_.Daily.empty() ? nullptr : &config_.Daily.front();
}

const GameBoostStruct* MoxWithdrawConfig::GetGameBoostByRank(int rank) const {
  // Where bands overlap, the earlier row decides.
  for (const auto& g : config_.Game)
    if (g.MinRank <= rank && rank <= g.MaxRank) return &g;
  return config_.Game.empty() ? nullptr : &config_.Game.front();
}

}  // namespace Mox::SDK
