// The ticket widget: shows the ticket count and the recovery countdown, plays the spend
// animation when a level is paid, is the landing point of ticket flights and opens the shop
// on tap. Template properties: "lblCount", "lblCountdown", "lblDeduct" (child paths of the
// labels), optional "button". The countdown label shows the localised text "10002" with the
// seconds left, and hides when no countdown runs. Depends on CurrencyWidget, the language
// table, the native bridge (analytics), the view manager and the engine's tweens.
#pragma once

#include "engine/tween/Tween.h"
#include "game/economy/CurrencyWidget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

class CurrencyTicket : public CurrencyWidget<CurrencyTicket> {
 public:
  static constexpr float kDeductStartY = 30;
  static constexpr float kDeductEndY = 80;
  static constexpr float kDeductSeconds = 0.5f;

  // The most recently enabled ticket widget's object, or none.
  static engine::SceneObject* GetTarget();

  // The spend animation: "-N" rises from y 30 to y 80 in 0.5 s, then hides and `callback`
  // runs. The callback runs exactly once, also when the animation is cut short (a new spend,
  // the widget closing), so the level that was paid for still starts.
  void PlayDeduct(int deduct, std::function<void()> callback);
  // Opens the shop and reports the tap.
  void OnClickAddTicket();
  void Refresh() override;

  engine::Label* lblCount() const { return lblCount_.Get(); }
  engine::Label* lblCountdown() const { return lblCountdown_.Get(); }
  engine::Label* lblDeduct() const { return lblDeduct_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void ListenToChanges(engine::ScopedConnections& into) override;
  void OnClick() override { OnClickAddTicket(); }
  void OnWidgetStart() override;
  void Awake() override;

 private:
  // Shows or hides the countdown for `seconds` left.
  void ShowCountdown(int seconds);

  std::string countPath_, countdownPath_, deductPath_;
  engine::Handle<engine::Label> lblCount_, lblCountdown_, lblDeduct_;
  engine::Tween deductTween_;
};
