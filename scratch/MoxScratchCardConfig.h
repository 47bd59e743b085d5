// The scratch-card table "MoxSDK/Configs/ScratchCardConfig": the card kinds, the prizes and
// the rules' parameters, read by member name. The table is checked when it loads (intervals
// and group sizes of at least 1, prize ids that exist, second and third prize lists that are
// not empty, at least one kind that can be drawn); a table that fails is logged and left
// empty, and the feature cannot be used. Depends on engine assets and log, the SDK's JSON
// member readers.
#pragma once

#include "engine/core/RecordReader.h"
#include "scratch/ScratchCardTypes.h"
#include "sdk/core/MoxConfigKV.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK {

// One card kind.
struct ScratchCardItem {
  int ScratchCardId = 0;
  int CardValue = 0;  // headline prize shown on the card
  int UnlockDay = 0;  // only kinds with UnlockDay <= 1 are drawn
  int ScratchCardType = 1;
  int IsHaveFirstReward = 0;  // read, not used
  int TotalMax = 0;           // first prizes of this kind in all; <= 0 keeps it out of the first-prize pool
  int DayMax = 0;             // first prizes of this kind a day
  int FirstReward = 0;
  std::vector<int> SecondGoldReward, SecondUSDReward;
  std::vector<int> ThirdGoldReward, ThirdUSDReward;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("ScratchCardId", r.ScratchCardId);
    v("CardValue", r.CardValue);
    v("UnlockDay", r.UnlockDay);
    v("ScratchCardType", r.ScratchCardType);
    v("IsHaveFirstReward", r.IsHaveFirstReward);
    v("TotalMax", r.TotalMax);
    v("DayMax", r.DayMax);
    v("FirstReward", r.FirstReward);
    v("SecondGoldReward", r.SecondGoldReward);
    v("SecondUSDReward", r.SecondUSDReward);
    v("ThirdGoldReward", r.ThirdGoldReward);
    v("ThirdUSDReward", r.ThirdUSDReward);
  }
};

// One prize.
struct RewardItem {
  int RewardId = 0;
  int RewardType = 1;    // ScratchCardRewardType value
  engine::Money Reward;  // coins, or cash

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("RewardId", r.RewardId);
    v("RewardType", r.RewardType);
    v("Reward", r.Reward);
  }
};

struct ScratchCardGeneralConfig {
  MoxConfigKV<int> VideoInterval, MaxScratchTimes, DefaultFreeTimes, FirstRewardInterval, MaxThirdReward,
      CardGroupAmount, GroupCashAmount, GroupCoinAmount, CashRate, CoinRate;
};

struct ScratchCardConfigStruct {
  std::map<std::string, ScratchCardItem, std::less<>> Config;  // by decimal card id
  std::map<std::string, RewardItem, std::less<>> Reward;       // by decimal reward id
  ScratchCardGeneralConfig General;
};

class MoxScratchCardConfig {
 public:
  static constexpr std::string_view kAssetPath = "MoxSDK/Configs/ScratchCardConfig";

  // ---- the one instance ---------------------------------------------------------------------
  static MoxScratchCardConfig& Instance();
  static void ResetInstance();  // tests: a new run

  // ---- loading --------------------------------------------------------------------------------
  // Loads the table from its asset (the SDK root does this once at start-up).
  void Initialize();
  // Takes the table from a text; false (logged, table left empty) when it is missing or bad.
  bool LoadFromText(std::string_view text);
  // The table of a parsed text, checked; none with the reason in `error`.
  [[nodiscard]] static std::optional<ScratchCardConfigStruct> Parse(const engine::Json& root, std::string& error);
  bool IsLoaded() const { return loaded_; }

  // ---- the table ------------------------------------------------------------------------------
  const std::map<std::string, ScratchCardItem, std::less<>>& config() const { return table_.Config; }
  const std::map<std::string, RewardItem, std::less<>>& reward() const { return table_.Reward; }
  const ScratchCardGeneralConfig& general() const { return table_.General; }

  // ---- lookups (none, with the log line "错误ID: " and the id, when absent) -----------------
  const ScratchCardItem* GetScratchCardConfig(std::string_view key) const;
  const RewardItem* GetRewardConfig(int id) const;

 private:
  ScratchCardConfigStruct table_;
  bool loaded_ = false;
};

}  // namespace Mox::SDK
