// The cash widget: label, audit icon and tap.
#include "game/economy/CurrencyCash.h"

#include "engine/templates/ChildLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/EventID.h"
#include "game/economy/UserModel.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

void CurrencyCash::ReadProperties(engine::PropertyReader& props) {
  CurrencyWidgetBase::ReadProperties(props);
  props.Read("icon", iconPath_);
  props.Read("lblCount", countPath_);
  props.Read("auditIcon", auditIcon_);
}

void CurrencyCash::Awake() {
  CurrencyWidgetBase::Awake();
  if (engine::SceneObject* o = iconPath_.empty() ? Owner() : engine::RequireChild(this, iconPath_))
    icon_ = o->GetHandle();
  if (engine::Label* l = FindLabel(countPath_, "lblCount")) lblCount_ = l->GetHandleAs<engine::Label>();
}

engine::SceneObject* CurrencyCash::GetTarget() { return pools.empty() ? nullptr : pools.back()->icon(); }

std::vector<const char*> CurrencyCash::ChangeEvents() const { return {EventID::EVENT_CASH_CHANGE}; }

void CurrencyCash::OnWidgetStart() {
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
