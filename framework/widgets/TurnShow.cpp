// TurnShow: two objects shown in turn.
#include "framework/widgets/TurnShow.h"

#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"

namespace Mox {

void TurnShow::ReadProperties(engine::PropertyReader& props) {
  props.Read("targetOne", onePath_);
  props.Read("targetTow", towPath_);
  props.Read("interval", interval);
}

void TurnShow::Awake() {
  if (!onePath_.empty())
    if (auto* o = engine::RequireChild(this, onePath_)) targetOne = o->GetHandle();
  if (!towPath_.empty())
    if (auto* o = engine::RequireChild(this, towPath_)) targetTow = o->GetHandle();
  if (auto* o = targetOne.Get()) o->SetActive(true);
  if (auto* o = targetTow.Get()) o->SetActive(false);
}

void TurnShow::Start() {
  started_ = true;
  StartRoutine(Blink());
}

void TurnShow::OnEnable() {
  // Routines stop with the object; a re-enabled blinker picks up again.
  if (started_) StartRoutine(Blink());
}

void TurnShow::Toggle() {
  if (auto* o = targetOne.Get()) o->SetActive(!o->ActiveSelf());
  if (auto* o = targetTow.Get()) o->SetActive(!o->ActiveSelf());
}

engine::Routine TurnShow::Blink() {
  // A zero or negative interval would spin within one frame: treat it as one frame.
  while (true) {
    Toggle();
    if (interval > 0)
      co_await engine::WaitSeconds(interval);
    else
      co_await engine::NextFrame();
  }
}

}  // namespace Mox
