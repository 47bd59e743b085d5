// The user controller: owns the UserModel and runs ticket recovery. While the count is below
// the system table's MaxRecoveryCount, one ticket comes back every TicketRecoveryInterval
// seconds of game time; "EVENT_TICKET_RECOVER" tells the ticket widgets the seconds left
// (the full interval when a countdown starts, then every second, 0 when it ends). Recovery
// runs only while the game runs: nothing about it is stored, each launch starts afresh.
// Depends on the framework's registry, event bus and scheduler, and the system table.
#pragma once

#include "engine/core/Signal.h"
#include "framework/registry/BaseController.h"
#include "framework/scheduler/TimerHandle.h"
#include "game/economy/UserModel.h"

class UserCtrl : public Mox::ModelController<UserModel> {
 public:
  UserCtrl() = default;

  // The registered controller, or none before the controllers are made.
  static UserCtrl* Get();

  // ---- ticket recovery ----------------------------------------------------------------------
  // Starts a recovery countdown unless one runs or the count has reached the cap.
  void CheckRecoverTicket();
  // Any change of the ticket count may start a countdown (a spend below the cap does).
  void OnEventTicketChange(int ticket);

  // A recovery countdown is running (not persisted).
  bool isRecoverTicket = false;
  // The scheduler id of the running countdown, -1 when none.
  int recoverTimerId() const { return recoverTimer_.Id(); }

 protected:
  // Listens to ticket changes, then checks recovery once.
  void OnInit() override;

 private:
  void OnRecoverTick(int interval, bool isDone, double elapsed);

  Mox::TimerHandle recoverTimer_;  // the running countdown; it ends with the controller
  engine::Connection ticketChange_;
};
