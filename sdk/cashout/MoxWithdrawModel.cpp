// The cash-out rules: gears, conditions, the queue, time limits and the account.
#include "sdk/cashout/MoxWithdrawModel.h"

#include "engine/app/Application.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RecordReader.h"
#include "engine/prefs/DeferredRecords.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/MoxUserModel.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mox::SDK {

namespace {

// Takes gears from locked through their conditions into the queue, holds their cash meanwhile and
// gives it back on a reset. Initialize has to come first, after the table is loaded: it reads and
// mends the stored record in data_, on which the other methods work. WithdrawGears starts a gear,
// CompletionConditions counts its work, CheckTaskFinsh and ChangeNextCondition move it on, and
// CheckReset ends what has run out of time. Changes that also move cash share one transaction with
// the user's balance. Save writes the whole record, at once or deferred.
const MoxWithdrawConfig& Table() { return MoxWithdrawConfig::Instance(); }

// None is not a channel; the record check allows it separately, for a gear or account that has no
// channel yet.
bool IsChannel(WithdrawMode mode) { return mode == WithdrawMode::ModeOne || mode == WithdrawMode::ModeTow; }

// Keeps a damaged text under a key of its own, never over an earlier backup.
std::string KeepDamaged(const std::string& text, int64_t now) {
  // With now = 5000 the key is the prefix plus 5000; if that is taken, 5000_1 and then 5000_2 are
  // tried until a free one is found.
  std::string key = fmt::format("{}{}", MoxWithdrawModel::kDamagedKeyPrefix, now);
  for (int n = 1; engine::Preferences::HasKey(key); ++n)
    key = fmt::format("{}{}_{}", MoxWithdrawModel::kDamagedKeyPrefix, now, n);
  engine::Preferences::SetString(key, text);
  return key;
}

// Number of UTF-8 characters (continuation bytes not counted).
int CharacterCount(std::string_view s) {
  // Continuation bytes have the form 10xxxxxx. The letter é is C3 A9: C3 is counted, A9 masks to
  // 0x80 and is skipped, which gives 1.
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A ranking moved by a signed step, kept at 1 or more without overflowing.
int MoveRanking(int ranking, int64_t delta) {
  // The sum is made in 64 bits and then clamped: rank 3 moved by -10 gives -7, which is kept as 1.
  const int64_t moved = static_cast<int64_t>(ranking) + delta;
  return static_cast<int>(std::clamp<int64_t>(moved, 1, std::numeric_limits<int>::max()));
}

// The same for waiting minutes, but with 0 as the floor: 20 minutes moved by -40 give 0.
int MoveMinutes(int minutes, int64_t delta) {
  const int64_t moved = static_cast<int64_t>(minutes) + delta;
  return static_cast<int>(std::clamp<int64_t>(moved, 0, std::numeric_limits<int>::max()));
}

// Bounds of the stored counts: no play gets near them, and nothing beyond them is believed.
constexpr int kMaxCount = 1'000'000;

// The stored values against their kinds and ranges. A value that fails takes its default;
// `issues` names each.
void CheckRecord(WithdrawData& d, const MoxWithdrawConfig& table, engine::JsonReadIssues& issues) {
  // The caller may pass issues that already hold the reader's problems; failures found here are
  // added to them.
  auto check = [&issues](auto& value, bool ok, auto fallback, const std::string& name) {
    if (ok) return;
    issues.push_back(name);
    value = fallback;
  };
  auto isMode = [](WithdrawMode m) { return m == WithdrawMode::None || IsChannel(m); };
  check(d.withdrawTimes, d.withdrawTimes >= 0 && d.withdrawTimes <= kMaxCount, 0, "withdrawTimes");
  check(d.spinTime, d.spinTime >= 0 && d.spinTime <= kMaxCount, 0, "spinTime");
  check(d.recordTime, d.recordTime >= 0, int64_t{0}, "recordTime");
  check(d.withdrawMode, isMode(d.withdrawMode), WithdrawMode::None, "withdrawMode");
  // A text that is too long is dropped whole, not cut. The empty field makes CanWithdraw false, so
  // the account form is asked for again.
  check(d.name, CharacterCount(d.name) <= MoxWithdrawModel::kMaxNameLength, std::string(), "name");
  check(d.email, CharacterCount(d.email) <= MoxWithdrawModel::kMaxEmailLength, std::string(), "email");
  check(d.account, CharacterCount(d.account) <= MoxWithdrawModel::kMaxAccountLength, std::string(), "account");
  for (auto& [key, g] : d.gears) {
    const std::string at = "gears." + key + ".";
    // A stored enum can hold any number, so it is compared as an int. The test relies on NotUnlock
    // being the lowest and QueueUp the highest state.
    const int state = static_cast<int>(g.state);
    if (state < static_cast<int>(GearsState::NotUnlock) || state > static_cast<int>(GearsState::QueueUp)) {
      // A gear in no known state: it starts again from locked.
      issues.push_back(at + "state");
      g = GearsInfo{};
      continue;
    }
    const WithdrawGearsStruct* gear = nullptr;
    for (const WithdrawGearsStruct& row : table.config().Withdraws)
      if (std::to_string(row.Id) == key) gear = &row;
    // An entry whose gear is no longer in the table has no known list length, so only the general
    // bound applies to its index.
    const int conditions = gear ? static_cast<int>(gear->Conditions.size()) : kMaxCount;
    check(g.mode, isMode(g.mode), WithdrawMode::None, at + "mode");
    check(g.ranking, g.ranking >= 0, 0, at + "ranking");
    check(g.minutes, g.minutes >= 0, 0, at + "minutes");
    // An index equal to the list's length is accepted too; CurrentCondition answers null for it.
    check(g.conditionsId, g.conditionsId >= 0 && g.conditionsId <= conditions, 0, at + "conditionsId");
    check(g.condition, g.condition >= 0 && g.condition <= kMaxCount, 0, at + "condition");
    check(g.startTime, g.startTime >= 0, int64_t{0}, at + "startTime");
  }
}

}  // namespace

MoxWithdrawModel::MoxWithdrawModel() { Register(this); }

// A deferred write holds a raw pointer to this model, so it has to be settled before the object
// goes.
MoxWithdrawModel::~MoxWithdrawModel() { engine::DeferredRecords::Settle(this); }

// With a running application the model is its service. Without one, a static instance serves
// instead, and the two share no data.
MoxWithdrawModel& MoxWithdrawModel::Instance() {
  if (engine::Application* app = engine::Application::Current()) return app->Service<MoxWithdrawModel>();
  static MoxWithdrawModel detached;
  return detached;
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void MoxWithdrawModel::Initialize() {
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  bool save = false;
  data_ = WithdrawData{};
  // A fresh record is dated now, so the CheckReset at the end does not take it for one from an
  // earlier day.
  data_.recordTime = now;
  if (engine::Preferences::HasKey(kDataKey)) {
    const std::string text = engine::Preferences::GetString(kDataKey);
    const engine::Json json = engine::ParseJson(text);
    // Read into a local, so data_ keeps the fresh record until the stored one has been checked.
    WithdrawData read;
    engine::RecordReader reader(engine::Leniency::Lenient, engine::JsonValueRules::Record());
    if (json.is_object()) reader.Fields(json, read);
    engine::JsonReadIssues issues = reader.problems();
    // A text that is no JSON object offers nothing to mend: it is backed up and the fresh record
    // stays.
    if (!json.is_object()) {
      const std::string backup = KeepDamaged(text, now);
      engine::Log::Errorf("<color=#FF0000>[SDK]--提现数据损坏, 已备份到 {}, 从新记录开始</color>", backup);
      save = true;
    } else {
      CheckRecord(read, Table(), issues);
      if (!issues.empty()) {
        // The record as it was is kept whole before the failing values take their defaults.
        const std::string backup = KeepDamaged(text, now);
        engine::Log::Errorf("<color=#FF0000>[SDK]--提现数据字段无效, 已备份到 {}, 已用默认值: {}</color>", backup,
                            fmt::join(issues, ", "));
        save = true;
      }
      data_ = std::move(read);
    }
  } else {
    save = true;
  }
  // Every configured gear has an entry; entries of gears no longer configured are kept as
  // they are (their cash stays recorded) and skipped by the rules.
  for (const WithdrawGearsStruct& g : Table().config().Withdraws) {
    if (data_.gears.find(Key(g.Id)) == data_.gears.end()) {
      data_.gears[Key(g.Id)] = GearsInfo{};
      save = true;
    }
  }
  initialized_ = true;
  if (save) Save();
  // Set after the Save above, because Save clears the flag; the CheckReset below then writes the
  // record.
  unsaved_ = true;  // the record as read is written back in this model's own form
  // Comes last because it needs the gear entries to be complete. It also resets gears whose time
  // ran out while the program was not running.
  CheckReset();
}

void MoxWithdrawModel::SetSpineTime(int value) {
  data_.spinTime = std::max(0, value);
  Save();
}

// ---------------------------------------------------------------------------------------------
// Completions and conditions
// ---------------------------------------------------------------------------------------------

GearsInfo* MoxWithdrawModel::Gear(int id) {
  // The pointer leads into data_ itself, so a change made through it still needs a Save.
  auto it = data_.gears.find(Key(id));
  return it == data_.gears.end() ? nullptr : &it->second;
}

// Hands out a copy: changing it does not touch the record until it is given back through
// SetGearsData.
std::optional<GearsInfo> MoxWithdrawModel::GetGearsData(int id) const {
  auto it = data_.gears.find(Key(id));
  if (it == data_.gears.end()) return std::nullopt;
  return it->second;
}

// Creates the entry if there is none. Without needSave the change is only marked, and the next
// Save or CheckReset writes it.
void MoxWithdrawModel::SetGearsData(int id, const GearsInfo& info, bool needSave) {
  data_.gears[Key(id)] = info;
  if (needSave)
    Save();
  else
    unsaved_ = true;
}

const WithdrawConditionStruct* MoxWithdrawModel::CurrentCondition(int id) const {
  const WithdrawGearsStruct* gear = Table().GetWithdrawConfig(id);
  auto it = data_.gears.find(Key(id));
  if (!gear || it == data_.gears.end()) return nullptr;
  // conditionsId is a position in the gear's list, not a condition id: with Conditions {7, 9} and
  // conditionsId 1, the row with id 9 is returned.
  const int index = it->second.conditionsId;
  if (index < 0 || index >= static_cast<int>(gear->Conditions.size())) return nullptr;
  return Table().GetConditionConfig(gear->Conditions[static_cast<size_t>(index)]);
}

bool MoxWithdrawModel::ConditionExpired(const WithdrawConditionStruct& c, const GearsInfo& g, int64_t now) const {
  // The deadline itself already counts as expired: with a limit of 2 hours, work stays open until
  // 7,199,999 ms after the start. A limit of 0 or less never expires.
  return c.TimeLimit > 0 && now >= g.startTime + static_cast<int64_t>(c.TimeLimit) * kHourMs;
}

// Counts one completion for every gear whose current condition has this type, so a single action
// can advance several gears. It only counts; moving on to the next condition is left to
// CheckTaskFinsh.
void MoxWithdrawModel::CompletionConditions(WithdrawTaskType type) {
  engine::PreferenceTransaction txn;  // joins the commit of the action that completed something
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  bool changed = false;
  for (const WithdrawGearsStruct& gear : Table().config().Withdraws) {
    GearsInfo* info = Gear(gear.Id);
    if (!info || info->state != GearsState::ConditionTask) continue;
    const WithdrawConditionStruct* c = CurrentCondition(gear.Id);
    if (!c || c->Type != static_cast<int>(type)) continue;
    // Work after the deadline does not count; the gear is reset by the next CheckReset.
    if (info->condition < c->Condition && ConditionExpired(*c, *info, now)) continue;
    // Stops at the largest int, since one more step would overflow.
    if (info->condition < std::numeric_limits<int>::max()) ++info->condition;
    changed = true;
  }
  if (changed) Save();
}

// Handles one gear a call, the first in table order whose current condition is met; further
// finished gears wait for later calls.
void MoxWithdrawModel::CheckTaskFinsh() {
  for (const WithdrawGearsStruct& gear : Table().config().Withdraws) {
    const GearsInfo* info = Gear(gear.Id);
    if (!info || info->state != GearsState::ConditionTask) continue;
    const WithdrawConditionStruct* c = CurrentCondition(gear.Id);
    if (!c || info->condition < c->Condition) continue;
    // With three conditions, positions 0 and 1 go to openConditionTips if it is set, and the
    // record is not advanced here. Position 2 is the last and goes straight on to the queue.
    if (info->conditionsId < static_cast<int>(gear.Conditions.size()) - 1) {
      if (openConditionTips)
        openConditionTips(gear.Id);
      else
        ChangeNextCondition(gear.Id);
    } else {
      ChangeNextCondition(gear.Id);
    }
    return;
  }
}

// Checks only that the gear is in its tasks, not that the current condition is met; CheckTaskFinsh
// makes that test before it comes here.
void MoxWithdrawModel::ChangeNextCondition(int id) {
  const WithdrawGearsStruct* gear = Table().GetWithdrawConfig(id);
  GearsInfo* info = Gear(id);
  if (!gear || !info || info->state != GearsState::ConditionTask) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--提现档位 {} 不在任务中, 无法进入下一条件</color>", id);
    return;
  }
  engine::PreferenceTransaction txn;
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  bool queued = false;
  if (info->conditionsId + 1 < static_cast<int>(gear->Conditions.size())) {
    ++info->conditionsId;
    // The next condition counts from zero and its time limit runs from now, not from the start of
    // the gear.
    info->condition = 0;
    info->startTime = now;
  } else {
    info->state = GearsState::QueueUp;
    // The ranking has to be drawn first, because the waiting time is worked out from it.
    info->ranking = RandomRanking();
    info->minutes = GetRankMinutes(info->ranking);
    info->startTime = now;
    queued = true;
  }
  Save();
  // Called after the gear has been changed and saved, so a listener that reads the model finds it
  // queued. The transaction is still open at that point.
  if (queued && openPeopleTips) openPeopleTips(id);
}

// ---------------------------------------------------------------------------------------------
// Gears
// ---------------------------------------------------------------------------------------------

bool MoxWithdrawModel::WithdrawGears(int id, WithdrawMode mode) {
  // All checks come before the first change, so a refused start leaves both the balance and the
  // gear as they were.
  const WithdrawGearsStruct* gear = Table().GetWithdrawConfig(id);
  GearsInfo* info = Gear(id);
  if (!gear || !info) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--提现档位 {} 未配置, 无法提现</color>", id);
    return false;
  }
  // A started gear already holds its cash; starting it again would take the cash twice.
  if (info->state != GearsState::NotUnlock) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--提现档位 {} 已开始, 不能重复提现</color>", id);
    return false;
  }
  if (!IsChannel(mode)) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--提现档位 {} 的支付方式无效: {}</color>", id, static_cast<int>(mode));
    return false;
  }
  MoxUserModel& user = MoxUserModel::Instance();
  const engine::Money balance = user.cash();
  // Amount is the threshold and Cash is what gets taken. The larger one is required, so with
  // Amount 50 and Cash 60 a balance of 55 is refused and cannot fall below zero.
  const engine::Money needed = std::max(gear->Amount, gear->Cash);
  // Negative cash would raise the balance when subtracted, so such a gear is refused as well.
  if (balance < needed || gear->Cash.IsNegative()) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--余额不足, 提现档位 {} 需要 {}, 当前 {}</color>", id, needed.Text(),
                        balance.Text());
    return false;
  }
  // The cash leaves the balance in the same commit that records it held by the gear.
  engine::PreferenceTransaction txn;
  user.SetCash(balance - gear->Cash);
  // Counted before any ranking is drawn. The first gear ever started therefore sees 1 in
  // RandomRanking, whose test for less than 2 relies on this order.
  ++data_.withdrawTimes;
  info->mode = mode;
  if (!gear->Conditions.empty()) {
    info->state = GearsState::ConditionTask;
    info->conditionsId = 0;
    info->condition = 0;
  } else {
    // A gear without conditions skips the tasks and is queued at once.
    info->state = GearsState::QueueUp;
    info->ranking = RandomRanking();
    info->minutes = GetRankMinutes(info->ranking);
  }
  // One field serves both limits: it starts the first condition's time or, for a gear queued at
  // once, the time in the queue.
  info->startTime = MoxSDKUtils::GetLocalTimeStamp();
  Save();
  engine::Log::Info(fmt::format("<color=#00FF00>[SDK]--提现档位 {} 已开始</color>", id));
  return true;
}

// Returns the band's step, even if the move was cut short at rank 1: from rank 3 a step of 10 ends
// at 1 and still returns 10. A result of 0 means that the gear is not queued or that its band has
// no step.
int MoxWithdrawModel::ElevateRank(int id, bool isElevate) {
  GearsInfo* info = Gear(id);
  if (!info || info->state != GearsState::QueueUp) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--提现档位 {} 不在排队中, 无法加速</color>", id);
    return 0;
  }
  // The band is chosen by the rank before the move.
  const GameBoostStruct* boost = Table().GetGameBoostByRank(info->ranking);
  const int step = boost ? boost->Rank : 0;
  // A smaller ranking is nearer the front, so moving forward subtracts.
  const int64_t sign = isElevate ? -1 : 1;
  info->ranking = MoveRanking(info->ranking, sign * step);
  // Each position is worth 4 minutes, the same rate as 1440 minutes for 360 ranks in
  // GetRankMinutes: a step of 10 forward takes off 40 minutes.
  info->minutes = MoveMinutes(info->minutes, sign * 4 * static_cast<int64_t>(step));
  Save();
  return step;
}

void MoxWithdrawModel::ResetGears(int id) {
  const GearsInfo* info = Gear(id);
  // A locked gear holds no cash, so resetting it a second time gives nothing back.
  if (!info || info->state == GearsState::NotUnlock) return;
  // The refund and the gear's reset land in one commit: a kill between them would refund again.
  engine::PreferenceTransaction txn;
  (void)DoReset(id);
  Save();
}

// Neither opens a transaction nor saves, it only marks the record as changed. The caller must have
// a transaction open and call Save, as ResetGears and CheckReset do.
GearsInfo MoxWithdrawModel::DoReset(int id) {
  GearsInfo* info = Gear(id);
  if (!info) return GearsInfo{};
  // The state tells whether cash is held, so the refund has to come before the entry is
  // overwritten. The sum is the Cash of the table row as it is now.
  if (info->state != GearsState::NotUnlock) {
    if (const WithdrawGearsStruct* gear = Table().GetWithdrawConfig(id)) {
      MoxUserModel& user = MoxUserModel::Instance();
      user.SetCash(user.cash() + gear->Cash);
    }
  }
  *info = GearsInfo{};
  unsaved_ = true;
  return *info;
}

// ---------------------------------------------------------------------------------------------
// Account
// ---------------------------------------------------------------------------------------------

bool MoxWithdrawModel::CanWithdraw() const {
  // The channel is not looked at; the three texts alone decide.
  return !data_.name.empty() && !data_.account.empty() && !data_.email.empty();
}

std::string MoxWithdrawModel::CleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up are kept; as negative chars
  // they would fail the test against 0x20.
  for (unsigned char c : text)
    if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = out.find_last_not_of(' ');
  // Only the ends are trimmed. Spaces inside stay, while a tab is removed without a replacement,
  // so its neighbours join up.
  return out.substr(first, last - first + 1);
}

bool MoxWithdrawModel::IsPlausibleEmail(std::string_view email) {
  const size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = email.substr(at + 1);
  const size_t dot = domain.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= domain.size()) return false;
  if (domain.front() == '.' || domain.find("..") != std::string_view::npos) return false;
  for (char c : email)
    if (c == ' ' || c == ',' || c == ';' || c == '<' || c == '>' || c == '"') return false;
  return true;
}

bool MoxWithdrawModel::SetAccountInfo(std::string_view name, std::string_view email, std::string_view account,
                                      WithdrawMode mode) {
  // The cleaned texts are both what is checked and what is stored, so lengths and emptiness are
  // judged without stray spaces.
  const std::string n = CleanText(name);
  const std::string e = CleanText(email);
  const std::string a = CleanText(account);
  // The first rule that fails names the problem, and no field is changed unless all of them pass.
  const char* problem = nullptr;
  if (n.empty() || e.empty() || a.empty())
    problem = "empty";
  else if (CharacterCount(n) > kMaxNameLength || CharacterCount(e) > kMaxEmailLength ||
           CharacterCount(a) > kMaxAccountLength)
    problem = "too long";
  else if (!IsPlausibleEmail(e))
    problem = "e-mail";
  else if (!IsChannel(mode))
    problem = "channel";
  if (problem) {
    // The values themselves never go to the log.
    engine::Log::Errorf("<color=#FF0000>[SDK]--收款信息无效 ({}), 未保存</color>", problem);
    return false;
  }
  data_.name = n;
  data_.email = e;
  data_.account = a;
  data_.withdrawMode = mode;
  Save();
  // Raised after the fields are set, so listeners read the new account.
  accountChanged.Invoke();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Day and time limits
// ---------------------------------------------------------------------------------------------

void MoxWithdrawModel::CheckReset() {
  // Refunds of expired gears land in one commit with the gears' reset.
  engine::PreferenceTransaction txn;
  // One time serves the whole pass, so the gears are all judged against the same moment.
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  bool newDay = false;
  if (MoxSDKUtils::isAfterDay(data_.recordTime)) {
    // Moved up to now so that the queue moves once a day. Several days away still count as a
    // single move.
    data_.recordTime = now;
    newDay = true;
  }
  for (const WithdrawGearsStruct& gear : Table().config().Withdraws) {
    GearsInfo* info = Gear(gear.Id);
    if (!info) continue;
    if (info->state == GearsState::ConditionTask) {
      // A gear without a current condition row does not expire here.
      const WithdrawConditionStruct* c = CurrentCondition(gear.Id);
      // A condition reached in time is credited: only open work expires.
      if (c && info->condition < c->Condition && ConditionExpired(*c, *info, now)) {
        engine::Log::Info(fmt::format("<color=#00FF00>[SDK]--提现档位 {} 条件超时, 已重置</color>", gear.Id));
        (void)DoReset(gear.Id);
      }
    } else if (newDay && info->state == GearsState::QueueUp) {
      if (const DailyBoostStruct* daily = Table().GetDailyBoostByRank(info->ranking)) {
        // The upper bound is exclusive: Min -20 and Max -10 give -20 to -11, which moves the gear
        // forward, while positive values move it back. If Min is not below Max, Min itself is
        // used.
        const int delta = daily->Min < daily->Max ? engine::Random::Shared().Range(daily->Min, daily->Max) : daily->Min;
        info->ranking = MoveRanking(info->ranking, delta);
      }
      // Looked at only on a new day, so a gear whose limit runs out during the day stays queued
      // until the first check of a later day.
      if (gear.TimeLimit > 0 && now >= info->startTime + static_cast<int64_t>(gear.TimeLimit) * kHourMs) {
        engine::Log::Info(fmt::format("<color=#00FF00>[SDK]--提现档位 {} 排队超时, 已重置</color>", gear.Id));
        (void)DoReset(gear.Id);
      }
    }
  }
  // Called at every visit of the cash-out rules: the record is written only when it changed.
  if (newDay || unsaved_) Save();
}

int MoxWithdrawModel::RandomRanking() const {
  const auto& constant = Table().config().Constant;
  const std::vector<int>& range = data_.withdrawTimes < 2 ? constant.firstRange.Value : constant.otherRange.Value;
  // A range left out of the table is empty, and the gear is then placed at rank 1.
  if (range.size() != 2) return 1;
  const int low = range[0];
  const int high = range[1];
  const int drawn = low < high ? engine::Random::Shared().Range(low, high) : low;
  // The table may give bounds below 1, but rankings start at 1.
  return std::max(1, drawn);
}

// The division comes first and drops the remainder, so the wait grows in whole days: rank 359
// gives 0, rank 360 gives 1440 and rank 800 gives 2880 minutes.
int MoxWithdrawModel::GetRankMinutes(int rank) { return (rank / 360) * 1440; }

void MoxWithdrawModel::Save() {
  // Cleared at once, even if the write is deferred, because the write is then already on its way.
  unsaved_ = false;
  // A deferred write turns data_ into text when it runs, so it also carries changes made after
  // this call. If the deferral is not accepted, the record is written right here.
  if (engine::DeferredRecords::Defer(this, [](void* model) { static_cast<MoxWithdrawModel*>(model)->Write(); })) return;
  Write();
}

void MoxWithdrawModel::Write() const {
  engine::Preferences::SetString(kDataKey, engine::DumpJson(engine::ToJson(data_)));
  // Flushed at once so that the record does not wait in memory for a later flush.
  engine::Preferences::Flush();
}

}  // namespace Mox::SDK
