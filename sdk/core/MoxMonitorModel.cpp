// The day monitor: registration, its record, and the day switches at login and while online.
#include "sdk/core/MoxMonitorModel.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RecordReader.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/infra/SDKTimerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace Mox::SDK {

// The monitor's state, one per game (so that a new game starts with no models and a stopped
// monitor).
struct MoxMonitorModel::State {
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Models that outlive the state forget it, so that their own end touches nothing.
  ~State() {
    for (MoxMonitorModel* m : models) m->registeredWith_ = nullptr;
  }
  std::vector<MoxMonitorModel*> models;
  bool isStart = false;
  MonitorData data;
  SDKTimer timer;  // the once-a-second day check
};

MoxMonitorModel::State& MoxMonitorModel::S() { return engine::Current<State>(); }

MoxMonitorModel::~MoxMonitorModel() {
  // Goes through the remembered state rather than S(), which might by now return another one. It
  // is null for a model that never registered or whose state has ended.
  if (registeredWith_) std::erase(registeredWith_->models, this);
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------

void MoxMonitorModel::Register(MoxMonitorModel* model) {
  if (!model) return;
  State& s = S();
  if (std::find(s.models.begin(), s.models.end(), model) != s.models.end()) return;
  s.models.push_back(model);
  model->registeredWith_ = &s;
}

const std::vector<MoxMonitorModel*>& MoxMonitorModel::models() { return S().models; }
bool MoxMonitorModel::isStart() { return S().isStart; }
const MoxMonitorModel::MonitorData& MoxMonitorModel::data() { return S().data; }

// ---------------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------------

namespace {

// Keeps a stored text that is not taken as it is under a key of its own; returns the key.
std::string KeepDamaged(const std::string& text, int64_t now) {
  const std::string base = fmt::format("{}_damaged_{}", MoxMonitorModel::kMonitorKey, now);
  std::string key = base;
  for (int n = 1; engine::Preferences::HasKey(key); ++n) key = fmt::format("{}_{}", base, n);
  engine::Preferences::SetString(key, text);
  return key;
}

// The stored record, or none (logged, the text kept aside) when it is absent or cannot be
// read. A time before 1970 or a day before the first starts from now, the text kept aside too.
std::optional<MoxMonitorModel::MonitorData> LoadRecord(int64_t now) {
  if (!engine::Preferences::HasKey(MoxMonitorModel::kMonitorKey)) return std::nullopt;
  const std::string text = engine::Preferences::GetString(MoxMonitorModel::kMonitorKey);
  engine::RecordReader r(engine::Leniency::Strict);
  const engine::Json j = r.Parse(text);
  const MoxMonitorModel::MonitorData fresh{now, 1, now};
  MoxMonitorModel::MonitorData d = fresh;
  if (r.ok() && r.ExpectObject(j, "MonitorData")) {
    r.Member(j, "bornTime", d.bornTime);
    r.Member(j, "bornDay", d.bornDay);
    r.Member(j, "lastLoginTime", d.lastLoginTime);
  }
  if (!r.ok()) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--监控记录无法读取, 已备份到 {}, 重新创建: {}</color>",
                        KeepDamaged(text, now), r.error());
    return std::nullopt;
  }
  std::string bad;
  auto check = [&bad](auto& value, bool ok, auto fallback, const char* name) {
    if (ok) return;
    bad += std::string(" ") + name;
    value = fallback;
  };
  check(d.bornTime, d.bornTime >= 0, fresh.bornTime, "bornTime");
  check(d.bornDay, d.bornDay >= 1, fresh.bornDay, "bornDay");
  check(d.lastLoginTime, d.lastLoginTime >= 0, fresh.lastLoginTime, "lastLoginTime");
  if (!bad.empty())
    engine::Log::Errorf("<color=#FF0000>[SDK]--监控记录字段无效, 已备份到 {}, 已用初始值:{}</color>",
                        KeepDamaged(text, now), bad);
  return d;
}

}  // namespace

void MoxMonitorModel::SaveMonitor() {
  const MonitorData& d = S().data;
  engine::Json j = engine::Json::object();
  j["bornTime"] = d.bornTime;
  j["bornDay"] = d.bornDay;
  j["lastLoginTime"] = d.lastLoginTime;
  engine::Preferences::SetString(kMonitorKey, j.dump());
  engine::Preferences::Flush();
}

// ---------------------------------------------------------------------------------------------
// The monitor
// ---------------------------------------------------------------------------------------------

void MoxMonitorModel::Start() {
  State& s = S();
  if (s.isStart) {
    engine::Log::Warning("<color=#FF0000>[SDK]--重复开启监控!</color>");
    return;
  }
  engine::Log::Info("<color=#00FF00>[SDK]--监控开启成功</color>");
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  if (auto stored = LoadRecord(now)) {
    s.data = *stored;
  } else {
    s.data = MonitorData{now, 1, now};
    // Only a new record is written here, which fixes bornTime from the first run on. A loaded one
    // is written again at the next day switch.
    SaveMonitor();
  }
  // The login check has to come before the countdown. It reports a day that changed while the
  // application was closed and moves lastLoginTime to now, so that the timer doesn't announce the
  // same day again through the other hook.
  CheckResetFromLogin();
  StartMonitorCountdown();
  // Set last, so a model told about a new day by the login check above still sees isStart() as
  // false.
  s.isStart = true;
}

void MoxMonitorModel::CheckResetFromLogin() {
  State& s = S();
  const int64_t now = MoxSDKUtils::GetLocalTimeStamp();
  // A record made in this very millisecond is of today.
  if (now == s.data.lastLoginTime || !MoxSDKUtils::isAfterDay(s.data.lastLoginTime)) {
    engine::Log::Info("<color=#00FF00>[SDK]--切天条件未满足</color>");
    return;
  }
  engine::Log::Info("<color=#00FF00>[SDK]--触发登录切天</color>");
  // The time is moved and saved before any hook runs, so a check made from within a hook finds the
  // day already switched.
  s.data.lastLoginTime = now;
  SaveMonitor();
  // A hook may register or destroy models, which would upset a walk over the live list. The walk
  // uses a copy, and each model is looked up in the live list before its call, so one destroyed
  // meanwhile is skipped. One registered meanwhile has to wait for the next switch.
  const std::vector<MoxMonitorModel*> models = s.models;
  for (MoxMonitorModel* m : models)
    if (std::find(s.models.begin(), s.models.end(), m) != s.models.end()) m->OnNewDayFromLogin();
}

void MoxMonitorModel::StartMonitorCountdown() {
  State& s = S();
  if (s.timer.Running()) return;
  s.timer = SDKTimerManager::Instance().CallActionDelay(
      [] {
        if (MoxSDKUtils::isAfterDay(S().data.lastLoginTime)) {
          engine::Log::Info("<color=#00FF00>[SDK]--触发在线切天</color>");
          OnChangeDay();
        }
      },
      1, 0, 0);
}

// Doesn't test the day itself: the timer does that, and a direct call forces a switch. However
// many days have passed, each model is told once, because lastLoginTime jumps straight to now and
// the next tick finds nothing to do.
void MoxMonitorModel::OnChangeDay() {
  State& s = S();
  s.data.lastLoginTime = MoxSDKUtils::GetLocalTimeStamp();
  SaveMonitor();
  // The same copy and lookup as in CheckResetFromLogin, for the same reason.
  const std::vector<MoxMonitorModel*> models = s.models;
  for (MoxMonitorModel* m : models)
    if (std::find(s.models.begin(), s.models.end(), m) != s.models.end()) m->OnNewDayFromDynamic();
}

}  // namespace Mox::SDK
