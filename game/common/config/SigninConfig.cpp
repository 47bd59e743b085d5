// Loading and checking the sign-in calendar's days.
#include "game/common/config/SigninConfig.h"

#include "game/common/config/NumberedRows.h"

#include <fmt/format.h>

namespace {

// One reward of a day: an amount of at least 0 and a type 0..3, typed when it pays.
bool CheckReward(TableReader& r, int n, int32_t amount, int32_t type) {
  if (amount < 0) {
    r.Fail(fmt::format("Reward{} {} is below 0", n, amount));
    return false;
  }
  if (type < 0 || type > 3 || (amount > 0 && type == 0)) {
    r.Fail(fmt::format("RewardType{} {} is none of 1 (coin), 2 (cash), 3 (ticket)", n, type));
    return false;
  }
  return true;
}

}  // namespace

std::optional<SigninConfig> SigninConfig::Load() {
  auto json = LoadTableJson(kAssetPath);
  if (!json) return std::nullopt;
  return Parse(*json, kAssetPath);
}

std::optional<SigninConfig> SigninConfig::Parse(const nlohmann::ordered_json& json, std::string_view table) {
  auto rows = ReadKeyedTable<SigninItemStruct>(table, json, [](TableReader& r, SigninItemStruct& v) {
    if (!r.Int("Key", v.Key) || !r.Int("Reward1", v.Reward1) || !r.Int("RewardType1", v.RewardType1) ||
        !r.Int("Reward2", v.Reward2, false) || !r.Int("RewardType2", v.RewardType2, false))
      return false;
    if (!CheckReward(r, 1, v.Reward1, v.RewardType1) || !CheckReward(r, 2, v.Reward2, v.RewardType2)) return false;
    if (!v.HasReward1() && !v.HasReward2()) {
      r.Fail("the day pays nothing");
      return false;
    }
    return true;
  });
  if (!rows) return std::nullopt;
  if (rows->empty()) {
    TableReader::Error(table, "", "no day: the calendar needs at least one row");
    return std::nullopt;
  }
  if (!KeysNameTheirRows(table, *rows, &SigninItemStruct::Key, "day")) return std::nullopt;
  auto ordered = NumberedRows(table, *rows);
  if (!ordered) return std::nullopt;
  SigninConfig config;
  config.configs = std::move(*ordered);
  return config;
}
