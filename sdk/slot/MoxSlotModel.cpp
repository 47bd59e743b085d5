// The SDK slot model: its record, the spin gating, the draw and the payment of rewards.
#include "sdk/slot/MoxSlotModel.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RecordReader.h"
#include "engine/prefs/DeferredRecords.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/infra/SDKTimerManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Mox::SDK {

// Runs the slot's rules on one saved record: when a spin needs a video or a cooldown, what the
// reels show, and what is owed and paid. Initialize() restores the record and replaces bad values.
// A spin's path is GetRandomResult(), then GetResultConfig() to find a special combination,
// DrawRewards() for the amounts and FinalRewards() for the doubling. SetUnpaid() records the prize
// as owed until PayRewards() credits it and counts the spin, which in turn sets the gates for the
// next one. The slot table must be loaded before the record is restored.
MoxSlotModel::MoxSlotModel() { Register(this); }

// Save() hands out a raw pointer to this model for a later write, so that must be settled before
// the object is gone.
MoxSlotModel::~MoxSlotModel() { engine::DeferredRecords::Settle(this); }

MoxSlotModel& MoxSlotModel::Instance() { return engine::Current<MoxSlotModel>(); }

// ---------------------------------------------------------------------------------------------
// Set-up and persistence
// ---------------------------------------------------------------------------------------------

namespace {

// Bounds of the stored values: no play gets near them, and nothing beyond them is believed.
constexpr int kMaxSpins = 1'000'000'000;
const engine::Money kMaxUnpaidAmount = engine::Money::Whole(10'000'000);

// Keeps a stored text that could not be taken as it is under a key of its own, never over an
// earlier backup; returns the key.
std::string KeepDamaged(const std::string& text) {
  const std::string base = fmt::format("{}_damaged_{}", MoxSlotModel::kDataKey, MoxSDKUtils::GetLocalTimeStamp());
  std::string key = base;
  // Several backups with the same time stamp get the endings _1, _2 and so on.
  for (int n = 1; engine::Preferences::HasKey(key); ++n) key = fmt::format("{}_{}", base, n);
  engine::Preferences::SetString(key, text);
  return key;
}

}  // namespace

void MoxSlotModel::Initialize() {
  // Starts from defaults, which stay in force when there is no stored record or the text is not a
  // JSON object.
  data = SlotDataStruct{};
  if (engine::Preferences::HasKey(kDataKey)) {
    const std::string text = engine::Preferences::GetString(kDataKey);
    const engine::Json j = engine::ParseJson(text);
    SlotDataStruct read;
    engine::RecordReader reader(engine::Leniency::Lenient, engine::JsonValueRules::Record());
    // Filled into a separate record, so data takes over the values only after the checks below.
    if (j.is_object()) reader.Fields(j, read);
    engine::JsonReadIssues issues = reader.problems();
    if (!j.is_object()) {
      // The backup is made by the KeepDamaged() argument of this log call; taking the log line out
      // would lose the damaged text.
      engine::Log::Errorf("<color=#FF0000>[SDK]--Slot数据损坏, 已备份到 {}, 从头开始</color>", KeepDamaged(text));
    } else {
      const MoxSlotConfig& table = MoxSlotConfig::Instance();
      // The table bounds the stored cooldown. Without a table the bound is 0, and any remaining
      // cooldown is dropped.
      const int maxCd = table.config ? std::max(0, table.config->General.SpinCD.Value) : 0;
      // An out-of-range value goes back to 0 and is not clamped: with SpinCD 60, a stored 60 stays
      // and a stored 75 becomes 0. The other fields keep their values.
      auto check = [&issues](int& value, int hi, const char* name) {
        if (value >= 0 && value <= hi) return;
        issues.push_back(fmt::format("{} = {}", name, value));
        value = 0;
      };
      check(read.spinTimes, kMaxSpins, "spinTimes");
      check(read.spinCd, maxCd, "spinCd");
      check(read.guarantee, kMaxSpins, "guarantee");
      if (!UnpaidIsPrize(read)) {
        engine::Log::Error("<color=#FF0000>[SDK]--Slot未领取奖励数据无效, 已丢弃</color>");
        issues.push_back("unpaid");
        read.unpaid = false;
        read.unpaidTypes.clear();
        read.unpaidRewards.clear();
      }
      // Here too KeepDamaged() runs as an argument of the log call. It has to happen before Save()
      // below, which replaces the original text.
      if (!issues.empty())
        engine::Log::Errorf("<color=#FF0000>[SDK]--Slot数据字段 {} 无效, 已备份到 {}, 使用初始值</color>",
                            fmt::join(issues, ", "), KeepDamaged(text));
      data = std::move(read);
    }
  }
  Save();
  // Resumes the countdown with the seconds that were left in the record.
  CheckCD();
}

void MoxSlotModel::DropBadUnpaid() {
  if (UnpaidIsPrize(data)) return;
  engine::Log::Error("<color=#FF0000>[SDK]--Slot未领取奖励数据无效, 已丢弃</color>");
  data.unpaid = false;
  data.unpaidTypes.clear();
  data.unpaidRewards.clear();
}

// Requires one [reward type, symbol id] pair per amount, at most one per reel, with every amount
// from 0 to the bound. Two empty lists pass, and the unpaid flag plays no part.
bool MoxSlotModel::UnpaidIsPrize(const SlotDataStruct& d) {
  bool ok = d.unpaidTypes.size() == d.unpaidRewards.size() &&
            d.unpaidTypes.size() <= static_cast<size_t>(MoxSlotConfig::kReelCount);
  for (const auto& pair : d.unpaidTypes)
    ok = ok && pair.size() == 2 &&
         (pair[0] == static_cast<int>(MoxRewardType::Coin) || pair[0] == static_cast<int>(MoxRewardType::Cash));
  for (engine::Money amount : d.unpaidRewards) ok = ok && !amount.IsNegative() && amount <= kMaxUnpaidAmount;
  return ok;
}

void MoxSlotModel::Save() {
  // When the write is deferred, Write() is called later and stores data as it stands then,
  // including changes made in between. Otherwise the record is written now.
  if (engine::DeferredRecords::Defer(this, [](void* model) { static_cast<MoxSlotModel*>(model)->Write(); })) return;
  Write();
}

void MoxSlotModel::Write() const {
  engine::Preferences::SetString(kDataKey, engine::DumpJson(engine::ToJson(data)));
  engine::Preferences::Flush();
}

// ---------------------------------------------------------------------------------------------
// Spin gating
// ---------------------------------------------------------------------------------------------

void MoxSlotModel::SetSpinTimes(int value) {
  data.spinTimes = value;
  const MoxSlotConfig& table = MoxSlotConfig::Instance();
  const SlotGeneralConfig general = table.config ? table.config->General : SlotGeneralConfig{};
  const int cdInterval = general.CdInterval.Value, videoInterval = general.VideoInterval.Value;
  // value counts finished spins, so value + 1 is the number of the coming one. With CdInterval 5,
  // reaching 4 starts the cooldown before the fifth spin. The value > 0 test leaves the very first
  // spin free even with an interval of 1.
  if (value > 0 && cdInterval > 0 && (value + 1) % cdInterval == 0) {
    data.spinCd = std::max(0, general.SpinCD.Value);
    CheckCD();
  }
  // This method only raises the flag; SetNeedWatchVideo(false) takes it down.
  if (value > 0 && videoInterval > 0 && (value + 1) % videoInterval == 0) data.needWatchVideo = true;
  Save();
}

void MoxSlotModel::SetNeedWatchVideo(bool value) {
  data.needWatchVideo = value;
  Save();
}

void MoxSlotModel::CheckCD() {
  // Lets go of the earlier timer first, so that a new cooldown replaces it.
  cdTimer_.Reset();
  if (data.spinCd <= 0) return;
  cdTimer_ = SDKTimerManager::Instance().CallActionDelay(
      [this] {
        // Keeps the count from going below 0. Each tick is saved, so a restart goes on from the
        // remaining time.
        if (data.spinCd <= 0) return;
        --data.spinCd;
        Save();
      },
      1, data.spinCd, 0);
}

// ---------------------------------------------------------------------------------------------
// The draw
// ---------------------------------------------------------------------------------------------

std::vector<SlotStripEntry> MoxSlotModel::GetRandomResult() {
  const MoxSlotConfig& table = MoxSlotConfig::Instance();
  if (!table.config || !table.reels) {
    engine::Log::Errorf("<color=#FF0000>Slot: no result, {}</color>", table.unavailableReason());
    return {};
  }
  std::vector<SlotStripEntry> result;
  // Below the threshold each reel is drawn on its own by entry weight. With a threshold of 100 and
  // 95 points, a spin that adds 15 is still drawn normally and leaves 110, so the next one is
  // forced.
  if (data.guarantee < table.config->General.PrizeProgress.Value) {
    const std::function<int(const SlotStripEntry&)> weight = [](const SlotStripEntry& e) {
      return e.size() > 1 ? e[1] : 0;
    };
    for (const auto& reel : *table.reels) result.push_back(MoxSDKUtils::RandomItem(reel, weight));
    // A special combination that comes up by chance also uses up the points; an ordinary result
    // adds to them.
    if (GetRewardMode(result) != SlotRewardMode::ORDINARY) {
      data.guarantee = 0;
      Save();
    } else {
      AddGuarantee(result);
    }
    return result;
  }
  // The points are spent before the forced draw, and a forced result adds none.
  data.guarantee = 0;
  Save();
  const std::function<int(const SpecialRewardItem&)> weight = [](const SpecialRewardItem& s) { return s.Weight; };
  const SpecialRewardItem forced = MoxSDKUtils::RandomItem(table.config->SpecialReward, weight);
  for (size_t i = 0; i < forced.Match.size() && i < table.reels->size(); ++i) {
    const auto& reel = (*table.reels)[i];
    // Takes the first entry showing the symbol. Its weight isn't consulted, so an entry of weight
    // 0, which normal spins don't favor, can be the stop.
    auto it = std::find_if(reel.begin(), reel.end(),
                           [&](const SlotStripEntry& e) { return !e.empty() && e[0] == forced.Match[i]; });
    // The table is checked at load, so every symbol of a combination is on its strip.
    if (it != reel.end()) result.push_back(*it);
  }
  return result;
}

// Compares symbols reel by reel, so order counts: {5, 5, 7} doesn't match {7, 5, 5}. The first
// match in table order wins, and the pointer leads into the table, valid until that is loaded
// again.
const SpecialRewardItem* MoxSlotModel::GetResultConfig(const std::vector<SlotStripEntry>& result) const {
  const MoxSlotConfig& table = MoxSlotConfig::Instance();
  if (!table.config) return nullptr;
  for (const SpecialRewardItem& s : table.config->SpecialReward) {
    if (s.Match.size() != result.size()) continue;
    bool same = true;
    for (size_t i = 0; i < result.size() && same; ++i) same = !result[i].empty() && result[i][0] == s.Match[i];
    if (same) return &s;
  }
  return nullptr;
}

SlotRewardMode MoxSlotModel::GetRewardMode(const std::vector<SlotStripEntry>& result) const {
  const SpecialRewardItem* s = GetResultConfig(result);
  return s ? s->RewardMode : SlotRewardMode::ORDINARY;
}

// Adds up per reel, so a symbol counts each time it shows: twice Prize 2 and once Prize 3 add 7.
void MoxSlotModel::AddGuarantee(const std::vector<SlotStripEntry>& result) {
  const MoxSlotConfig& table = MoxSlotConfig::Instance();
  for (const SlotStripEntry& e : result)
    if (const RellItem* item = e.empty() ? nullptr : table.GetItem(e[0])) data.guarantee += item->Prize;
  Save();
}

// ---------------------------------------------------------------------------------------------
// Rewards
// ---------------------------------------------------------------------------------------------

void MoxSlotModel::SetUnpaid(const std::vector<std::vector<int>>& types, const std::vector<engine::Money>& rewards) {
  data.unpaid = true;
  data.unpaidTypes = types;
  data.unpaidRewards = rewards;
  // Clears the flag along with unusable lists, which is why it is raised again below; the spin
  // then stays owed with empty lists.
  DropBadUnpaid();
  data.unpaid = true;  // a spin was drawn even when its rewards were unusable
  Save();
}

void MoxSlotModel::PayRewards(const std::vector<MoxRewardType>& types, const std::vector<engine::Money>& rewards) {
  MoxUserModel& user = MoxUserModel::Instance();
  // Pays only complete pairs when the lists differ in length.
  const size_t n = std::min(types.size(), rewards.size());
  if (types.size() != rewards.size())
    engine::Log::Errorf("<color=#FF0000>Slot: {} reward types for {} amounts; paying {}</color>", types.size(),
                        rewards.size(), n);
  // The balances and the cleared unpaid prize land in one commit: a kill finds the prize
  // either still owed or paid, never paid and still owed.
  engine::PreferenceTransaction txn;
  for (size_t i = 0; i < n; ++i) {
    if (types[i] == MoxRewardType::Cash)
      user.SetCash(user.cash() + rewards[i]);
    else if (types[i] == MoxRewardType::Coin)
      user.SetCoin(user.coin() + static_cast<double>(rewards[i].WholeTruncated()));
    else
      continue;
    // Called once per credited reward, after its balance changed but while the record still says
    // unpaid. Types other than coin and cash skip it.
    if (rewardCallback) rewardCallback(types[i]);
  }
  // Must come before SetSpinTimes(): this method has no Save() of its own, and the one in there
  // stores the cleared prize together with the new spin count.
  data.unpaid = false;
  data.unpaidTypes.clear();
  data.unpaidRewards.clear();
  SetSpinTimes(data.spinTimes + 1);
}

// Appends to types and rewards in step, one [reward type, symbol id] pair per amount, and doesn't
// clear them first. A null special means an ordinary result.
void MoxSlotModel::DrawRewards(const std::vector<SlotStripEntry>& result, const SpecialRewardItem* special,
                               std::vector<std::vector<int>>& types, std::vector<engine::Money>& rewards) {
  const MoxSlotConfig& table = MoxSlotConfig::Instance();
  if (!special) {
    for (const SlotStripEntry& e : result) {
      if (e.empty()) continue;
      const RellItem* item = table.GetItem(e[0]);
      if (!item || item->RewardRange.size() != 2) continue;
      if (item->Type == 1) {
        // Coins: a number drawn from the range with its fraction dropped (37.8 pays 37).
        const float drawn = engine::Random::Shared().Range(static_cast<float>(item->RewardRange[0].ToDecimal()),
                                                           static_cast<float>(item->RewardRange[1].ToDecimal()));
        rewards.push_back(engine::Money::Whole(static_cast<int64_t>(std::trunc(drawn))));
        types.push_back({static_cast<int>(MoxRewardType::Coin), e[0]});
        continue;
      }
      // Cash to the cent; a symbol without an amount takes its draw all the same.
      const engine::Money amount =
          engine::DrawMoney(engine::Random::Shared(), item->RewardRange[0], item->RewardRange[1]);
      if (item->Type == 2) {
        rewards.push_back(amount);
        types.push_back({static_cast<int>(MoxRewardType::Cash), e[0]});
      }
    }
    return;
  }
  const int type = static_cast<int>(special->RewardType);
  // One amount for the whole combination, filed under the first reel's symbol: Match {5, 101, 101}
  // with Reward 500 gives 500 and the id 5.
  if (special->ObtainType == 1) {
    rewards.push_back(engine::Money::Whole(special->Reward));
    types.push_back({type, special->Match.empty() ? 0 : special->Match[0]});
    return;
  }
  // Nothing is drawn here: ranges [1, 5], [2, 8] and [1, 5] pay 5, 8 and 5. The reward type is the
  // combination's, not the symbol's. A symbol without a range still gets an entry, so the lists
  // stay equally long.
  for (int id : special->Match) {
    const RellItem* item = table.GetItem(id);
    rewards.push_back(item && item->RewardRange.size() == 2 ? item->RewardRange[1] : engine::Money());
    types.push_back({type, id});
  }
}

std::vector<engine::Money> MoxSlotModel::FinalRewards(const std::vector<SlotStripEntry>& result, SlotRewardMode mode,
                                                      std::vector<engine::Money> drawn) {
  // Special combinations keep their amounts; the seven doubles ordinary results only.
  if (mode != SlotRewardMode::ORDINARY) return drawn;
  // Each seven doubles all amounts again: 30 becomes 60 with one seven and 120 with two. With no
  // amounts drawn, the list stays empty.
  for (const SlotStripEntry& e : result)
    if (!e.empty() && IsSeven(e[0]))
      for (engine::Money& amount : drawn) amount = amount * 2;
  return drawn;
}

}  // namespace Mox::SDK
