// The simulator's host for the level: it stands in for the views around a level with their
// timings (the level view's start animation and card bingo sequences, the turntable and its
// prize view, the settlement with its multiplier gauge), pays flights at once, and tallies
// what one level paid. Everything else is the game's own level logic. Depends on LevelCtrl,
// the event bus, the tables and the simulator's timeline.
#pragma once

#include "engine/core/Money.h"
#include "engine/core/Random.h"
#include "framework/events/EventManager.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/config/TruntableConfig.h"

#include "sim/SimOptions.h"
#include "sim/SimQueue.h"

#include <cstdint>

// What one level gave.
struct LevelTally {
  engine::Money cellCash;
  int64_t coins = 0;
  int64_t scratchCards = 0;
  int bingoTaskSteps = 0;
  int turntables = 0;
  bool settled = false;
  engine::Money settleBase;   // the settlement's base cash
  engine::Money settleExtra;  // what doubling added on top of the base
  bool doubled = false;
  // The prize wheel's prizes.
  int64_t wheelCoins = 0;
  engine::Money wheelCash;
  int64_t wheelTickets = 0;
  int wheelVideos = 0;  // prizes doubled by a video
};

class SimHost : public LevelHost {
 public:
  // Stand-in timings (seconds of game time) of the views the level waits on.
  static constexpr double kStartAnimation = 1.5;  // "ready, go" before the first ball
  static constexpr double kLineStep = 1.25;       // between the lines of one card
  static constexpr double kCellStep = 0.15;       // between the cells of one line
  static constexpr double kFinishTween = 0.25;    // a cell's finish mark
  static constexpr double kBingoAnimation = 1.5;  // the card's bingo armature
  static constexpr double kAfterBingo = 1.0;      // the wait before the card reports back
  static constexpr double kTurntableSpin = 5.0;   // the prize wheel
  static constexpr double kPrizeView = 1.5;       // the bot reads the prize and takes it

  SimHost(LevelCtrl& ctrl, SimQueue& queue, const SimOptions& options, engine::Random& botRandom);

  void BeginLevel() { tally_ = {}; }
  const LevelTally& tally() const { return tally_; }

  // ---- LevelHost ----------------------------------------------------------------------------
  void ShowView(std::string_view name) override;
  bool IsPause() const override { return pausingViews_ > 0; }
  void ConnectSdkViews(std::function<void()>, std::function<void()>) override {}
  void DisconnectSdkViews() override {}
  void PlayBoom(ObjectRef, ObjectRef, engine::Vec3, std::function<void()> onDone) override {
    if (onDone) onDone();
  }
  void PlayStar(ObjectRef, ObjectRef, engine::Vec3) override {}
  void FlyReward(CellRewardType, ObjectRef, ObjectRef, int, float, std::function<void()> onArrive) override {
    if (onArrive) onArrive();
  }
  void AddCoins(int amount) override { tally_.coins += amount; }
  void AddCash(engine::Money amount) override { tally_.cellCash += amount; }
  void AddScratchCards(int amount) override { tally_.scratchCards += amount; }
  void RecordBingoTimes(int) override { ++tally_.bingoTaskSteps; }
  bool IsAuditMode() const override { return options_.audit; }

 private:
  double Now() const;
  void OpenPausingView();
  void ClosePausingView();
  void OnBingo(const BingoLines& lines);
  void TakeWheelPrize();
  void Settlement();

  LevelCtrl& ctrl_;
  SimQueue& queue_;
  const SimOptions& options_;
  engine::Random& botRandom_;
  LevelTally tally_;
  int pausingViews_ = 0;
  std::optional<TruntableConfig> wheel_;  // the prize wheel's segments, loaded with the host
  engine::Connection bingoListener_;
};
