// The user controller: ticket recovery on the game's scheduler.
#include "game/economy/UserCtrl.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "framework/events/EventManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/scheduler/ScheduleManager.h"
#include "game/common/EventID.h"
#include "game/common/config/ConfigManager.h"

#include <cmath>

UserCtrl* UserCtrl::Get() { return Mox::Ctrls::Get<UserCtrl>(); }

void UserCtrl::OnInit() {
  ticketChange_ =
      Mox::EventManager::addEventListener(EventID::EVENT_TICKET_CHANGE, this, &UserCtrl::OnEventTicketChange);
  CheckRecoverTicket();
}

void UserCtrl::OnEventTicketChange(int) { CheckRecoverTicket(); }

// ---------------------------------------------------------------------------------------------
// Ticket recovery
// ---------------------------------------------------------------------------------------------
void UserCtrl::CheckRecoverTicket() {
  if (isRecoverTicket) return;
  if (!ConfigManager::HasInstance() || !ConfigManager::Instance().IsInitialized()) {
    engine::Log::Error("UserCtrl: the system table is not loaded; no ticket recovery");
    return;
  }
  const SystemConfig& system = ConfigManager::Instance().systemConfig();
  if (model().ticket() >= system.MaxRecoveryCount.Value) return;

  const int time = system.TicketRecoveryInterval.Value;
  isRecoverTicket = true;
  Mox::EventManager::sendEvent(EventID::EVENT_TICKET_RECOVER, time);
  recoverTimer_ = Mox::ScheduleManager::AddCountdown(
      [this, time](bool isDone, double elapsed) { OnRecoverTick(time, isDone, elapsed); }, time, 1);
  if (!recoverTimer_) {
    // Without a scheduler the countdown would never end and recovery would stay blocked.
    engine::Log::Error("UserCtrl: no scheduler; ticket recovery cannot run");
    isRecoverTicket = false;
  }
}

void UserCtrl::OnRecoverTick(int interval, bool isDone, double elapsed) {
  const int remaining = isDone ? 0 : interval - static_cast<int>(std::trunc(elapsed));
  Mox::EventManager::sendEvent(EventID::EVENT_TICKET_RECOVER, remaining);
  if (!isDone) return;
  recoverTimer_.Reset();  // it has ended
  isRecoverTicket = false;
  // The ticket change event checks again, so the next countdown starts while below the cap.
  engine::PreferenceTransaction txn;
  model().SetTicket(model().ticket() + 1);
}
