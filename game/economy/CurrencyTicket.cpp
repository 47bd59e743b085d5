// The ticket widget: count, recovery countdown, spend animation and tap.
#include "game/economy/CurrencyTicket.h"

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "framework/localisation/CompositeFormat.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/ui/UIManager.h"
#include "game/common/EventID.h"
#include "game/economy/UiSpace.h"
#include "game/economy/UserModel.h"
#include "sdk/core/platform/NativePlatform.h"

#include <memory>

// Shows the ticket count and the recovery countdown, and animates a spend. Property paths are read
// first, Awake turns them into label handles, and the later methods resolve those handles on each
// use, so a missing or closed label leads to an early return. The count comes from the user model,
// but the countdown is drawn straight from the seconds its event carries. PlayDeduct stands
// between paying and what follows: its callback runs with or without a label to animate.
void CurrencyTicket::ReadProperties(engine::PropertyReader& props) {
  CurrencyWidgetBase::ReadProperties(props);
  props.Read("lblCount", countPath_);
  props.Read("lblCountdown", countdownPath_);
  props.Read("lblDeduct", deductPath_);
}

void CurrencyTicket::Awake() {
  CurrencyWidgetBase::Awake();
  if (engine::Label* l = FindLabel(countPath_, "lblCount")) lblCount_ = l->GetHandleAs<engine::Label>();
  if (engine::Label* l = FindLabel(countdownPath_, "lblCountdown")) lblCountdown_ = l->GetHandleAs<engine::Label>();
  if (engine::Label* l = FindLabel(deductPath_, "lblDeduct")) lblDeduct_ = l->GetHandleAs<engine::Label>();
}

// The back of the list is the widget enabled last; the list is empty when no ticket widget is
// enabled.
engine::SceneObject* CurrencyTicket::GetTarget() { return pools().empty() ? nullptr : pools().back()->Owner(); }

void CurrencyTicket::ListenToChanges(engine::ScopedConnections& into) {
  into += Mox::EventManager::addEventListener(EventID::EVENT_TICKET_CHANGE, [this](int) { Refresh(); });
  into += Mox::EventManager::addEventListener(EventID::EVENT_TICKET_RECOVER, this, &CurrencyTicket::ShowCountdown);
}

void CurrencyTicket::OnWidgetStart() {
  // Hidden until a recovery event brings a positive number of seconds.
  if (engine::Label* l = lblCountdown_.Get()) l->Owner()->SetActive(false);
}

void CurrencyTicket::Refresh() {
  engine::Label* label = lblCount_.Get();
  UserModel* model = Model();
  if (!label || !model) return;
  label->SetText(std::to_string(model->ticket()));
}

void CurrencyTicket::ShowCountdown(int seconds) {
  engine::Label* label = lblCountdown_.Get();
  if (!label) return;
  // Zero is the end of the countdown, so the label hides instead of showing 0.
  if (seconds <= 0) {
    label->Owner()->SetActive(false);
    return;
  }
  label->Owner()->SetActive(true);
  label->SetText(Mox::LanguageManager::Instance().GetFormatText("10002", {seconds}));
}

// ---------------------------------------------------------------------------------------------
// Spend animation
// ---------------------------------------------------------------------------------------------
void CurrencyTicket::PlayDeduct(int deduct, std::function<void()> callback) {
  // A spend still animating ends first (hidden, its callback called).
  deductTween_.Kill(true);
  // Without the label there is no animation, but the caller still waits for its callback, so it
  // runs at once.
  engine::Label* label = lblDeduct_.Get();
  if (!label) {
    if (callback) callback();
    return;
  }
  engine::SceneObject* object = label->Owner();
  object->SetActive(true);
  label->SetText(Mox::FormatComposite("-{0}", {deduct}));
  // The label keeps its x and restarts at y 30, so an earlier spend that left it at 80 has no
  // effect on this one. The start is set in local space, whereas the tween needs its end converted
  // to an anchored position.
  engine::Vec2 local = UiSpace::LocalPosition(*object);
  local.y = kDeductStartY;
  UiSpace::SetLocalPosition(*object, local);
  const float endY = UiSpace::AnchoredFor(*object, {local.x, kDeductEndY}).y;

  // Held behind a shared pointer so that the kill handler can empty it, even if the handler itself
  // is copied.
  auto pending = std::make_shared<std::function<void()>>(std::move(callback));
  const engine::Handle<engine::SceneObject> ref = object->GetHandle();
  deductTween_ = engine::Tween::MoveY(object, endY, kDeductSeconds)
                     .OnComplete([ref] {
                       // Resolved through the handle, because the label's object may be gone by
                       // now.
                       if (engine::SceneObject* o = ref.Get()) o->SetActive(false);
                     })
                     .OnKill([pending] {
                       // The callback is taken out and the slot cleared before the call, so a
                       // callback that starts another spend cannot run this one again.
                       auto cb = std::move(*pending);
                       *pending = nullptr;
                       if (cb) cb();
                     });
}

void CurrencyTicket::OnClickAddTicket() {
  Mox::UIManager::Instance().Show("ShopView");
  Mox::SDK::NativePlatform::Instance().TraceElementClick("主界面", "主界面_现金");
}
