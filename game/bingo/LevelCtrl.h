// The level controller: runs one bingo level. It starts it, draws a ball every few seconds at
// the speed the player chose, marks tapped numbers and pays the rewards lying on them, pauses
// while bingo animations or pausing views are up, and ends the level with the settlement. A
// level settles at most once: after ExitLevel or Settle nothing of that level (a pending bingo,
// a view closing, a late callback) opens a settlement again. Owns the LevelModel; reaches the
// views, flights, balances and tasks through the installed LevelHost, and owns the timing the
// model leaves to it (the ball countdown, the one-second wait before a bingo is shown).
// Depends on the framework's registry, event bus and scheduler.
#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "framework/events/EventManager.h"
#include "framework/registry/BaseController.h"
#include "framework/scheduler/RoutineHandle.h"
#include "framework/scheduler/TimerHandle.h"
#include "game/bingo/LevelHost.h"
#include "game/bingo/LevelModel.h"

class LevelCtrl : public Mox::ModelController<LevelModel> {
 public:
  // Where a level stands.
  enum class LevelState { Idle, Starting, Running, Ended };
  // How the last level ended.
  enum class LevelEnd { None, LastBall, AllCardsFinished, Exited };

  LevelCtrl();
  ~LevelCtrl() override;

  // ---- wiring -------------------------------------------------------------------------------
  // The game's (or the simulator's) host; must outlive the controller's use.
  void SetHost(LevelHost* host) { host_ = host; }
  LevelHost* host() const { return host_; }

  // ---- level flow ---------------------------------------------------------------------------
  // Starts a level (the tickets are already paid). The level view opens at the end of this
  // frame; no ball is drawn until it calls StartRandomBall. False (logged) when it can't start.
  bool PlayGame(LevelMode mode);
  // Draws a ball and starts its countdown (the level view's start animation has finished).
  void StartRandomBall();
  // The speed button: the next ball and those after it use the new speed.
  void CheckNextSpeed();
  // Counted pause of the ball countdown (bingos, pausing views, SDK views).
  void PauseLevel();
  void ResumeLevel();
  // A tap on a cell whose state is Normal: marks it when its ball has been drawn, pays its
  // reward, checks lines and counts the reward bar. Returns the marked cell or nullptr.
  CellData* IsMatchs(LevelHost::ObjectRef root, LevelHost::ObjectRef go, int serial, const CellData& cell);
  // A card view's bingo animation is over; the last one opens the turntable and answers the
  // pause of every bingo since the last turntable (once the turntable has opened, so that no
  // tap slips in between).
  void BingoAnimtionFinsh();
  // The turntable reward view closed: settles when every card is finished.
  void CheckLevelFinsh();
  // Stops the level without settlement (exit dialog) or before the settlement.
  void ExitLevel();
  // Ends the level with the settlement view (once per level).
  void Settle();

  // ---- queries ----------------------------------------------------------------------------
  LevelState state() const { return state_; }
  LevelEnd lastEnd() const { return lastEnd_; }
  bool IsAuditMode() const { return host_ && host_->IsAuditMode(); }

  // The one-second bingo countdowns of this level not yet fired (the simulator waits on them).
  const std::vector<Mox::TimerHandle>& PendingBingoTimers() const;

  // ---- fields -------------------------------------------------------------------------------
  Mox::TimerHandle timerId;              // the current ball countdown
  int pauseTimes = 0;                    // outstanding pause requests
  bool isPause = false;                  // the ball countdown is paused
  SpeedType speedType = SpeedType::Low;  // speed of the current ball
  SpeedType nextSpeed = SpeedType::Low;  // chosen speed, from the next ball on
  int ballTime = 6;                      // seconds of the current ball
  double elapsedTime = 0;                // seconds elapsed of the current ball's countdown
  int bingoAnimationTimes = 0;           // card bingo animations still to finish, over all bingos
  LevelHost::ObjectRef cardEnter;        // fly target of scratch-card rewards (set by the level view)

 private:
  engine::Routine OpenLevel(int serial);
  void OnCountdownCallback(int serial, bool isDone, double elapsed);
  void RandomNextBall();
  // A marked cell's reward, credited when the cell is marked (inside the tap's commit).
  void CreditReward(CellRewardType type);
  // The flight of a credited reward from its cell to its counter.
  void ReceiveReward(LevelHost::ObjectRef root, LevelHost::ObjectRef go, CellRewardType type);
  void OnEventUIOpen();
  void OnEventUIClose();
  bool BallCountdownRunning() const;
  // New lines (the model's bingoFound): the draw pauses while `lines.size()` more card
  // animations run, and the lines go to the view as EVENT_BINGO one second later.
  void OnBingoFound(const BingoLines& lines);
  // Answers the pause of every bingo still held.
  void ReleaseBingoPauses();
  // The turntable did not open in time: the bingos' pauses are answered anyway.
  void OnTurntableLate(int serial);

  LevelHost* host_ = nullptr;
  LevelState state_ = LevelState::Idle;
  LevelEnd lastEnd_ = LevelEnd::None;
  int levelSerial_ = 0;
  Mox::RoutineHandle openRoutine_;
  // While a level's view is up: views opening and closing pause and resume the draw.
  engine::Connection uiOpen_;
  engine::Connection uiClose_;
  engine::ScopedConnections modelConnections_;
  bool levelViewOpening_ = false;   // the next view opening is the level view's own
  int bingoPauses_ = 0;             // pauses taken by bingos and not yet answered
  bool awaitingTurntable_ = false;  // the bingos' pauses pass to the turntable when it opens
  Mox::TimerHandle turntableTimer_;
  mutable std::vector<Mox::TimerHandle> pendingBingo_;
  mutable int pendingLevel_ = 0;  // the model's level serial the pending list belongs to
};
