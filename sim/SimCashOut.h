// The cash-out screen as a simulated player over days uses it, on the SDK's own withdraw model
// and table: at each visit of the main view the player starts the first gear of the table not
// yet started once the cash balance pays for it (one gear at a time, in the table's order),
// every completion the player makes counts toward the started gears' current conditions, a
// finished condition moves its gear on (into the queue after the last), and time limits that
// pass reset a gear and give its cash back, as the model's rules say. The wall clock the model
// reads is the simulated one. Depends on MoxWithdrawConfig, MoxWithdrawModel and MoxUserModel.
#pragma once

#include "engine/core/Random.h"
#include "sdk/cashout/MoxWithdrawModel.h"

#include <cstdint>
#include <vector>

class SimCashOut {
 public:
  // Loads the table when needed and starts this player's record (an empty store).
  SimCashOut();
  bool Ready() const { return ready_; }

  // `count` completions of one kind.
  void Count(Mox::SDK::WithdrawTaskType type, int64_t count);
  // The player is on the main view holding `cash` on 0-based day `day`: time limits and the
  // day's queue movement, then the next gear when the balance allows (the gear holds its cash
  // from then on, see progress()).
  void Visit(engine::Money cash, int day = 0);

  struct Progress {
    int started = 0;         // gears started (and not reset)
    int conditionsMet = 0;   // their conditions completed
    int queued = 0;          // gears through their conditions
    engine::Money cashHeld;  // cash the started gears hold
  };
  Progress progress() const;

  // How the player lived one gear of the table (in table order): the day it first started,
  // whether its time ran out and reset it, and where it stands in the queue at the end.
  struct GearLife {
    int startedDay = -1;  // 0-based; -1: never started
    int resets = 0;
    int accelerations = 0;  // accelerate games played on it
    int64_t moved = 0;      // queue positions they moved it (negative: forward)
  };
  const std::vector<GearLife>& lives() const { return lives_; }
  // The player plays the accelerate game `games` times on each queued gear (one spin each, a
  // rewarded video for three more when none are left, watched as often as `videoRate`); a
  // stop on the green light (half the time) moves the gear forward by its band's step, on the
  // red one back. Returns the videos watched.
  int Accelerate(int games, double videoRate, engine::Random& bot);
  // Adds this player's gears to `stats.gears` (once, at the end of the player's days).
  void Tally(struct ModeStats& stats) const;

 private:
  bool ready_ = false;
  std::vector<GearLife> lives_;
  std::vector<bool> wasStarted_;
};
