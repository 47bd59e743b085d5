// Parsing, authoring checks and lookups of the SDK slot table.
#include "sdk/slot/MoxSlotConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace Mox::SDK {

namespace {

// Loads the slot table, checks it and answers lookups on it, through one instance made on first
// use and kept in a static holder. LoadFromText() drives the work: it clears the old table, parses
// the text into records, has Validate() check the rules between them, and only then stores the
// table and lets InitConfig() build the reels. On failure the table and reels stay absent and the
// reason is kept for callers. ResetInstance() destroys the instance, so references and symbol
// pointers taken earlier end with it.
std::unique_ptr<MoxSlotConfig>& Slot() {
  static std::unique_ptr<MoxSlotConfig> instance;
  return instance;
}

using engine::Json;

// Anything but 0 or 1 yields the third strip, so callers keep reel within 0 to 2. The reference
// points into the given record.
const SlotStripEntry& StripOf(const RellsConfig& r, int reel) {
  return reel == 0 ? r.Rell1 : reel == 1 ? r.Rell2 : r.Rell3;
}

}  // namespace

MoxSlotConfig& MoxSlotConfig::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<MoxSlotConfig>();
  return *slot;
}

void MoxSlotConfig::ResetInstance() { Slot().reset(); }

// ---------------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------------

std::optional<SlotConfigStruct> MoxSlotConfig::Parse(const Json& root, std::string& error) {
  // Checks only that the members fit their types; rules between fields are left to Validate(). The
  // error is looked at once, after all members were read.
  engine::RecordReader r(engine::Leniency::Strict);
  SlotConfigStruct c;
  if (r.ExpectObject(root, "SlotConfig")) {
    r.RecordArray(root, "Rells", c.Rells);
    r.RecordMap(root, "Items", c.Items);
    r.RecordArray(root, "SpecialReward", c.SpecialReward);
    r.Member(root, "General", c.General);
  }
  if (!r.ok()) {
    error = r.error();
    return std::nullopt;
  }
  return c;
}

// Stops at the first broken rule. The order of the sections matters: strips look their symbols up
// in Items, and the special combinations index strip entries whose size was checked before.
std::string MoxSlotConfig::Validate(const SlotConfigStruct& c) {
  static constexpr const char* kRellNames[] = {"Rell1", "Rell2", "Rell3"};
  // ---- symbols ----
  for (const auto& [key, item] : c.Items) {
    // GetItem() searches by the decimal text of the id, so symbol 7 under the key "07" would never
    // be found.
    if (key != std::to_string(item.Id)) return fmt::format("Items[\"{}\"]: the key must be its Id ({})", key, item.Id);
    if (item.Icon.empty()) return fmt::format("Items[\"{}\"]: Icon is empty", key);
    // The size is tested first because the other conditions index both elements.
    if (item.RewardRange.size() != 2 || item.RewardRange[0].IsNegative() || item.RewardRange[0] > item.RewardRange[1])
      return fmt::format("Items[\"{}\"]: RewardRange must be [lowest, highest] with 0 <= lowest <= highest", key);
    if (item.Prize < 0) return fmt::format("Items[\"{}\"]: Prize must not be negative", key);
    const bool seven = item.Id == kSevenId;
    const bool hasAmount = item.Type == 1 || item.Type == 2;
    // Equal in just the two wrong cases: the seven with Type 1 or 2, or another symbol with
    // neither.
    if (seven == hasAmount)
      return seven ? fmt::format("Items[\"{}\"]: the seven must not be a coin or cash symbol (Type {})", key, item.Type)
                   : fmt::format("Items[\"{}\"]: Type must be 1 (coin) or 2 (cash), not {}", key, item.Type);
  }
  // ---- strips ----
  if (c.Rells.empty()) return "Rells: the strips are empty";
  for (int reel = 0; reel < kReelCount; ++reel) {
    int64_t total = 0;
    for (size_t i = 0; i < c.Rells.size(); ++i) {
      const SlotStripEntry& e = StripOf(c.Rells[i], reel);
      const std::string row = fmt::format("Rells[{}].{}", i, kRellNames[reel]);
      if (e.size() != 3) return row + ": an entry is [symbol, weight, stop position]";
      if (!c.Items.contains(std::to_string(e[0]))) return fmt::format("{}: symbol {} is not in Items", row, e[0]);
      if (e[1] < 0) return fmt::format("{}: weight {} is negative", row, e[1]);
      // The entry's index doubles as its stop: the entry in Rells[4] must carry 4.
      if (e[2] != static_cast<int>(i))
        return fmt::format("{}: stop position {} must be the entry's own position {}", row, e[2], i);
      // Summed in 64 bits so that large weights can't overflow. Single weights may be 0 as long as
      // the reel's sum is positive: 0, 3 and 5 give 8.
      total += e[1];
    }
    if (total <= 0)
      return fmt::format("Rells: the weights of {} add up to {}, not more than 0", kRellNames[reel], total);
  }
  // ---- special combinations ----
  if (c.SpecialReward.empty()) return "SpecialReward: there is no special combination";
  int64_t weights = 0;
  for (size_t i = 0; i < c.SpecialReward.size(); ++i) {
    const SpecialRewardItem& s = c.SpecialReward[i];
    const std::string row = fmt::format("SpecialReward[{}]", i);
    if (s.Match.size() != static_cast<size_t>(kReelCount)) return row + ": Match needs one symbol per reel";
    if (s.RewardType != MoxRewardType::Coin && s.RewardType != MoxRewardType::Cash)
      return fmt::format("{}: RewardType must be 1 (coin) or 2 (cash), not {}", row, static_cast<int>(s.RewardType));
    // ORDINARY is refused here because the slot model uses it to mean that no special combination
    // came up.
    if (s.RewardMode != SlotRewardMode::JACKPOT && s.RewardMode != SlotRewardMode::BIGWIN &&
        s.RewardMode != SlotRewardMode::GOODJOB)
      return fmt::format("{}: RewardMode must be 1, 2 or 3, not {}", row, static_cast<int>(s.RewardMode));
    if (s.Weight < 0) return fmt::format("{}: Weight {} is negative", row, s.Weight);
    int sevens = 0;
    for (int reel = 0; reel < kReelCount; ++reel) {
      const int id = s.Match[static_cast<size_t>(reel)];
      if (!c.Items.contains(std::to_string(id))) return fmt::format("{}: symbol {} is not in Items", row, id);
      // A forced spin looks for each symbol on its own reel and would come out short if one were
      // missing. Being on another reel's strip doesn't count.
      const bool onStrip =
          std::any_of(c.Rells.begin(), c.Rells.end(), [&](const RellsConfig& r) { return StripOf(r, reel)[0] == id; });
      if (!onStrip) return fmt::format("{}: symbol {} is not on the strip of {}", row, id, kRellNames[reel]);
      if (id == kSevenId) ++sevens;
    }
    if (s.ObtainType == 1) {
      if (s.Reward <= 0) return fmt::format("{}: Reward must be positive", row);
      // With 101 as the seven, {101, 101, 5} leaves one other symbol and passes; {101, 5, 5}
      // leaves two and is refused.
      if (kReelCount - sevens > 1)
        return fmt::format("{}: one reward (ObtainType 1) shows on at most one symbol other than the seven", row);
    } else if (sevens > 0) {
      return fmt::format("{}: one reward per symbol can't include the seven, which has no amount", row);
    }
    weights += s.Weight;
  }
  if (weights <= 0) return "SpecialReward: the weights add up to 0";
  // ---- limits ----
  const SlotGeneralConfig& g = c.General;
  // Spins are drawn normally only while the guarantee points are below this value; at 0 every spin
  // would be forced.
  if (g.PrizeProgress.Value <= 0) return "General.PrizeProgress: Value must be positive";
  if (g.VideoInterval.Value < 0) return "General.VideoInterval: Value must not be negative";
  if (g.CdInterval.Value < 0) return "General.CdInterval: Value must not be negative";
  if (g.SpinCD.Value < 0) return "General.SpinCD: Value must not be negative";
  return {};
}

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------

void MoxSlotConfig::Initialize() {
  // A missing asset becomes an empty text, so LoadFromText() handles it like a blank one.
  const std::optional<std::string> text = engine::Assets::LoadText(kAssetPath);
  (void)LoadFromText(text ? *text : std::string());
}

bool MoxSlotConfig::LoadFromText(std::string_view text) {
  // Cleared before anything can fail, so a refused text never leaves the earlier table in use.
  config.reset();
  reels.reset();
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    engine::Log::Error("<color=#FF0000>加载Slot配置错误,跳过加载</color>");
    unavailableReason_ = fmt::format("the slot table {} is missing or empty", kAssetPath);
    return false;
  }
  std::string error;
  std::optional<SlotConfigStruct> parsed;
  engine::RecordReader reader(engine::Leniency::Strict);
  const Json root = reader.Parse(text);
  if (reader.ok())
    parsed = Parse(root, error);
  else
    error = reader.error();
  // Runs only on a parsed table; its empty answer means success, which is why the next test looks
  // at both the table and the error.
  if (parsed) error = Validate(*parsed);
  if (!parsed || !error.empty()) {
    engine::Log::Errorf("<color=#FF0000>解析Slot配置错误: {}</color>", error);
    unavailableReason_ = fmt::format("the slot table {} is broken: {}", kAssetPath, error);
    return false;
  }
  config = std::move(*parsed);
  // Needs config in place, since it builds the reels from it.
  InitConfig();
  unavailableReason_.clear();
  return true;
}

void MoxSlotConfig::InitConfig() {
  reels.reset();
  if (!config) return;
  // Turns rows into columns: Rells[4].Rell2 becomes built[1][4], so an entry's index on its reel
  // is still its row.
  std::array<std::vector<SlotStripEntry>, kReelCount> built;
  for (const RellsConfig& r : config->Rells)
    for (int reel = 0; reel < kReelCount; ++reel) built[static_cast<size_t>(reel)].push_back(StripOf(r, reel));
  reels = std::move(built);
}

// The pointer leads into config, so it must not be kept across another load.
const RellItem* MoxSlotConfig::GetItem(int id) const {
  if (!config) return nullptr;
  auto it = config->Items.find(std::to_string(id));
  return it == config->Items.end() ? nullptr : &it->second;
}

}  // namespace Mox::SDK
