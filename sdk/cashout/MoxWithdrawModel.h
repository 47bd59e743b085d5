// The cash-out record and its rules: which gears are started, the chain of task conditions
// of each, the waiting queue with its daily movement and the accelerate results, time limits
// that reset a gear and give its cash back, and the account the money goes to. Persisted as
// one JSON record under "mox_sdk_withdraw_data" after every change; the account details live
// only there (the private preference store) and are never written to the log. One model per
// running application, registered with the day monitor. Money is double, time stamps are
// milliseconds on the shared wall clock, days are local calendar days. Depends on
// MoxWithdrawConfig, MoxUserModel (the cash balance), MoxMonitorModel, MoxSDKUtils, engine
// preferences, JSON records and log.
#pragma once

#include "engine/core/Signal.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/core/MoxMonitorModel.h"
#include "sdk/core/SDKEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Mox::SDK {

// The kinds of completion the rest of the game reports.
enum class WithdrawTaskType { BingoGame = 0, SlotGame = 1, WatchVideo = 2, FlyBox = 3, GameTask = 4 };

enum class GearsState { NotUnlock = 0, ConditionTask = 1, QueueUp = 2 };

// The state of one gear.
struct GearsInfo {
  GearsState state = GearsState::NotUnlock;
  int ranking = 0;        // position in the queue (smaller is nearer the front)
  int minutes = 0;        // estimated waiting time
  int conditionsId = 0;   // index of the current condition in the gear's Conditions
  int condition = 0;      // completions counted for the current condition
  int64_t startTime = 0;  // when the current condition or the queue started (ms)
  WithdrawMode mode = WithdrawMode::None;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("state", r.state);
    v("ranking", r.ranking);
    v("minutes", r.minutes);
    v("conditionsId", r.conditionsId);
    v("condition", r.condition);
    v("startTime", r.startTime);
    v("mode", r.mode);
  }
};

// The persisted record.
struct WithdrawData {
  std::string name;  // account holder
  std::string email;
  std::string account;  // payment account
  int withdrawTimes = 0;
  std::map<std::string, GearsInfo> gears;  // by decimal gear id
  int64_t recordTime = 0;                  // last day the daily queue movement ran (ms)
  int spinTime = 0;                        // accelerate games left
  WithdrawMode withdrawMode = WithdrawMode::None;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("name", r.name);
    v("email", r.email);
    v("account", r.account);
    v("withdrawTimes", r.withdrawTimes);
    v("gears", r.gears);
    v("recordTime", r.recordTime);
    v("spinTime", r.spinTime);
    v("withdrawMode", r.withdrawMode);
  }
};

class MoxWithdrawModel : public MoxMonitorModel {
 public:
  static constexpr std::string_view kDataKey = "mox_sdk_withdraw_data";
  // A stored record that cannot be read is kept under this prefix and the time it was found.
  static constexpr std::string_view kDamagedKeyPrefix = "mox_sdk_withdraw_data_damaged_";
  static constexpr int64_t kHourMs = 3'600'000;
  // Bounds of the account form's texts (characters).
  static constexpr int kMaxNameLength = 64;
  static constexpr int kMaxEmailLength = 254;
  static constexpr int kMaxAccountLength = 128;

  // Use Instance(); public for the application's service table.
  MoxWithdrawModel();
  ~MoxWithdrawModel() override;

  static MoxWithdrawModel& Instance();

  // ---- set-up ---------------------------------------------------------------------------------
  // Loads the stored record (or makes and saves a new one), gives every configured gear an
  // entry, then CheckReset().
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  // ---- record ---------------------------------------------------------------------------------
  const WithdrawData& data() const { return data_; }
  int spineTime() const { return data_.spinTime; }
  void SetSpineTime(int value);
  WithdrawMode withdrawMode() const { return data_.withdrawMode; }

  // ---- completions and conditions -----------------------------------------------------------
  // Counts one completion for every started gear whose current condition is of this kind and
  // still open (a completion after the condition's deadline does not count).
  void CompletionConditions(WithdrawTaskType type);
  void CompletionConditions(int type) { CompletionConditions(static_cast<WithdrawTaskType>(type)); }
  // Handles the first gear whose current condition is complete: the next condition is
  // announced (ConditionTips, which moves the gear on when confirmed; without that view the
  // gear moves on at once) or, after the last one, the gear joins the queue.
  void CheckTaskFinsh();
  // Moves the gear to its next condition, or into the queue after its last one (PeopleTips).
  void ChangeNextCondition(int id);
  // The current condition of a gear in ConditionTask; none when it has none configured.
  const WithdrawConditionStruct* CurrentCondition(int id) const;

  // ---- gears ----------------------------------------------------------------------------------
  // Starts a locked gear: takes its cash and sends it to its first condition or the queue.
  // Refused (log line, nothing changed, false) for an unknown or already started gear, a
  // payment channel that is not one, or a balance below the gear's amount or cash.
  bool WithdrawGears(int id, WithdrawMode mode);
  // One accelerate result: the gear moves forward (isElevate) or back by its band's step,
  // four minutes a position; saved. Returns the step (0 when the gear isn't queued).
  int ElevateRank(int id, bool isElevate);
  // Resets a started gear (its cash comes back) and saves.
  void ResetGears(int id);
  // Gives the gear's cash back and clears its state, without saving.
  GearsInfo DoReset(int id);
  std::optional<GearsInfo> GetGearsData(int id) const;
  void SetGearsData(int id, const GearsInfo& info, bool needSave);

  // ---- account --------------------------------------------------------------------------------
  bool CanWithdraw() const;
  // Stores the account (trimmed, control characters removed) and fixes the payment channel.
  // Refused (false, logged without the values) when a text is empty or too long after
  // cleaning, the e-mail is not of the form name@domain.tld, or the channel is not one.
  bool SetAccountInfo(std::string_view name, std::string_view email, std::string_view account, WithdrawMode mode);
  // A text as the form stores it: control characters dropped, spaces trimmed at both ends.
  static std::string CleanText(std::string_view text);
  static bool IsPlausibleEmail(std::string_view email);
  // Told after the account was stored (the withdraw view re-reads the payment channel).
  engine::Signal<> accountChanged;

  // ---- day and time limits --------------------------------------------------------------------
  // Resets gears whose time limits have passed; on the first call of a local day also moves
  // every queued gear by its band's daily step. Saves when anything changed since the last save
  // (its own moves, DoReset, SetGearsData without saving, the record read at start-up).
  void CheckReset();
  int RandomRanking() const;
  static int GetRankMinutes(int rank);

  // ---- views the rules open (installed by the views; skipped when not installed) ------------
  static inline std::function<void(int gearId)> openConditionTips;
  static inline std::function<void(int gearId)> openPeopleTips;

  // Writes the record (held back while a DeferredRecords scope is open).
  void Save();

 private:
  void Write() const;
  static std::string Key(int id) { return std::to_string(id); }
  GearsInfo* Gear(int id);
  bool ConditionExpired(const WithdrawConditionStruct& c, const GearsInfo& g, int64_t now) const;

  WithdrawData data_;
  bool initialized_ = false;
  bool unsaved_ = false;  // data_ differs from the stored record (or may: just read)
};

}  // namespace Mox::SDK
