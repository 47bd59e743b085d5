// Registration of the cash-out view components, the model's view hooks, and view helpers.
#include "sdk/cashout/WithdrawViews.h"

#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"
#include "sdk/cashout/MoxAccelerateRankings.h"
#include "sdk/cashout/MoxCashItem.h"
#include "sdk/cashout/MoxInformationView.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/MoxWithdrawView.h"
#include "sdk/cashout/TogglePay.h"
#include "sdk/cashout/WithdrawAutomation.h"
#include "sdk/cashout/WithdrawTipsViews.h"
#include "sdk/infra/SDKLanguageComponent.h"
#include "sdk/infra/SDKUIManager.h"

namespace Mox::SDK {

// Connects the cash-out views to the engine and the model: component types go into the registry
// under their class names, and two model hooks open the tips views. A hook asks SDKUIManager to
// show a view, and the callback then passes the gear id to that view's component through SetParam.
// The withdraw_ui helpers take handles and resolve them at each call, so a view can use them after
// a label or object has gone. Text set by id goes through the label's language component if it has
// one, otherwise it is looked up once.
void RegisterWithdrawViews() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<MoxWithdrawView>("MoxWithdrawView");
  registry.Register<MoxCashItem>("MoxCashItem");
  registry.Register<TogglePay>("TogglePay");
  registry.Register<MoxInformationView>("MoxInformationView");
  registry.Register<MoxConditionTipsView>("MoxConditionTipsView");
  registry.Register<MoxPeopleTipsView>("MoxPeopleTipsView");
  registry.Register<MoxAccelerateRankings>("MoxAccelerateRankings");

  RegisterWithdrawAutomation();

  MoxWithdrawModel::Instance().openConditionTips = [](int gearId) {
    SDKUIManager::Instance().Show(MoxSdkUIType::ConditionTips, nullptr, [gearId](engine::SceneObject* view) {
      // A null view or one without the tips component skips SetParam, so the gear id is then
      // dropped silently.
      if (auto* tips = view ? view->GetComponent<MoxConditionTipsView>() : nullptr) tips->SetParam(gearId);
    });
  };
  MoxWithdrawModel::Instance().openPeopleTips = [](int gearId) {
    SDKUIManager::Instance().Show(MoxSdkUIType::PeopleTips, nullptr, [gearId](engine::SceneObject* view) {
      if (auto* tips = view ? view->GetComponent<MoxPeopleTipsView>() : nullptr) tips->SetParam(gearId);
    });
  };
}

namespace withdraw_ui {

void SetText(const engine::Handle<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void SetLocalized(const engine::Handle<engine::Label>& label, const std::string& textId,
                  std::vector<FormatValue> args) {
  // An expired or empty handle ends the call before the owner is touched.
  engine::Label* l = label.Get();
  if (!l) return;
  if (auto* lang = l->Owner()->GetComponent<SDKLanguageComponent>()) {
    // The arguments are moved into the component here, so the return below must stay: the fallback
    // path would read an emptied list.
    lang->ChangeNormalId(textId, std::move(args));
    return;
  }
  // This path fixes the text in the language current at the call. With no arguments the text is
  // shown as it is, without passing through FormatComposite.
  const std::string text = LanguagesTool::Instance().GetText(textId);
  l->SetText(args.empty() ? text : FormatComposite(text, args));
}

}  // namespace withdraw_ui

}  // namespace Mox::SDK
