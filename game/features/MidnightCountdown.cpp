// The countdown to midnight.
#include "game/features/MidnightCountdown.h"

#include "engine/time/WallClock.h"
#include "engine/ui/Label.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/utilities/TimeUtils.h"

// Start caches a handle to the owner's label, sets the first target through StartCountdown, then
// hands the scheduler a callback that runs Refresh. Refresh writes the time left or, once the
// target is reached, calls StartCountdown, which picks a new target and calls Refresh again. The
// callback holds a handle, so it does nothing once the component is gone.
void MidnightCountdown::Start() {
  if (auto* l = Owner()->GetComponent<engine::Label>()) label_ = l->GetHandleAs<engine::Label>();
  StartCountdown();
  engine::Handle<MidnightCountdown> self = GetHandleAs<MidnightCountdown>();
  timerId_ = Mox::ScheduleManager::AddTimer(
      [self](bool, double) {
        if (MidnightCountdown* c = self.Get()) c->Refresh();
      },
      1.0);
}

void MidnightCountdown::OnDestroy() { timerId_.Reset(); }

void MidnightCountdown::StartCountdown() {
  // The real next midnight: a day of 23 or 25 hours ends when the calendar says so.
  endTime = engine::WallClock::NextLocalMidnightMs(Mox::TimeUtils::GetLocalTimeStamp());
  Refresh();
}

void MidnightCountdown::Refresh() {
  const int64_t now = Mox::TimeUtils::GetLocalTimeStamp();
  if (now >= endTime) {
    StartCountdown();
    return;
  }
  // Integer division drops the part second: 1999 ms left shows as 1, and the last 999 ms show as
  // 0.
  if (auto* l = label_.Get()) l->SetText(Mox::TimeUtils::FormatSecond(static_cast<int>((endTime - now) / 1000), true));
}
