// The SDK slot machine's table, read from the text asset "MoxSDK/Configs/SlotConfig": three
// reel strips with the weight and stop position of every entry, the symbols with their amount
// ranges and guarantee points, the special combinations (jackpot, big win, good job) in
// priority order, and the general limits (video and cooldown intervals, cooldown length,
// guarantee threshold). The table is checked as a whole when it loads: a table that breaks an
// authoring rule is refused with a line naming the row, and the slot then stays closed.
// Depends on engine assets and log, the SDK's JSON member readers and MoxConfigKV.
#pragma once

#include "engine/core/Money.h"
#include "engine/core/RecordReader.h"
#include "sdk/core/MoxConfigKV.h"
#include "sdk/core/SDKEnums.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK {

// One strip entry: [0] symbol id, [1] weight in a normal spin, [2] stop position on its reel.
using SlotStripEntry = std::vector<int>;

enum class SlotRewardMode { ORDINARY = 0, JACKPOT = 1, BIGWIN = 2, GOODJOB = 3 };

// One position of the three strips.
struct RellsConfig {
  SlotStripEntry Rell1, Rell2, Rell3;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("Rell1", r.Rell1);
    v("Rell2", r.Rell2);
    v("Rell3", r.Rell3);
  }
};

// One symbol.
struct RellItem {
  int Id = 0;
  int Type = 0;      // 1 coin, 2 cash, anything else: no amount of its own (the seven)
  std::string Icon;  // sprite name in "MoxSDK/Atlas/Slot"
  float IconScale = 1;
  std::vector<engine::Money> RewardRange;  // [lowest, highest]: coins (whole) or cash
  int Prize = 0;                           // guarantee points of a spin without a special combination

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("Id", r.Id);
    v("Type", r.Type);
    v("Icon", r.Icon);
    v("IconScale", r.IconScale);
    v("RewardRange", r.RewardRange);
    v("Prize", r.Prize);
  }
};

// One special combination.
struct SpecialRewardItem {
  std::vector<int> Match;  // the symbol on each reel, in reel order
  MoxRewardType RewardType = MoxRewardType::Coin;
  int ObtainType = 0;  // 1: one reward of Reward; else one per symbol, each its highest amount
  int Reward = 0;
  SlotRewardMode RewardMode = SlotRewardMode::ORDINARY;
  int Weight = 0;  // weight in a forced spin

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("Match", r.Match);
    v("RewardType", r.RewardType);
    v("ObtainType", r.ObtainType);
    v("Reward", r.Reward);
    v("RewardMode", r.RewardMode);
    v("Weight", r.Weight);
  }
};

struct SlotGeneralConfig {
  MoxConfigKV<int> VideoInterval;  // every spin number that is a multiple needs a video (0: never)
  MoxConfigKV<int> CdInterval;     // every spin number that is a multiple waits a cooldown (0: never)
  MoxConfigKV<int> SpinCD;         // that cooldown, seconds
  MoxConfigKV<int> PrizeProgress;  // guarantee points that force the next spin to a special one

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("VideoInterval", r.VideoInterval);
    v("CdInterval", r.CdInterval);
    v("SpinCD", r.SpinCD);
    v("PrizeProgress", r.PrizeProgress);
  }
};

struct SlotConfigStruct {
  std::vector<RellsConfig> Rells;
  std::map<std::string, RellItem, std::less<>> Items;  // by the decimal text of the id
  std::vector<SpecialRewardItem> SpecialReward;
  SlotGeneralConfig General;
};

class MoxSlotConfig {
 public:
  static constexpr std::string_view kAssetPath = "MoxSDK/Configs/SlotConfig";
  static constexpr int kReelCount = 3;
  static constexpr int kSevenId = 101;

  // ---- the one instance ---------------------------------------------------------------------
  static MoxSlotConfig& Instance();
  // Drops the instance (tests: a new run).
  static void ResetInstance();

  // ---- loading --------------------------------------------------------------------------------
  // Loads the table from its asset (the SDK root does this once at start-up).
  void Initialize();
  // Takes the table from a text; false (logged, config and reels left absent) when it is
  // missing, does not parse or breaks an authoring rule.
  bool LoadFromText(std::string_view text);
  // The table of a parsed text; none with the reason in `error` when it does not fit.
  [[nodiscard]] static std::optional<SlotConfigStruct> Parse(const engine::Json& root, std::string& error);
  // The first authoring rule the table breaks, naming its row; empty when it keeps them all.
  [[nodiscard]] static std::string Validate(const SlotConfigStruct& config);
  // Builds `reels` from `config`: reel r holds the r-th strip entry of every Rells record.
  void InitConfig();

  // ---- lookups --------------------------------------------------------------------------------
  // The symbol of an id; none when the table is absent or has no such id.
  const RellItem* GetItem(int id) const;
  // Why the slot can't open now (the table is absent); empty when it can.
  const std::string& unavailableReason() const { return unavailableReason_; }

  std::optional<SlotConfigStruct> config;
  std::optional<std::array<std::vector<SlotStripEntry>, kReelCount>> reels;

 private:
  std::string unavailableReason_ = "the slot table is not loaded";
};

}  // namespace Mox::SDK
