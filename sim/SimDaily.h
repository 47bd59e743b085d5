// The daily rewards of a simulated player who plays `levelsPerDay` levels a day, every day:
// the sign-in calendar's card of the day (claimed at the day's first level; the calendar has
// as many days as its table has rows), and the daily tasks, each claimed at the level that
// completes it (every level start counts one step; the day's counts start again each day).
// Before each level the player spends `homeSeconds` on the main view, where the fly box's
// balloon comes by every "FlyBoxInterval" seconds of that time; the player taps it and takes
// its cash through the video as often as the bot doubles a settlement. The online box's stage
// counts down through the main view and the levels alike; once it is over, the next visit of
// the main view opens the lucky cards, and the player turns one through a video (as often as
// the bot doubles) and wins what it shows; closing them starts the next stage, and a new day
// starts again from the first. Rewards are read from the game's tables and the online box's
// own model as the sign-in, task, fly box and lucky-card views pay them. At each visit the
// player also spins the SDK slot once when it may (SimSlot), unless the player is organic (audit
// mode), for whom the SDK opens no slot. A player over days is told when a day begins
// (levelsPerDay 0) and claims the calendar's card at the day's first visit.
#pragma once

#include "engine/core/Money.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <memory>

class OnlineBoxModel;
class SimSlot;

struct ModeStats;

class SimDaily {
 public:
  // levelsPerDay 0: the days are told by NewDay().
  // `organic`: the audit-mode player, who is shown no SDK slot.
  SimDaily(int levelsPerDay, double homeSeconds, double videoRate, bool organic, engine::Random& bot);
  ~SimDaily();

  // A new day begins (the first call begins the first day): the day's counts start again.
  void NewDay();
  // The calendar's card of today, once a day; the calendar ends after its rows.
  void SignIn(ModeStats& stats);

  // One level is starting (a task step), after the player's time on the main view; adds what
  // that time, the day's first level or this step pays to `stats`.
  void OnLevelStart(ModeStats& stats);
  // The level took this long (the online box counts down meanwhile).
  void OnLevelEnd(double seconds);

 private:
  static void Pay(int rewardType, int amount, int64_t& coins, engine::Money& cash, int64_t& tickets);

  void HomeTime(ModeStats& stats);
  void LuckyCards(ModeStats& stats);

  int levelsPerDay_;
  double homeSeconds_;
  double videoRate_;
  engine::Random& bot_;
  double sinceBalloon_ = 0;  // main-view seconds since the last balloon
  double stageTime_ = 0;     // seconds into the online box's stage
  std::unique_ptr<OnlineBoxModel> onlineBox_;
  std::unique_ptr<SimSlot> slot_;
  double sinceVisit_ = 0;  // seconds since the last visit of the main view
  int day_ = 0;            // 0-based day of the player's life
  int levelsToday_ = 0;    // levels started today
  bool dayBegun_ = false;  // the first day has begun (told days)
  bool signedToday_ = false;
  int flyBoxesTaken_ = 0;  // the balloons this player took, which choose the next one's cash
};
