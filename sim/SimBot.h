// The bot in the player's place: picks the ball speed at the start of a level, and after
// each ball taps the drawn numbers on its unfinished cards after a reaction delay, now and
// then overlooking one (it looks again at the next ball). Taps that fall into a pause are made
// again once the level resumes. Depends on LevelCtrl, the event bus and the simulator's
// timeline.
#pragma once

#include "engine/core/Random.h"
#include "framework/events/EventManager.h"
#include "game/bingo/LevelCtrl.h"

#include "sim/SimOptions.h"
#include "sim/SimQueue.h"

#include <utility>
#include <vector>

class SimBot {
 public:
  SimBot(LevelCtrl& ctrl, SimQueue& queue, const SimOptions& options, engine::Random& random);

  // The level has started: press the speed button up to the chosen speed.
  void OnLevelStart();
  // The level resumed after a pause: the taps that met the pause are made now.
  void OnResume();

 private:
  struct Pending {
    int serial;
    int number;
  };
  void OnBall();
  void Look(int serial, int number);
  void Tap(Pending tap);
  void Schedule(double at, Pending tap);

  LevelCtrl& ctrl_;
  SimQueue& queue_;
  const SimOptions& options_;
  engine::Random& random_;
  std::vector<Pending> missed_;     // overlooked numbers, looked at again at the next ball
  std::vector<Pending> postponed_;  // taps that met a pause
  engine::Connection ballListener_;
};
