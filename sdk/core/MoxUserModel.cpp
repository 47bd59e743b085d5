// The SDK balances: loading with damage kept aside, writes with notification, the day check.
#include "sdk/core/MoxUserModel.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"
#include "engine/prefs/DeferredRecords.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/infra/SDKTimerManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Mox::SDK {

namespace {

UserInfoStruct FreshRecord(int64_t now) { return UserInfoStruct{engine::Money(), 0, 1, now, now}; }

// The largest balance believed: beyond any play.
const engine::Money kMaxCash = engine::Money::Whole(1'000'000'000'000);

// The record of a stored text; a strict reader's problem when the text is not one. The stored
// cash is a decimal number, rounded to the cent here, once; one below zero or beyond any play
// keeps the fresh value and is named in `issues`.
UserInfoStruct ParseRecord(engine::RecordReader& r, const std::string& text, int64_t now,
                           std::vector<std::string>& issues) {
  UserInfoStruct d = FreshRecord(now);
  const engine::Json j = r.Parse(text);
  if (!r.ok() || !r.ExpectObject(j, "UserInfoStruct")) return d;
  if (const engine::Json* v = engine::RecordReader::Find(j, "cash")) {
    double stored = 0;
    if (!r.Value(*v, "cash", stored)) return d;
    const std::optional<engine::Money> cash = engine::Money::FromDecimal(stored);
    if (cash && !cash->IsNegative() && *cash <= kMaxCash)
      d.cash = *cash;
    else
      issues.push_back(fmt::format("cash = {}", stored));
  }
  r.Member(j, "coin", d.coin);
  r.Member(j, "bornDay", d.bornDay);
  r.Member(j, "bornTime", d.bornTime);
  r.Member(j, "lastTime", d.lastTime);
  return d;
}

// The stored values against their ranges: a balance below 0, beyond any play or no number at
// all, a time before 1970. Each that fails takes the fresh record's value and is named.
void CheckRecord(UserInfoStruct& d, int64_t now, std::vector<std::string>& issues) {
  const UserInfoStruct fresh = FreshRecord(now);
  auto balance = [&issues](double& value, double fallback, const char* name) {
    if (value >= 0 && value <= 1e12) return;  // false for a NaN, too
    issues.push_back(fmt::format("{} = {}", name, value));
    value = fallback;
  };
  // (Cash was checked as it was read.)
  balance(d.coin, fresh.coin, "coin");
  auto time = [&issues](int64_t& value, int64_t fallback, const char* name) {
    if (value >= 0) return;
    issues.push_back(fmt::format("{} = {}", name, value));
    value = fallback;
  };
  time(d.bornTime, fresh.bornTime, "bornTime");
  time(d.lastTime, fresh.lastTime, "lastTime");
}

// Keeps a damaged text under a key of its own, never over an earlier backup.
std::string KeepDamaged(const std::string& text, int64_t now) {
  std::string key = fmt::format("{}{}", MoxUserModel::kDamagedKeyPrefix, now);
  // With now = 5000 the suffix is 5000; if that key is taken, 5000_1 is tried, then 5000_2, until
  // one is free.
  for (int n = 1; engine::Preferences::HasKey(key); ++n)
    key = fmt::format("{}{}_{}", MoxUserModel::kDamagedKeyPrefix, now, n);
  engine::Preferences::SetString(key, text);
  return key;
}

}  // namespace

MoxUserModel::MoxUserModel() : data_(FreshRecord(MoxSDKUtils::GetLocalTimeStamp())) { Register(this); }

MoxUserModel::~MoxUserModel() { engine::DeferredRecords::Settle(this); }

MoxUserModel& MoxUserModel::Instance() { return engine::Current<MoxUserModel>(); }

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void MoxUserModel::Initialize() {
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  if (engine::Preferences::HasKey(kDataKey)) {
    const std::string text = engine::Preferences::GetString(kDataKey);
    std::vector<std::string> issues;
    engine::RecordReader reader(engine::Leniency::Strict);
    data_ = ParseRecord(reader, text, now, issues);
    if (reader.ok()) {
      CheckRecord(data_, now, issues);
      if (!issues.empty()) {
        const std::string backup = KeepDamaged(text, now);
        engine::Log::Errorf("<color=#FF0000>[SDK]--用户数据字段无效, 已备份到 {}, 已用初始值: {}</color>", backup,
                            fmt::join(issues, ", "));
        Save();
      }
    } else {
      const std::string backup = KeepDamaged(text, now);
      engine::Log::Errorf("<color=#FF0000>[SDK]--用户数据损坏, 已备份到 {}, 余额从零开始: {}</color>", backup,
                          reader.error());
      data_ = FreshRecord(now);
      Save();
    }
  } else {
    data_ = FreshRecord(now);
    Save();
  }

  if (dayTimer_.Running()) return;
  dayTimer_ = SDKTimerManager::Instance().CallActionDelay(
      [this] {
        if (MoxSDKUtils::isAfterDay(data_.lastTime)) {
          data_.lastTime = MoxSDKUtils::GetLocalTimeStamp();
          Save();
        }
      },
      1, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Balances
// ---------------------------------------------------------------------------------------------

void MoxUserModel::SetCoin(double value) {
  // NaN and infinity have no JSON number form; negative values pass.
  if (!std::isfinite(value)) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--金币数值无效, 已忽略: {}</color>", value);
    return;
  }
  data_.coin = value;
  // Listeners already see the new balance in data_. If one sets it again, the outer Save still
  // writes the latest data_, not this value.
  coinChange.Invoke(value);
  Save();
}

void MoxUserModel::SetCash(engine::Money value) {
  if (value.IsNegative()) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--现金数值无效, 已忽略: {}</color>", value.Text());
    return;
  }
  data_.cash = value;
  cashChange.Invoke(value);
  Save();
}

void MoxUserModel::SetBornDay(int value) {
  data_.bornDay = value;
  Save();
}

// ---------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------

void MoxUserModel::Save() {
  if (engine::DeferredRecords::Defer(this, [](void* model) { static_cast<MoxUserModel*>(model)->Write(); })) return;
  Write();
}

void MoxUserModel::Write() const {
  engine::Json j = engine::Json::object();
  j["cash"] = data_.cash.ToDecimal();
  j["coin"] = data_.coin;
  j["bornDay"] = data_.bornDay;
  j["bornTime"] = data_.bornTime;
  j["lastTime"] = data_.lastTime;
  engine::Preferences::SetString(kDataKey, j.dump());
  engine::Preferences::Flush();
}

}  // namespace Mox::SDK
