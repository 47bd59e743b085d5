// The cash-out screen: cards, channel buttons and the balance.
#include "sdk/cashout/MoxWithdrawView.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "sdk/cashout/MoxCashItem.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/WithdrawViews.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/infra/MoxUnitFormat.h"

namespace Mox::SDK {

namespace {
// The current game's open cash-out view.
struct OpenView {
  engine::Handle<MoxWithdrawView> view;
};
// Unlike Instance(), this goes through engine::Current and yields a reference, so Start can assign
// the handle in place.
engine::Handle<MoxWithdrawView>& Current() { return engine::Current<OpenView>().view; }
}  // namespace

// Gives nullptr both when no view was ever registered and when the registered one is gone, so
// callers test the result.
MoxWithdrawView* MoxWithdrawView::Instance() {
  const OpenView* open = engine::FindCurrent<OpenView>();
  return open ? open->view.Get() : nullptr;
}

void MoxWithdrawView::ReadProperties(engine::PropertyReader& props) {
  props.Read("preItem", preItem_);
  props.Read("itemSpacing", itemSpacing_);
}

void MoxWithdrawView::Awake() {
  container_ = withdraw_ui::Child(this, "Container");
  payLeft_ = withdraw_ui::Part<TogglePay>(this, "Pay/PayLeft");
  payRight_ = withdraw_ui::Part<TogglePay>(this, "Pay/PayRight");
  btnLeft_ = withdraw_ui::Part<engine::Button>(this, "Pay/PayLeft");
  btnRight_ = withdraw_ui::Part<engine::Button>(this, "Pay/PayRight");
  lblBalance_ = withdraw_ui::Part<engine::Label>(this, "Top/Balance/LblBalance");
  withdraw_ui::BindClick(this, "Pay/PayLeft", &MoxWithdrawView::OnClickLeft);
  withdraw_ui::BindClick(this, "Pay/PayRight", &MoxWithdrawView::OnClickRight);
  withdraw_ui::BindClick(this, "Top/BtnClose", &MoxWithdrawView::OnClickClose);
}

void MoxWithdrawView::Start() {
  // Registered before the cards are built and before CheckTaskFinsh, because views opened by the
  // model's rules refresh cards through Instance().
  Current() = GetHandleAs<MoxWithdrawView>();
  engine::SceneObject* container = container_.Get();
  int index = 0;
  for (const WithdrawGearsStruct& gear : MoxWithdrawConfig::Instance().config().Withdraws) {
    engine::SceneObject* go = container ? engine::Templates::Instantiate(preItem_, container) : nullptr;
    MoxCashItem* item = go ? go->GetComponent<MoxCashItem>() : nullptr;
    // A missing container ends here too. The loop stops rather than skips, since each later gear
    // would use the same template, and the half-made object is destroyed so that no blank card
    // stays.
    if (!item) {
      engine::Log::Errorf("MoxWithdrawView: the card template '{}' gives no MoxCashItem", preItem_);
      if (go) go->Destroy();
      break;
    }
    go->SetName("Gear" + std::to_string(gear.Id));
    // Placed by running index, not by gear id, so gaps in the ids leave no holes: with spacing 160
    // the third card sits at y = -320.
    go->Transform().anchoredPosition = {0, -itemSpacing_ * static_cast<float>(index++)};
    go->Transform().scale = {1, 1};
    item->config = gear;
    // The callback holds a handle instead of this, so a card calling it after the view is gone
    // does nothing.
    engine::Handle<MoxWithdrawView> self = GetHandleAs<MoxWithdrawView>();
    item->refreshCallback = [self] {
      if (MoxWithdrawView* v = self.Get()) v->RefreshGears();
    };
    item->RefreshItem();
    // Gear ids must be distinct: a second card with the same id would take over this entry and the
    // first would miss later refreshes.
    items_[gear.Id] = item->GetHandleAs<MoxCashItem>();
  }
  // Both lambdas capture this directly, so the connections are kept in members and must not
  // outlive the view.
  connections_ += MoxWithdrawModel::Instance().accountChanged.Connect([this] { RefreshPayButton(); });
  cashChange_ = MoxUserModel::Instance().cashChange.Connect([this](engine::Money) {
    RefreshBalance();
    RefreshGears();
  });
  RefreshBalance();
  RefreshPayButton();
  RefreshStyle();
  // Comes last because it may open a tips view at once, which expects the cards and Instance() to
  // be ready.
  MoxWithdrawModel::Instance().CheckTaskFinsh();
}

void MoxWithdrawView::OnDestroy() {
  // Clears the entry only if it still points at this view, so a newer view that has already
  // registered itself stays registered.
  if (OpenView* open = engine::FindCurrent<OpenView>(); open && open->view.Get() == this) open->view = {};
}

// Returns nullptr for an unknown id and also for a card that has since been destroyed.
MoxCashItem* MoxWithdrawView::GetItem(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.Get();
}

void MoxWithdrawView::RefreshCard(int id) {
  if (MoxCashItem* item = GetItem(id)) item->RefreshItem();
}

void MoxWithdrawView::RefreshGears() {
  for (auto& [id, handle] : items_)
    if (MoxCashItem* item = handle.Get()) item->RefreshItem();
}

void MoxWithdrawView::RefreshBalance() {
  withdraw_ui::SetText(lblBalance_, MoxUnitFormat::ToCash(MoxUserModel::Instance().cash(), true));
}

void MoxWithdrawView::RefreshPayButton() {
  const WithdrawMode stored = MoxWithdrawModel::Instance().withdrawMode();
  const bool open = stored == WithdrawMode::None;
  if (engine::Button* b = btnLeft_.Get()) b->SetInteractable(open);
  if (engine::Button* b = btnRight_.Get()) b->SetInteractable(open);
  // A stored channel overrides whatever was picked on screen; while none is stored, the player's
  // pick is kept.
  if (!open) curenteMode = stored;
  RefreshStyle();
}

void MoxWithdrawView::RefreshStyle() {
  if (TogglePay* left = payLeft_.Get()) left->SetSelect(curenteMode == WithdrawMode::ModeOne);
  if (TogglePay* right = payRight_.Get()) right->SetSelect(curenteMode == WithdrawMode::ModeTow);
  for (auto& [id, handle] : items_)
    if (MoxCashItem* item = handle.Get()) item->RefreshStyle(curenteMode);
}

void MoxWithdrawView::OnClickChangeToggle(int mode) {
  if (mode != 1 && mode != 2) return;
  // Repeats the lock that RefreshPayButton puts on the buttons, because this method is public and
  // can be called without a click. The pick changes only this view; nothing is stored in the model
  // here.
  if (MoxWithdrawModel::Instance().withdrawMode() != WithdrawMode::None) return;
  const auto m = static_cast<WithdrawMode>(mode);
  if (m == curenteMode) return;
  curenteMode = m;
  RefreshStyle();
}

}  // namespace Mox::SDK
