// ButtonAnimated: a tappable control that plays a press animation and a click sound, then
// fires its click 0.1 s after the tap. Taps within 0.5 s of an accepted tap are dropped. The
// block is kept as a deadline on the unscaled clock, so a button hidden or paused in the
// middle of it is tappable again once the deadline has passed. Template type name
// "ButtonAnimated"; properties "interactable", "clickSound", "triggerName".
// Depends on SoundManager and the engine's animator, input and routines.
#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {
class Animator;
}

namespace Mox {

class ButtonAnimated : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr const char* kDefaultSound = "Audio/Sound/click";
  static constexpr const char* kDefaultTrigger = "Pressed";
  static constexpr double kBlockSeconds = 0.5;
  static constexpr double kClickDelaySeconds = 0.1;

  // ---- settings -----------------------------------------------------------------------------
  bool interactable = true;
  std::string clickSound = kDefaultSound;  // empty: no sound
  std::string triggerName = kDefaultTrigger;

  // What the click does (fired 0.1 s after an accepted tap).
  engine::UiEvent<> onClick;
  // A tap on the button while it is not interactable (at once, without sound or animation),
  // so that its owner can say why nothing happens.
  engine::UiEvent<> onRefused;

  // ---- input --------------------------------------------------------------------------------
  // Taps are being dropped (within 0.5 s of the last accepted one).
  bool blockInput() const;
  // Handles a tap as the pointer would: false when it was dropped.
  bool Tap();

  engine::PointerEvents HandledPointerEvents() const override { return engine::PointerEvents::Click; }
  void OnPointerClick(const engine::PointerEventData& e) override;
  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Start() override;

 private:
  void Press();
  engine::Routine DelayedClick();

  engine::Handle<engine::Animator> buttonAnimator;
  double blockedUntil_ = -1;  // unscaled time at which the block ends; below 0: none
};

}  // namespace Mox
