// Loading and checking the reward gears, and their range lookups.
#include "game/common/config/LevelReward.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {

// Whether the gears together cover every count from 1 up (first match wins, so only the
// union matters): walk the counts upwards, jumping to the end of a covering gear.
bool CoversEveryCount(const std::vector<CellCashRewardStruct>& gears, int64_t& firstGap) {
  int64_t next = 1;  // smallest count not yet known to be covered
  for (;;) {
    bool advanced = false;
    for (const auto& g : gears) {
      if (g.MinTimes > next) continue;
      if (g.MaxTimes <= 0) return true;
      if (g.MaxTimes >= next) {
        next = int64_t{g.MaxTimes} + 1;
        advanced = true;
      }
    }
    if (!advanced) {
      firstGap = next;
      return false;
    }
  }
}

}  // namespace

std::optional<LevelReward> LevelReward::Load() {
  auto level = LoadTableJson(kAssetPath);
  if (!level) return std::nullopt;
  auto cell = LoadTableJson(kCellCashAssetPath);
  if (!cell) return std::nullopt;
  return Parse(*level, *cell, kAssetPath, kCellCashAssetPath);
}

std::optional<LevelReward> LevelReward::Parse(const nlohmann::ordered_json& levelReward,
                                              const nlohmann::ordered_json& cellCashReward, std::string_view levelTable,
                                              std::string_view cellCashTable) {
  auto rows = ReadKeyedTable<RewardCofnigStruct>(levelTable, levelReward, [](TableReader& r, RewardCofnigStruct& v) {
    if (!r.Int("Key", v.Key, false) || !r.Int("MinTimes", v.MinTimes) || !r.Int("MaxTimes", v.MaxTimes) ||
        !r.Cash("MinReward", v.MinReward) || !r.Cash("MaxReward", v.MaxReward))
      return false;
    if (v.MaxTimes > 0 && v.MaxTimes < v.MinTimes)
      r.Fail(fmt::format("MinTimes {} .. MaxTimes {} covers no count", v.MinTimes, v.MaxTimes));
    else if (v.MaxReward < v.MinReward)
      r.Fail(fmt::format("MinReward {} .. MaxReward {} is not a range of non-negative cash", v.MinReward.Text(),
                         v.MaxReward.Text()));
    return r.Ok();
  });
  if (!rows) return std::nullopt;

  auto gears =
      ReadKeyedTable<CellCashRewardStruct>(cellCashTable, cellCashReward, [](TableReader& r, CellCashRewardStruct& v) {
        if (!r.Int("Key", v.Key, false) || !r.Int("MinTimes", v.MinTimes) || !r.Int("MaxTimes", v.MaxTimes) ||
            !r.Cash("Min", v.Min) || !r.Cash("Max", v.Max))
          return false;
        if (v.MaxTimes > 0 && v.MaxTimes < v.MinTimes)
          r.Fail(fmt::format("MinTimes {} .. MaxTimes {} covers no count", v.MinTimes, v.MaxTimes));
        else if (v.Max < v.Min)
          r.Fail(fmt::format("Min {} .. Max {} is not a range of non-negative cash", v.Min.Text(), v.Max.Text()));
        return r.Ok();
      });
  if (!gears) return std::nullopt;

  LevelReward out;
  out.configs = std::move(*rows);
  // Gears are read by number: "1", "2", ... "N" whatever their order in the asset.
  const size_t n = gears->size();
  out.cellCash.reserve(n);
  for (size_t k = 1; k <= n; ++k) {
    const std::string key = std::to_string(k);
    const CellCashRewardStruct* gear = gears->Find(key);
    if (!gear) {
      // Name the member that breaks the 1..N run.
      std::string offender;
      for (const auto& [name, value] : *gears) {
        bool inRun = false;
        for (size_t j = 1; j <= n && !inRun; ++j) inRun = name == std::to_string(j);
        if (!inRun) {
          offender = name;
          break;
        }
      }
      TableReader::Error(cellCashTable, offender,
                         fmt::format("member names must be \"1\" .. \"{}\" without gap; \"{}\" is missing", n, key));
      return std::nullopt;
    }
    out.cellCash.push_back(*gear);
  }
  if (out.cellCash.empty()) {
    TableReader::Error(cellCashTable, "", "the table holds no gear");
    return std::nullopt;
  }
  int64_t gap = 0;
  if (!CoversEveryCount(out.cellCash, gap)) {
    TableReader::Error(cellCashTable, std::to_string(n),
                       fmt::format("no gear covers the count {}; the gears must cover every count (the last one "
                                   "open-ended with MaxTimes <= 0)",
                                   gap));
    return std::nullopt;
  }
  return out;
}

RewardCofnigStruct LevelReward::GetConfig(int times) const {
  for (const auto& [key, row] : configs)
    if (Covers(row.MinTimes, row.MaxTimes, times)) return row;
  return RewardCofnigStruct{};
}

std::optional<CellCashRewardStruct> LevelReward::GetCashGear(int times) const {
  for (const auto& gear : cellCash)
    if (Covers(gear.MinTimes, gear.MaxTimes, times)) return gear;
  return std::nullopt;
}
