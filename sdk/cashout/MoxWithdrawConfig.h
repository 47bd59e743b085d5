// The withdraw table: cash-out gears, their task conditions, the daily queue movement and
// the accelerate steps by rank band, and the ranking ranges, read by member name from the
// text asset "MoxSDK/Configs/WithdrawConfig". A missing or malformed table is logged and left
// empty (no cash-out feature can be used). Depends on engine assets and log and on the JSON
// member readers.
#pragma once

#include "engine/core/RecordReader.h"
#include "sdk/core/MoxConfigKV.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK {

// One gear (withdrawal tier).
struct WithdrawGearsStruct {
  int Id = 0;
  engine::Money Amount;         // cash needed before the gear can be started; shown amount
  engine::Money Cash;           // cash taken when started, given back when reset
  int TimeLimit = 0;            // hours the gear may stay queued; <= 0: no limit
  std::vector<int> Conditions;  // condition ids, in the order they must be completed

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("Id", r.Id);
    v("Amount", r.Amount);
    v("Cash", r.Cash);
    v("TimeLimit", r.TimeLimit);
    v("Conditions", r.Conditions);
  }
};

// One task condition of a gear.
struct WithdrawConditionStruct {
  int Id = 0;
  int Type = 0;       // WithdrawTaskType value: BingoGame 0, SlotGame 1, WatchVideo 2, FlyBox 3, GameTask 4
  int Condition = 0;  // completions needed
  int TimeLimit = 0;  // hours the condition may stay open; <= 0: no limit
  int Icon = 0;       // SDK icon id
  float IconScale = 0;
  int TipsTextId = 0;     // SDK text of the progress tip: {0} = Condition, {1} = TimeLimit
  int UnlockTitle = 0;    // SDK text of the title when the condition becomes current
  int UnlockContent = 0;  // SDK text of the content then, same arguments as TipsTextId
  std::string ReportPage;
  std::string ReportClose;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("Id", r.Id);
    v("Type", r.Type);
    v("Condition", r.Condition);
    v("TimeLimit", r.TimeLimit);
    v("Icon", r.Icon);
    v("IconScale", r.IconScale);
    v("TipsTextId", r.TipsTextId);
    v("UnlockTitle", r.UnlockTitle);
    v("UnlockContent", r.UnlockContent);
    v("ReportPage", r.ReportPage);
    v("ReportClose", r.ReportClose);
  }
};

// Daily queue movement of a rank band (inclusive); the change is drawn from [Min, Max).
struct DailyBoostStruct {
  int MinRank = 0, MaxRank = 0, Min = 0, Max = 0;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("MinRank", r.MinRank);
    v("MaxRank", r.MaxRank);
    v("Min", r.Min);
    v("Max", r.Max);
  }
};

// Positions moved by one accelerate game in a rank band (inclusive).
struct GameBoostStruct {
  int MinRank = 0, MaxRank = 0, Rank = 0;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("MinRank", r.MinRank);
    v("MaxRank", r.MaxRank);
    v("Rank", r.Rank);
  }
};

// Initial queue rankings: [low, high) for the first gear ever started and for later ones.
struct WithdrawGeneralConfig {
  MoxConfigKV<std::vector<int>> firstRange;
  MoxConfigKV<std::vector<int>> otherRange;
};

struct WithdrawConfigStruct {
  std::vector<WithdrawGearsStruct> Withdraws;                              // in display order
  std::map<std::string, WithdrawConditionStruct, std::less<>> Conditions;  // by decimal id
  std::vector<DailyBoostStruct> Daily;
  std::vector<GameBoostStruct> Game;
  WithdrawGeneralConfig Constant;
};

class MoxWithdrawConfig {
 public:
  static constexpr std::string_view kAssetPath = "MoxSDK/Configs/WithdrawConfig";

  // ---- the one instance ---------------------------------------------------------------------
  static MoxWithdrawConfig& Instance();
  // Drops the instance (tests: a new run).
  static void ResetInstance();

  // ---- loading --------------------------------------------------------------------------------
  // Loads the table from its asset (the SDK root does this once at start-up).
  void Initialize();
  // Takes the table from a text; false (logged, table left empty) when it is missing or bad.
  bool LoadFromText(std::string_view text);
  // The table of a parsed text; none with the reason in `error` when it does not fit.
  [[nodiscard]] static std::optional<WithdrawConfigStruct> Parse(const engine::Json& root, std::string& error);
  bool IsLoaded() const { return loaded_; }
  const WithdrawConfigStruct& config() const { return config_; }

  // ---- lookups (none for an id the table does not hold) --------------------------------------
  const WithdrawGearsStruct* GetWithdrawConfig(int id) const;
  const WithdrawConditionStruct* GetConditionConfig(int id) const;
  // The first band holding the rank, else the first band; none when there are no bands.
  const DailyBoostStruct* GetDailyBoostByRank(int rank) const;
  const GameBoostStruct* GetGameBoostByRank(int rank) const;

 private:
  WithdrawConfigStruct config_;
  bool loaded_ = false;
};

}  // namespace Mox::SDK
