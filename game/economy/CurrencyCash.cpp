// The cash widget: label, audit icon and tap.
#include "game/economy/CurrencyCash.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/ui/UIManager.h"
#include "game/common/EventID.h"
#include "game/economy/UserModel.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

// Draws the cash balance in the SDK's format and decides where a tap leads; audit mode changes
// both the icon and that destination. The base's start runs OnWidgetStart, then ListenToChanges,
// then Refresh, so the icon is swapped before the first draw. After that, a cash event or an SDK
// language change leads back to Refresh.
void CurrencyCash::ReadProperties(engine::PropertyReader& props) {
  CurrencyIconWidget::ReadProperties(props);
  props.Read("auditIcon", auditIcon_);
}

void CurrencyCash::ListenToChanges(engine::ScopedConnections& into) {
  into += Mox::EventManager::addEventListener(EventID::EVENT_CASH_CHANGE, [this](engine::Money) { Refresh(); });
}

void CurrencyCash::OnWidgetStart() {
  // The sprite is chosen once at start, while OnClickCurrency asks for audit mode again on each
  // tap.
  if (auditIcon_.empty() || !Mox::SDK::MoxSDKHelper::Instance().isAuditMode()) return;
  if (engine::SceneObject* o = icon_.Get())
    if (auto* image = o->GetComponent<engine::Image>()) image->sprite = auditIcon_;
}

void CurrencyCash::Refresh() {
  engine::Label* label = lblCount_.Get();
  UserModel* model = Model();
  if (!label || !model) return;
  label->SetText(Mox::SDK::MoxUnitFormat::ToAuditCash(model->cash(), true, "", ""));
}

void CurrencyCash::OnClickCurrency() {
  if (Mox::SDK::MoxSDKHelper::Instance().isAuditMode())
    Mox::UIManager::Instance().Show("ShopView");
  else
    Mox::SDK::MoxSDKHelper::Instance().ShowWithdraw();
}
