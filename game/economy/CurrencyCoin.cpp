// The coin widget: label and tap.
#include "game/economy/CurrencyCoin.h"

#include "engine/templates/ChildLookup.h"
#include "engine/ui/Label.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/EventID.h"
#include "game/economy/UserModel.h"
#include "sdk/infra/MoxUnitFormat.h"

void CurrencyCoin::ReadProperties(engine::PropertyReader& props) {
  CurrencyWidgetBase::ReadProperties(props);
  props.Read("icon", iconPath_);
  props.Read("lblCount", countPath_);
}

void CurrencyCoin::Awake() {
  CurrencyWidgetBase::Awake();
  if (engine::SceneObject* o = iconPath_.empty() ? Owner() : engine::RequireChild(this, iconPath_))
    icon_ = o->GetHandle();
  if (engine::Label* l = FindLabel(countPath_, "lblCount")) lblCount_ = l->GetHandleAs<engine::Label>();
}

engine::SceneObject* CurrencyCoin::GetTarget() { return pools.empty() ? nullptr : pools.back()->icon(); }

std::vector<const char*> CurrencyCoin::ChangeEvents() const { return {EventID::EVENT_COIN_CHANGE}; }

void CurrencyCoin::Refresh() {
  engine::Label* label = lblCount_.Get();
  UserModel* model = Model();
  if (!label || !model) return;
  label->SetText(Mox::SDK::MoxUnitFormat::ToCoin(model->coin(), ""));
}

void CurrencyCoin::OnClickCurrency() { Mox::UIManager::Instance().Show("ShopView"); }
