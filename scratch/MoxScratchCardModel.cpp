// The scratch-card record, the prize rules and the day reset.
#include "scratch/MoxScratchCardModel.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RecordReader.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/MoxUserModel.h"

#include <climits>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Mox::SDK {

namespace {

using engine::Json;

const MoxScratchCardConfig& Config() { return MoxScratchCardConfig::Instance(); }
const ScratchCardGeneralConfig& General() { return Config().general(); }

// The upper bound is exclusive, as in the index draws further down, so the result runs from 0 to
// 99 and a test of `<= 50` passes for 51 of the 100 values.
int Draw100() { return engine::Random::Shared().Range(0, 100); }

// The member names must match those in RewardFromJson. The enums are stored as their integer
// values, so renumbering one would change what saved records mean.
Json RewardToJson(const PlayerRewardModel& m) {
  Json j = Json::object();
  j["maxReward"] = m.maxReward.ToDecimal();
  j["scratchCardType"] = static_cast<int>(m.scratchCardType);
  j["rewardType"] = static_cast<int>(m.rewardType);
  j["rewardLevel"] = static_cast<int>(m.rewardLevel);
  j["rewardValue"] = m.rewardValue.ToDecimal();
  j["cardId"] = m.cardId;
  return j;
}

// The stored prize; none (with a problem in `r`) when it is not one of the table's kinds.
std::optional<PlayerRewardModel> RewardFromJson(engine::RecordReader& r, const Json& j) {
  if (!r.ExpectObject(j, "pendingReward")) return std::nullopt;
  PlayerRewardModel m;
  // Read as plain ints so that they can be checked before the casts below; only values that passed
  // the range check become enumerators.
  int scratchType = 1, rewardType = 1, level = 2;
  r.Member(j, "maxReward", m.maxReward);
  r.Member(j, "scratchCardType", scratchType);
  r.Member(j, "rewardType", rewardType);
  r.Member(j, "rewardLevel", level);
  r.Member(j, "rewardValue", m.rewardValue);
  r.Member(j, "cardId", m.cardId);
  if (!r.ok()) return std::nullopt;
  if ((scratchType != 1 && scratchType != 2) || (rewardType != 1 && rewardType != 2) || level < 1 || level > 3) {
    r.Fail("pendingReward: not a prize");
    return std::nullopt;
  }
  m.scratchCardType = static_cast<ScratchCardRewardType>(scratchType);
  m.rewardType = static_cast<ScratchCardRewardType>(rewardType);
  m.rewardLevel = static_cast<RewardLevel>(level);
  return m;
}

// Bounds of the stored counts: no play gets near them, and nothing beyond them is believed.
constexpr int kMaxCount = 1'000'000;
// Wider than kMaxCount because the all-time count is not cleared on a new day. It is still under
// half of INT_MAX, so later increments have ample room.
constexpr int kMaxTotal = 1'000'000'000;

// Puts a stored value that is out of [lo, hi] back to `fallback`, naming it in `issues`.
void Check(int& value, int lo, int hi, int fallback, const std::string& name, std::vector<std::string>& issues) {
  // Both bounds are inclusive. The issue text is built before the value is replaced, so it shows
  // what was stored.
  if (value >= lo && value <= hi) return;
  issues.push_back(fmt::format("{} = {}", name, value));
  value = fallback;
}

// The stored counts against their kinds' tables and their ranges. A value that fails takes
// the fresh record's value; `issues` names each.
void CheckRecord(ScratchCardData& d, const ScratchCardData& fresh, std::vector<std::string>& issues) {
  const ScratchCardGeneralConfig& g = General();
  Check(d.cardAmount, 0, kMaxCount, fresh.cardAmount, "cardAmount", issues);
  Check(d.todayTimes, 0, kMaxCount, 0, "todayTimes", issues);
  Check(d.todayCashTimes, 0, kMaxCount, 0, "todayCashTimes", issues);
  Check(d.todayCoinTimes, 0, kMaxCount, 0, "todayCoinTimes", issues);
  Check(d.totalTimes, 0, kMaxTotal, 0, "totalTimes", issues);
  // GetReward adds to thirdTimes only while it is below MaxThirdReward, so the maximum itself is a
  // valid stored value. A negative table number counts as 0, which keeps the range from being
  // empty.
  Check(d.thirdTimes, 0, std::max(0, g.MaxThirdReward.Value), 0, "thirdTimes", issues);
  // The range reaches below zero because UseCard lowers freeTimes without a floor.
  Check(d.freeTimes, -kMaxCount, std::max(0, g.VideoInterval.Value), fresh.freeTimes, "freeTimes", issues);
  for (auto& [key, entry] : d.dayScratchCardData) {
    const auto kind = Config().config().find(key);
    // A kind that is no longer in the table gets limits of 0, so leftover counts for it are
    // reported and go back to 0.
    const int totalMax = kind == Config().config().end() ? 0 : std::max(0, kind->second.TotalMax);
    const int dayMax = kind == Config().config().end() ? 0 : std::max(0, kind->second.DayMax);
    const auto freshEntry = fresh.dayScratchCardData.find(key);
    const DayScratchCardDataModel start =
        freshEntry != fresh.dayScratchCardData.end() ? freshEntry->second : DayScratchCardDataModel{};
    Check(entry.TotoalMax, 0, totalMax, start.TotoalMax, "dayScratchCardData." + key + ".TotoalMax", issues);
    // TotoalMax has to be checked first, since its corrected value bounds TodayCount. With a
    // DayMax of 5 and 3 prizes left in all, a stored TodayCount of 4 fails and becomes at most 3.
    Check(entry.TodayCount, 0, std::min(dayMax, entry.TotoalMax), std::min(start.TodayCount, entry.TotoalMax),
          "dayScratchCardData." + key + ".TodayCount", issues);
  }
  // Without a loaded table there is no largest prize to compare with, so a stored prize is left as
  // it is.
  if (d.pendingReward && Config().IsLoaded()) {
    // A stored prize is one of the table's prizes.
    engine::Money largest;
    for (const auto& [id, reward] : Config().reward()) largest = std::max(largest, reward.Reward);
    if (d.pendingReward->rewardValue > largest) {
      issues.push_back(fmt::format("pendingReward.rewardValue = {}", d.pendingReward->rewardValue.Text()));
      d.pendingReward.reset();
    }
  }
}

// The stored record over the fresh one `d`; a strict reader's problem when the text is not
// one (the caller then starts afresh).
ScratchCardData ParseRecord(engine::RecordReader& r, const std::string& text, ScratchCardData d) {
  const Json j = r.Parse(text);
  // `d` comes in as the fresh record. The caller must look at r.ok() before using the result,
  // because a failure later on returns a partly filled record.
  if (!r.ok() || !r.ExpectObject(j, "ScratchCardData")) return d;
  r.Member(j, "cardAmount", d.cardAmount);
  r.Member(j, "todayTimes", d.todayTimes);
  r.Member(j, "todayCashTimes", d.todayCashTimes);
  r.Member(j, "todayCoinTimes", d.todayCoinTimes);
  r.Member(j, "totalTimes", d.totalTimes);
  r.Member(j, "thirdTimes", d.thirdTimes);
  r.Member(j, "freeTimes", d.freeTimes);
  r.Member(j, "isWatchVideo", d.isWatchVideo);
  r.Member(j, "canHasFirstReward", d.canHasFirstReward);
  if (const Json* pool = engine::RecordReader::Find(j, "dayScratchCardData"); pool && r.ok()) {
    if (!r.ExpectObject(*pool, "dayScratchCardData")) return d;
    // A stored pool replaces the fresh one as a whole rather than being merged into it. When the
    // record has no pool, the fresh one stays.
    d.dayScratchCardData.clear();
    for (auto it = pool->begin(); it != pool->end() && r.ok(); ++it) {
      if (!r.ExpectObject(*it, "dayScratchCardData." + it.key())) break;
      DayScratchCardDataModel e;
      r.Member(*it, "Id", e.Id);
      r.Member(*it, "TotoalMax", e.TotoalMax);
      r.Member(*it, "TodayCount", e.TodayCount);
      d.dayScratchCardData[it.key()] = e;
    }
  }
  d.pendingReward.reset();
  if (const Json* pending = engine::RecordReader::Find(j, "pendingReward"); pending && r.ok())
    d.pendingReward = RewardFromJson(r, *pending);
  return d;
}

}  // namespace

// Registers with the monitor base class, whose new-day hooks this class overrides to run
// ReloadDay.
MoxScratchCardModel::MoxScratchCardModel() { Register(this); }
MoxScratchCardModel::~MoxScratchCardModel() = default;

MoxScratchCardModel& MoxScratchCardModel::Instance() {
  // With no application running, a function-local static stands in. Its state is separate from
  // that of the model in an application's service table.
  if (engine::Application* app = engine::Application::Current()) return app->Service<MoxScratchCardModel>();
  static MoxScratchCardModel detached;
  return detached;
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

ScratchCardData MoxScratchCardModel::FreshRecord() const {
  ScratchCardData d;
  d.cardAmount = std::max(0, General().DefaultFreeTimes.Value);
  // One less than Unlock grants. With a VideoInterval of 3 the count starts at 2, two used cards
  // bring it to 0, and IsNeedWatchVideo then turns true.
  d.freeTimes = General().VideoInterval.Value - 1;
  for (const auto& [key, kind] : Config().config()) {
    if (kind.TotalMax <= 0) continue;
    // The day's share cannot exceed the overall stock: a DayMax of 5 with a TotalMax of 3 starts
    // at 3.
    d.dayScratchCardData[key] = {kind.ScratchCardId, kind.TotalMax, std::min(kind.DayMax, kind.TotalMax)};
  }
  return d;
}

// Damage is handled in two degrees. A record that cannot be read is replaced whole, while one that
// reads but holds values out of range loses only those values. In both cases the original text is
// first copied to a key with a time stamp, because the Save at the end overwrites the main key.
void MoxScratchCardModel::Initialize() {
  if (!Config().IsLoaded()) engine::Log::Error("<color=#FF0000>刮刮卡配置未加载, 刮刮卡不可用</color>");
  if (engine::Preferences::HasKey(kDataKey)) {
    const std::string text = engine::Preferences::GetString(kDataKey);
    auto keep = [&text](const std::string& why) {
      const std::string backup = fmt::format("{}_damaged_{}", kDataKey, MoxSDKUtils::GetLocalTimeStamp());
      engine::Preferences::SetString(backup, text);
      engine::Log::Errorf("<color=#FF0000>[SDK]--刮刮卡数据损坏, 已备份到 {}: {}</color>", backup, why);
    };
    const ScratchCardData fresh = FreshRecord();
    // A record that cannot be read starts afresh as a whole.
    engine::RecordReader reader(engine::Leniency::Strict);
    data_ = ParseRecord(reader, text, fresh);
    if (reader.ok()) {
      std::vector<std::string> issues;
      CheckRecord(data_, fresh, issues);
      if (!issues.empty()) {
        std::string fields;
        for (const std::string& f : issues) fields += (fields.empty() ? "" : ", ") + f;
        keep("out of range, started afresh: " + fields);
      }
    } else {
      keep(reader.error());
      data_ = fresh;
    }
  } else {
    data_ = FreshRecord();
  }
  // Brings playerModel_ in line with the loaded record, so a prize drawn before a restart is
  // visible before GetReward is called.
  playerModel_ = data_.pendingReward.value_or(PlayerRewardModel{});
  initialized_ = true;
  Save();
}

// ---------------------------------------------------------------------------------------------
// Cards
// ---------------------------------------------------------------------------------------------

void MoxScratchCardModel::SetCardAmount(int value) {
  data_.cardAmount = std::max(0, value);
  // Listeners run before the write, so a change they make to the record is included in the Save
  // below.
  amountChange.Invoke(data_.cardAmount);
  Save();
}

// Looks only at the table and the daily limit: with a MaxScratchTimes of 20, play is possible at
// todayTimes 19 and not at 20. Cards held and free scratches are separate questions for the
// caller.
bool MoxScratchCardModel::CanPlay() const {
  return Config().IsLoaded() && data_.todayTimes < General().MaxScratchTimes.Value;
}

// Changes the record in memory only; AddCount and CompleteCard do the signalling and saving.
// cardAmount stops at 0, while freeTimes may go negative.
void MoxScratchCardModel::UseCard() {
  data_.todayTimes += 1;
  data_.totalTimes += 1;
  data_.freeTimes -= 1;
  data_.pendingReward.reset();
  data_.cardAmount = std::max(0, data_.cardAmount - 1);
}

void MoxScratchCardModel::AddCount() {
  UseCard();
  amountChange.Invoke(data_.cardAmount);
  Save();
}

std::optional<PlayerRewardModel> MoxScratchCardModel::CompleteCard() {
  // The card's use and its prize land in one commit.
  engine::PreferenceTransaction txn;
  // Copied before UseCard, which clears pendingReward.
  const std::optional<PlayerRewardModel> prize = data_.pendingReward;
  UseCard();
  Save();
  // A prize worth nothing skips the payment but is still returned. Gold is paid in whole coins,
  // dropping any fraction, while cash keeps its exact amount.
  if (prize && prize->rewardValue > engine::Money()) {
    MoxUserModel& user = MoxUserModel::Instance();
    if (prize->rewardType == ScratchCardRewardType::Gold)
      user.SetCoin(user.coin() + static_cast<double>(prize->rewardValue.WholeTruncated()));
    else
      user.SetCash(user.cash() + prize->rewardValue);
  }
  amountChange.Invoke(data_.cardAmount);
  return prize;
}

// Sets the count instead of adding to it, so a negative balance is wiped out: from -2 with a
// VideoInterval of 3 the result is 3, not 1.
void MoxScratchCardModel::Unlock() {
  data_.freeTimes = General().VideoInterval.Value;
  Save();
}

// ---------------------------------------------------------------------------------------------
// The prize rules
// ---------------------------------------------------------------------------------------------

std::optional<PlayerRewardModel> MoxScratchCardModel::GetReward() {
  // Tested before the pending prize, so a prize still waiting when the day's limit is reached is
  // not handed out. It stays in the record and comes back once ReloadDay has cleared todayTimes.
  if (!CanPlay()) return std::nullopt;
  // Needed because AddGroups, reached through Fill, already saves the reduced pool and the group
  // counts before pendingReward is set below.
  engine::PreferenceTransaction txn;  // the drawn prize and the day's prize pool together
  if (data_.pendingReward) {
    playerModel_ = *data_.pendingReward;
    return playerModel_;
  }
  const ScratchCardGeneralConfig& g = General();
  // At least 1, since the value is a divisor in the remainders below.
  const int interval = std::max(1, g.FirstRewardInterval.Value);
  // With an interval of 5 the flag is raised at todayTimes 0, 5, 10 and so on, and stays up until
  // a first-prize draw succeeds.
  if (data_.todayTimes % interval == 0) data_.canHasFirstReward = true;

  std::optional<PlayerRewardModel> prize;
  if (data_.canHasFirstReward) {
    const int b = Draw100();
    const int k = data_.todayTimes % interval + 1;
    // k is the card's place within its interval, and the chance shrinks as it grows. With an
    // interval of 5, todayTimes 5 gives k = 1 and a limit of 100, which each draw meets;
    // todayTimes 7 gives k = 3 and a limit of 33.
    if (b <= 100 / k) {
      data_.thirdTimes = 0;
      data_.canHasFirstReward = false;
      prize = FirstReward();
      // No first prize left anywhere: the card gets a second prize instead.
      if (!prize) prize = OtherReward(RewardLevel::Second);
    }
  }
  if (!prize) {
    // At the cap the draw is skipped and a second prize is forced. With a MaxThirdReward of 2, two
    // third prizes in a row are followed by a second prize, which restarts the count.
    if (data_.thirdTimes < g.MaxThirdReward.Value && Draw100() <= 50) {
      data_.thirdTimes += 1;
      prize = OtherReward(RewardLevel::Third);
    } else {
      data_.thirdTimes = 0;
      prize = OtherReward(RewardLevel::Second);
    }
  }
  // May be empty when the tables yield no prize; the next call then draws again.
  data_.pendingReward = prize;
  Save();
  return prize;
}

// Builds the prize in playerModel_ and returns a copy. An unknown reward id returns before
// anything is written, so the previous prize and the group counts stay as they were.
std::optional<PlayerRewardModel> MoxScratchCardModel::Fill(const ScratchCardItem& kind, int rewardId,
                                                           RewardLevel level) {
  const RewardItem* reward = Config().GetRewardConfig(rewardId);
  if (!reward) return std::nullopt;
  playerModel_.maxReward = engine::Money::Whole(kind.CardValue);
  playerModel_.scratchCardType = static_cast<ScratchCardRewardType>(kind.ScratchCardType);
  playerModel_.rewardType = static_cast<ScratchCardRewardType>(reward->RewardType);
  playerModel_.rewardValue = reward->Reward;
  playerModel_.rewardLevel = level;
  playerModel_.cardId = kind.ScratchCardId;
  // Counts the type found in the reward table, which need not be the side GetRewardType picked.
  AddGroups(playerModel_.rewardType);
  return playerModel_;
}

std::optional<PlayerRewardModel> MoxScratchCardModel::FirstReward() {
  // One draw over the kinds, each as many times as it has first prizes left today (the same
  // draw as over a list holding each kind that many times, without making that list).
  std::vector<std::pair<std::string, int64_t>> kinds;
  int64_t total = 0;
  for (const auto& [key, entry] : data_.dayScratchCardData) {
    const auto kind = Config().config().find(key);
    if (entry.TotoalMax <= 0 || entry.TodayCount <= 0 || kind == Config().config().end() || kind->second.UnlockDay > 1)
      continue;
    // Range takes an int, so the running total is held to INT_MAX at most.
    const int64_t count = std::min<int64_t>(entry.TodayCount, INT_MAX - total);
    if (count <= 0) break;
    kinds.emplace_back(key, count);
    total += count;
  }
  if (total <= 0) return std::nullopt;
  int64_t at = engine::Random::Shared().Range(0, static_cast<int>(total));
  std::string key = kinds.back().first;
  // Walks the kinds, taking off each count until the draw falls inside one. With A = 2 and B = 3
  // the total is 5: a draw of 1 picks A, while a draw of 3 passes A, leaves 1 and picks B.
  for (const auto& [k, count] : kinds) {
    if (at < count) {
      key = k;
      break;
    }
    at -= count;
  }
  DayScratchCardDataModel& entry = data_.dayScratchCardData[key];
  // Both counts drop together, which keeps TodayCount from exceeding TotoalMax. The lookups below
  // cannot miss, since only kinds found in the table were listed.
  entry.TodayCount -= 1;
  entry.TotoalMax -= 1;
  return Fill(Config().config().find(key)->second, Config().config().find(key)->second.FirstReward, RewardLevel::First);
}

std::optional<PlayerRewardModel> MoxScratchCardModel::OtherReward(RewardLevel level) {
  const ScratchCardRewardType side = GetRewardType();
  std::vector<const ScratchCardItem*> kinds;
  for (const auto& [key, kind] : Config().config())
    if (kind.UnlockDay <= 1) kinds.push_back(&kind);
  // Must come before the draw, whose result is dereferenced.
  if (kinds.empty()) return std::nullopt;
  const ScratchCardItem& kind = *MoxSDKUtils::RandomItem(kinds);
  const bool second = level == RewardLevel::Second;
  const std::vector<int>& gold = second ? kind.SecondGoldReward : kind.ThirdGoldReward;
  const std::vector<int>& usd = second ? kind.SecondUSDReward : kind.ThirdUSDReward;
  const ScratchCardGeneralConfig& g = General();
  // One draw over the leaning side's prizes `copies` times and the other side's once (the
  // same draw as over that list, without making it: the rate is a table number).
  const std::vector<int>& lean = side == ScratchCardRewardType::Gold ? gold : usd;
  const std::vector<int>& other = side == ScratchCardRewardType::Gold ? usd : gold;
  const int64_t leanSize = static_cast<int64_t>(lean.size()), otherSize = static_cast<int64_t>(other.size());
  if (otherSize >= INT_MAX) return std::nullopt;
  int64_t copies = std::max(0, side == ScratchCardRewardType::Gold ? g.CoinRate.Value : g.CashRate.Value);
  // Caps the copies so that the total still fits the int that Range takes.
  if (leanSize > 0) copies = std::min<int64_t>(copies, (INT_MAX - otherSize) / leanSize);
  const int64_t total = copies * leanSize + otherSize;
  if (total <= 0) return std::nullopt;
  const int64_t at = engine::Random::Shared().Range(0, static_cast<int>(total));
  // With 2 leaning prizes, 3 copies and 2 others the total is 8. Draws 0 to 5 fall on the leaning
  // side, so 5 gives lean[1], and 7 gives other[1]. When the leaning list is empty the first test
  // fails, so the remainder by zero is not evaluated.
  const int rewardId = at < copies * leanSize ? lean[static_cast<size_t>(at % leanSize)]
                                              : other[static_cast<size_t>(at - copies * leanSize)];
  return Fill(kind, rewardId, level);
}

// Once one side has filled its quota within the group, the other side is chosen without a draw.
// Cash is tested first, so when both quotas are full the answer is Gold.
ScratchCardRewardType MoxScratchCardModel::GetRewardType() {
  const ScratchCardGeneralConfig& g = General();
  if (data_.todayCashTimes >= g.GroupCashAmount.Value) return ScratchCardRewardType::Gold;
  if (data_.todayCoinTimes >= g.GroupCoinAmount.Value) return ScratchCardRewardType::USD;
  return Draw100() <= 50 ? ScratchCardRewardType::USD : ScratchCardRewardType::Gold;
}

void MoxScratchCardModel::AddGroups(ScratchCardRewardType rewardType) {
  const int group = std::max(1, General().CardGroupAmount.Value);
  // todayTimes does not yet include the card being drawn. With groups of 10, the cards drawn at 0,
  // 10 and 20 clear both counts and are not counted themselves; the nine after each one are.
  if (data_.todayTimes % group != 0) {
    if (rewardType == ScratchCardRewardType::Gold)
      data_.todayCoinTimes += 1;
    else
      data_.todayCashTimes += 1;
  } else {
    data_.todayCoinTimes = 0;
    data_.todayCashTimes = 0;
  }
  Save();
}

// ---------------------------------------------------------------------------------------------
// New day
// ---------------------------------------------------------------------------------------------

void MoxScratchCardModel::ReloadDay() {
  // Only the daily figures restart. Cards held, the all-time count, the run of third prizes, the
  // first-prize flag and a pending prize all carry over.
  data_.todayTimes = 0;
  data_.todayCashTimes = 0;
  data_.todayCoinTimes = 0;
  data_.freeTimes = General().VideoInterval.Value - 1;
  for (auto& [key, entry] : data_.dayScratchCardData) {
    const auto kind = Config().config().find(key);
    const int dayMax = kind == Config().config().end() ? 0 : kind->second.DayMax;
    // At most the kind's daily allowance, and never more than is left in all.
    entry.TodayCount = std::max(0, std::min(dayMax, entry.TotoalMax));
  }
  Save();
}

// ---------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------

void MoxScratchCardModel::Save(bool flush) {
  // A held-back call also loses its `flush` argument: the write at the end of the outermost
  // SaveBatch uses the default and flushes.
  if (batchDepth_ > 0) {
    batchDirty_ = true;
    return;
  }
  batchDirty_ = false;
  Json j = Json::object();
  j["cardAmount"] = data_.cardAmount;
  j["todayTimes"] = data_.todayTimes;
  j["todayCashTimes"] = data_.todayCashTimes;
  j["todayCoinTimes"] = data_.todayCoinTimes;
  j["totalTimes"] = data_.totalTimes;
  j["thirdTimes"] = data_.thirdTimes;
  j["freeTimes"] = data_.freeTimes;
  j["isWatchVideo"] = data_.isWatchVideo;
  j["canHasFirstReward"] = data_.canHasFirstReward;
  Json pool = Json::object();
  for (const auto& [key, e] : data_.dayScratchCardData)
    pool[key] = Json{{"Id", e.Id}, {"TotoalMax", e.TotoalMax}, {"TodayCount", e.TodayCount}};
  j["dayScratchCardData"] = std::move(pool);
  // Left out when there is no prize; ParseRecord takes the missing member to mean none.
  if (data_.pendingReward) j["pendingReward"] = RewardToJson(*data_.pendingReward);
  engine::Preferences::SetString(kDataKey, j.dump());
  if (flush) engine::Preferences::Flush();
}

}  // namespace Mox::SDK
