// The coin widget: label and tap.
#include "game/economy/CurrencyCoin.h"

#include "engine/ui/Label.h"
#include "framework/ui/UIManager.h"
#include "game/common/EventID.h"
#include "game/economy/UserModel.h"
#include "sdk/infra/MoxUnitFormat.h"

// Keeps a label in step with the model's coin balance and sends a tap to the shop. The base
// subscribes and then draws once; the event merely triggers Refresh, which reads the model itself.
void CurrencyCoin::ListenToChanges(engine::ScopedConnections& into) {
  into += Mox::EventManager::addEventListener(EventID::EVENT_COIN_CHANGE, [this](double) { Refresh(); });
}

void CurrencyCoin::Refresh() {
  engine::Label* label = lblCount_.Get();
  UserModel* model = Model();
  if (!label || !model) return;
  label->SetText(Mox::SDK::MoxUnitFormat::ToCoin(model->coin(), ""));
}

void CurrencyCoin::OnClickCurrency() { Mox::UIManager::Instance().Show("ShopView"); }
