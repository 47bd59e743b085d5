// The SDK's own balances, coins and cash: the master balances of the whole application (the
// game's user model follows them, cash-out takes cash from them and gives it back, scratch
// cards pay into them). Persisted as one JSON record under "mox_sdk_user_data" at every
// write; a stored record that cannot be read is kept under a backup key, never overwritten
// silently. One model per running application, registered with the day monitor. Depends on
// MoxMonitorModel, SDKTimerManager, MoxSDKUtils, engine preferences and log.
#pragma once

#include "engine/core/Money.h"
#include "sdk/core/MoxMonitorModel.h"
#include "sdk/infra/MoxSignal.h"
#include "sdk/infra/SDKTimer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Mox::SDK {

// The persisted record. Cash is stored as a decimal number with at most two places and read
// back rounded to the cent.
struct UserInfoStruct {
  engine::Money cash;
  double coin = 0;
  int bornDay = 1;       // stored, not used
  int64_t bornTime = 0;  // when the record was created (ms)
  int64_t lastTime = 0;  // last day change seen while online (ms)
};

class MoxUserModel : public MoxMonitorModel {
 public:
  static constexpr std::string_view kDataKey = "mox_sdk_user_data";
  // Damaged records are kept under this prefix followed by the time they were found (ms).
  static constexpr std::string_view kDamagedKeyPrefix = "mox_sdk_user_data_damaged_";

  // Use Instance(); public for the application's service table.
  MoxUserModel();
  ~MoxUserModel() override;

  // ---- the one model ------------------------------------------------------------------------
  static MoxUserModel& Instance();

  // ---- set-up (login) -------------------------------------------------------------------------
  // Reads the stored record (or makes and saves a new one) and starts the once-a-second day
  // check of lastTime.
  void Initialize();

  // ---- balances -------------------------------------------------------------------------------
  double coin() const { return data_.coin; }
  engine::Money cash() const { return data_.cash; }
  // Stores the balance, tells the listeners with the new value, then saves. A coin value that
  // is not a finite number, or a negative cash balance, is refused with a log line.
  void SetCoin(double value);
  void SetCash(engine::Money value);
  int bornDay() const { return data_.bornDay; }
  void SetBornDay(int value);
  const UserInfoStruct& data() const { return data_; }

  // Called with the new balance at every write (also when it did not change).
  MoxSignal<double> coinChange;
  MoxSignal<engine::Money> cashChange;

  // ---- persistence ----------------------------------------------------------------------------
  // Writes the record under "mox_sdk_user_data" and flushes (held back while a
  // DeferredRecords scope is open).
  void Save();

 private:
  void Write() const;
  UserInfoStruct data_;
  SDKTimer dayTimer_;  // the once-a-second day check; it ends with the model
};

}  // namespace Mox::SDK
