// The account form: filling, checking and storing.
#include "sdk/cashout/MoxInformationView.h"

#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/WithdrawViews.h"

namespace Mox::SDK {

using withdraw_ui::Part;

// Collects the three account texts and passes them to the model, which decides whether they are
// accepted. Awake wires the inputs and buttons, then the opener calls SetParam with the channel
// and the action to run after storing. OnClickClaim stores, closes and runs that action once. A
// refusal only shows the hint, which disappears as soon as a text changes.
void MoxInformationView::Awake() {
  editorName_ = Part<engine::TextInput>(this, "Panel/EditorName");
  editorEmail_ = Part<engine::TextInput>(this, "Panel/EditorEmail");
  editorAccount_ = Part<engine::TextInput>(this, "Panel/EditorAccount");
  btnClaim_ = Part<engine::Button>(this, "Panel/BtnClaim");
  btnClaimImage_ = Part<engine::Image>(this, "Panel/BtnClaim");
  titleAccount_ = Part<engine::Label>(this, "Panel/TitleAccount");
  accountPlaceholder_ = Part<engine::Label>(this, "Panel/EditorAccount/Placeholder");
  lblInvalid_ = withdraw_ui::Child(this, "Panel/LblInvalid");
  withdraw_ui::SetActive(lblInvalid_, false);
  withdraw_ui::BindClick(this, "Panel/BtnClaim", &MoxInformationView::OnClickClaim);
  withdraw_ui::BindClick(this, "Panel/BtnClose", &MoxInformationView::OnClickClose);
  // The listeners hold a handle instead of the raw pointer, so an input event that arrives after
  // the view is gone does nothing.
  engine::Handle<MoxInformationView> self = GetHandleAs<MoxInformationView>();
  for (const auto& input : {editorName_, editorEmail_, editorAccount_}) {
    if (engine::TextInput* t = input.Get()) {
      // The button is judged again when an edit ends, not at each keystroke.
      Listen(t->onEndEdit, [self](const std::string&) {
        if (MoxInformationView* v = self.Get()) v->RefreshClaim();
      });
      Listen(t->onValueChanged, [self](const std::string&) {
        if (MoxInformationView* v = self.Get()) withdraw_ui::SetActive(v->lblInvalid_, false);
      });
    }
  }
  RefreshClaim();
}

void MoxInformationView::SetParam(WithdrawMode m, std::function<void()> onStored) {
  mode = m;
  callback = std::move(onStored);
  // Any mode but ModeOne gets the second pair of texts; whether the mode is a real channel is
  // checked by SetAccountInfo.
  withdraw_ui::SetLocalized(titleAccount_, mode == WithdrawMode::ModeOne ? "10008" : "10009");
  withdraw_ui::SetLocalized(accountPlaceholder_, mode == WithdrawMode::ModeOne ? "10012" : "10013");
}

void MoxInformationView::RefreshClaim() {
  auto filled = [](const engine::Handle<engine::TextInput>& h) {
    const engine::TextInput* t = h.Get();
    // Judged on the cleaned text, as the model does, so a field holding only spaces counts as
    // empty.
    return t && !MoxWithdrawModel::CleanText(t->GetText()).empty();
  };
  const bool ready = filled(editorName_) && filled(editorEmail_) && filled(editorAccount_);
  if (engine::Button* b = btnClaim_.Get()) b->SetInteractable(ready);
  if (engine::Image* img = btnClaimImage_.Get())
    img->sprite = ready ? "Atlas/CommonUI#btn_green" : "Atlas/CommonUI#btn_grey";
}

void MoxInformationView::OnClickClaim() {
  if (claimed_) return;
  const engine::TextInput* name = editorName_.Get();
  const engine::TextInput* email = editorEmail_.Get();
  const engine::TextInput* account = editorAccount_.Get();
  if (!name || !email || !account) return;
  // This looks at the raw texts: a field of spaces passes here and is then refused by the model,
  // which brings up the hint.
  if (name->GetText().empty() || email->GetText().empty() || account->GetText().empty()) return;
  if (!MoxWithdrawModel::Instance().SetAccountInfo(name->GetText(), email->GetText(), account->GetText(), mode)) {
    withdraw_ui::SetActive(lblInvalid_, true);
    return;
  }
  claimed_ = true;
  // The action is moved out before Close, so it no longer depends on the view's lifetime and
  // cannot be run a second time.
  auto then = std::move(callback);
  callback = nullptr;
  Close();
  if (then) then();
}

}  // namespace Mox::SDK
