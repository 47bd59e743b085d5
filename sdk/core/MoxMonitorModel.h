// The base of the SDK models that keep daily state, and the one place that decides when a
// new local calendar day has begun: once at login and then once a second while the
// application runs (an SDK timer). On a new day every registered model hears about it through
// one of two hooks, in registration order. The monitor's own record (time of the last day
// switch) is kept under "mox_sdk_model_monitor". The monitor's state belongs to the running
// application. Depends on SDKTimerManager, MoxSDKUtils (the local-calendar day check),
// engine preferences and log.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Mox::SDK {

class MoxMonitorModel {
 public:
  static constexpr std::string_view kMonitorKey = "mox_sdk_model_monitor";

  // The monitor's persisted record.
  struct MonitorData {
    int64_t bornTime = 0;       // when the monitor first ran on this installation (ms)
    int bornDay = 1;            // stored, not used
    int64_t lastLoginTime = 0;  // time of the last day switch (ms)
  };

  virtual ~MoxMonitorModel();
  MoxMonitorModel(const MoxMonitorModel&) = delete;
  MoxMonitorModel& operator=(const MoxMonitorModel&) = delete;

  // ---- registration ---------------------------------------------------------------------------
  // Adds a model to the ones told about new days, unless it is there already.
  static void Register(MoxMonitorModel* model);
  static const std::vector<MoxMonitorModel*>& models();

  // ---- the monitor ----------------------------------------------------------------------------
  // Loads (or creates) the record, runs the login day check and starts the check every second.
  // Runs once per run; a second call only logs.
  static void Start();
  static bool isStart();
  static const MonitorData& data();
  static int gameDay() { return 1; }

  // ---- steps of the monitor (public for the facade and tests) --------------------------------
  // The day switch on login: a new day since the last switch tells every model OnNewDayFromLogin.
  static void CheckResetFromLogin();
  // Checks once a second, the first time one second from now, for the rest of the run.
  static void StartMonitorCountdown();
  // The day switch while online: records it and tells every model OnNewDayFromDynamic.
  static void OnChangeDay();
  // Writes the record under "mox_sdk_model_monitor" and flushes.
  static void SaveMonitor();

 protected:
  MoxMonitorModel() = default;

  // ---- hooks ----------------------------------------------------------------------------------
  // A new day found at login (the first login of the day).
  virtual void OnNewDayFromLogin() {}
  // A new day found while the application runs (just after local midnight).
  virtual void OnNewDayFromDynamic() {}

 private:
  struct State;
  static State& S();
  State* registeredWith_ = nullptr;
};

}  // namespace Mox::SDK
