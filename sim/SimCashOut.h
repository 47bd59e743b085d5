// The cash-out screen as a simulated player over days uses it, on the SDK's own withdraw model
// and table: at each visit of the main view the player starts the first gear of the table not
// yet started once the cash balance pays for it (one gear at a time, in the table's order),
// every completion the player makes counts toward the started gears' current conditions, a
// finished condition moves its gear on (into the queue after the last), and time limits that
// pass reset a gear and give its cash back, as the model's rules say. The wall clock the model
// reads is the simulated one. Depends on MoxWithdrawConfig, MoxWithdrawModel and MoxUserModel.
#pragma once

#include "sdk/cashout/MoxWithdrawModel.h"

#include <cstdint>

class SimCashOut {
 public:
  // Loads the table when needed and starts this player's record (an empty store).
  SimCashOut();
  bool Ready() const { return ready_; }

  // `count` completions of one kind.
  void Count(Mox::SDK::WithdrawTaskType type, int64_t count);
  // The player is on the main view holding `cash`: time limits and the day's queue movement,
  // then the next gear when the balance allows (the gear holds its cash from then on, see
  // progress()).
  void Visit(engine::Money cash);

  struct Progress {
    int started = 0;         // gears started (and not reset)
    int conditionsMet = 0;   // their conditions completed
    int queued = 0;          // gears through their conditions
    engine::Money cashHeld;  // cash the started gears hold
  };
  Progress progress() const;

 private:
  bool ready_ = false;
};
