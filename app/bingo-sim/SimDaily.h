// The daily rewards of a simulated player who plays `levelsPerDay` levels a day, every day:
// the sign-in calendar's card of the day (claimed at the day's first level; the calendar has
// as many days as its table has rows), and the daily tasks, each claimed at the level that
// completes it (every level start counts one step; the day's counts start again each day).
// Before each level the player spends `homeSeconds` on the main view, where the fly box's
// balloon comes by every "FlyBoxInterval" seconds of that time; the player taps it and takes
// its cash through the video as often as the bot doubles a settlement. Rewards are read from
// the game's tables as the sign-in, task and fly box views pay them.
#pragma once

#include "engine/core/Random.h"

#include <cstdint>

struct DailyTally {
  int64_t signinCoins = 0, taskCoins = 0;
  double signinCash = 0, taskCash = 0;
  int64_t signinTickets = 0, taskTickets = 0;
  int64_t signins = 0, tasks = 0;  // cards and tasks claimed
  double flyBoxCash = 0;
  int64_t flyBoxes = 0;  // balloons taken
};

class SimDaily {
 public:
  SimDaily(int levelsPerDay, double homeSeconds, double videoRate, engine::Random& bot);

  // One level is starting (a task step); pays what the day's first level or this step earns.
  void OnLevelStart();
  const DailyTally& tally() const { return tally_; }

 private:
  void Pay(int rewardType, int amount, int64_t& coins, double& cash, int64_t& tickets);

  void HomeTime();

  int levelsPerDay_;
  double homeSeconds_;
  double videoRate_;
  engine::Random& bot_;
  double sinceBalloon_ = 0;  // main-view seconds since the last balloon
  int day_ = 0;          // 0-based day of the player's life
  int levelsToday_ = 0;  // levels started today
  DailyTally tally_;
};
