// The payment-channel button's style and selection look.
#include "sdk/cashout/TogglePay.h"

#include "engine/templates/PropertyReader.h"
#include "engine/ui/Outline.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/cashout/WithdrawViews.h"
#include "sdk/infra/LanguagesTool.h"

namespace Mox::SDK {

// Styling and selection leave the button untouched while its mode is None, and the template
// property "mode" gives a channel only for the values 1 and 2. Awake finds the parts before Start
// applies the first style, because RefreshStyle and SetSelect work through those handles and skip
// a part whose handle is empty. The style sets the sprite and the name while the selection sets
// tint, outline and text colour, so either can be repeated without undoing the other.
void TogglePay::ReadProperties(engine::PropertyReader& props) {
  int m = 0;
  if (props.Read("mode", m)) mode = (m == 1 || m == 2) ? static_cast<WithdrawMode>(m) : WithdrawMode::None;
}

void TogglePay::Awake() {
  icon_ = withdraw_ui::Part<engine::Image>(this, "Icon");
  title_ = withdraw_ui::Part<engine::Label>(this, "Title");
  // The toggle only shows the choice (the button beside it takes the taps): on this object or
  // on its child "Check".
  engine::Toggle* t = GetComponent<engine::Toggle>();
  if (!t) t = engine::RequireComponent<engine::Toggle>(this, "Check");
  if (t) toggle_ = t->GetHandleAs<engine::Toggle>();
}

void TogglePay::Start() { RefreshStyle(); }

void TogglePay::RefreshStyle() {
  if (mode == WithdrawMode::None) return;
  const CashStyle* style =
      WithdrawConfig::Instance().GetCashStyle(LanguagesTool::Instance().languageType(), static_cast<int>(mode));
  if (!style) return;
  if (engine::Image* icon = icon_.Get()) {
    icon->sprite = style->iconPay;
    icon->SetNativeSize();
  }
  withdraw_ui::SetText(title_, style->payName);
}

void TogglePay::SetSelect(bool isSelect) {
  if (mode == WithdrawMode::None) return;
  selected_ = isSelect;
  // Changes the toggle without raising its change event, so marking the choice from code does not
  // run its listeners.
  if (engine::Toggle* t = toggle_.Get()) t->SetIsOnWithoutNotify(isSelect);
  const float alpha = isSelect ? 1.0f : 0.5f;
  if (engine::Image* icon = icon_.Get()) icon->color = engine::Color{1, 1, 1, alpha};
  if (engine::Label* title = title_.Get()) {
    for (engine::Outline* o : title->Owner()->GetComponents<engine::Outline>()) o->SetEnabled(isSelect);
    engine::Color c;
    engine::Color::FromHex(isSelect ? "#FFFFFF" : "#A0B1BE", c);
    c.a = alpha;
    title->color = c;
  }
}

}  // namespace Mox::SDK
