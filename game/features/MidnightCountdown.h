// A label that counts down to the next local midnight ("hh:mm:ss"), redrawn once a second on
// the scheduler; at midnight it starts over for the next day. The midnight is the calendar's
// (a day of 23 or 25 hours counts its real length). The sign-in and task views
// carry it on their countdown labels. Depends on the scheduler, TimeUtils and the engine's
// label.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "framework/scheduler/TimerHandle.h"

#include <cstdint>

namespace engine {
class Label;
}

class MidnightCountdown : public engine::Component {
 public:
  // endTime = the next local midnight; shows the time left at once.
  void StartCountdown();
  // Shows the time left; starts over once midnight has passed.
  void Refresh();

  int64_t endTime = 0;  // the next local midnight (ms)

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Label> label_;
  Mox::TimerHandle timerId_;
};
