// ButtonAnimated: tap filter, press animation, sound and delayed click.
#include "framework/widgets/ButtonAnimated.h"

#include "engine/anim/Animator.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "framework/audio/SoundManager.h"

namespace Mox {

// A negative blockedUntil_ counts as not blocked, and a tap at exactly the end time passes.
bool ButtonAnimated::blockInput() const { return blockedUntil_ >= 0 && engine::Time::unscaledTime() < blockedUntil_; }

bool ButtonAnimated::Tap() {
  if (!interactable) {
    // A refused tap is reported only here; one that falls within the block is dropped silently.
    if (IsActiveAndEnabled()) onRefused.Invoke();
    return false;
  }
  if (blockInput()) return false;
  // The block runs from the accepted tap, not from the later click, in unscaled time so that
  // slowing or pausing the game does not stretch it.
  blockedUntil_ = engine::Time::unscaledTime() + kBlockSeconds;
  Press();
  return true;
}

void ButtonAnimated::OnPointerClick(const engine::PointerEventData& e) {
  (void)e;  // every pointer the dispatcher delivers is a primary one (touch or left button)
  Tap();
}

void ButtonAnimated::Press() {
  if (!IsActiveAndEnabled()) return;
  if (!clickSound.empty()) SoundManager::Instance().PlaySound(clickSound);
  if (auto* animator = buttonAnimator.Get(); animator && !triggerName.empty()) animator->SetTrigger(triggerName);
  // The click comes from the routine, so callers return before onClick runs.
  StartRoutine(DelayedClick());
}

engine::Routine ButtonAnimated::DelayedClick() {
  co_await engine::WaitSeconds(kClickDelaySeconds);
  onClick.Invoke();
}

void ButtonAnimated::Start() {
  // Without an Animator here, buttonAnimator keeps its value; Press skips the trigger if that is
  // empty.
  if (auto* animator = GetComponent<engine::Animator>()) buttonAnimator = animator->GetHandleAs<engine::Animator>();
}

void ButtonAnimated::ReadProperties(engine::PropertyReader& props) {
  props.Read("interactable", interactable);
  props.Read("clickSound", clickSound);
  props.Read("triggerName", triggerName);
}

}  // namespace Mox
