// Loading, checking and looking up the fly box's cash ranges.
#include "game/common/config/FlyBoxConfig.h"

#include "game/common/config/NumberedRows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

const FlyBoxConfig::FlyBoxReward* FlyBoxConfig::GetReward(int times) const {
  for (const FlyBoxReward& r : rewards)
    if (r.MinTimes <= times && (times <= r.MaxTimes || r.MaxTimes == -1)) return &r;
  return nullptr;
}

std::optional<FlyBoxConfig> FlyBoxConfig::Load() {
  auto json = LoadTableJson(kAssetPath);
  if (!json) return std::nullopt;
  return Parse(*json, kAssetPath);
}

std::optional<FlyBoxConfig> FlyBoxConfig::Parse(const nlohmann::ordered_json& json, std::string_view table) {
  auto rows = ReadKeyedTable<FlyBoxReward>(table, json, [](TableReader& r, FlyBoxReward& v) {
    if (!r.Int("Key", v.Key, false) || !r.Int("MinTimes", v.MinTimes) || !r.Int("MaxTimes", v.MaxTimes) ||
        !r.Cash("MinReward", v.MinReward) || !r.Cash("MaxReward", v.MaxReward))
      return false;
    if (v.MinTimes < 0 || (v.MaxTimes != -1 && v.MaxTimes < v.MinTimes)) {
      r.Fail(fmt::format("counts {} .. {} are no range (MaxTimes -1 for no limit)", v.MinTimes, v.MaxTimes));
      return false;
    }
    if (v.MaxReward < v.MinReward) {
      r.Fail(fmt::format("cash {} .. {} is no range of at least 0", v.MinReward.Text(), v.MaxReward.Text()));
      return false;
    }
    return true;
  });
  if (!rows) return std::nullopt;
  auto ordered = NumberedRows(table, *rows);
  if (!ordered) return std::nullopt;

  // Every count from 0 on must find a record: sweep the ranges from the lowest start.
  std::vector<FlyBoxReward> sorted = *ordered;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.MinTimes < b.MinTimes; });
  int64_t next = 0;  // the lowest count not covered yet
  bool open = false;
  for (const FlyBoxReward& r : sorted) {
    if (r.MinTimes > next) break;
    if (r.MaxTimes == -1) {
      open = true;
      break;
    }
    next = std::max<int64_t>(next, int64_t{r.MaxTimes} + 1);
  }
  if (!open) {
    TableReader::Error(table, "",
                       fmt::format("no record covers {} fly boxes taken: the records must cover every count "
                                   "from 0 on",
                                   next));
    return std::nullopt;
  }
  FlyBoxConfig config;
  config.rewards = std::move(*ordered);
  return config;
}
