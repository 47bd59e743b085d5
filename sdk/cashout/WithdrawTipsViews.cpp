// The condition and queue announcements.
#include "sdk/cashout/WithdrawTipsViews.h"

#include "engine/core/Log.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/MoxWithdrawView.h"
#include "sdk/cashout/WithdrawViews.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/SDKResources.h"

namespace Mox::SDK {

using withdraw_ui::Part;

// Each view is filled by SetParam, which needs Awake to have run first because it writes through
// the handles found there. The condition view keeps a copy of the announced condition, so that the
// confirm click reports against the page that was exposed, and then moves the model on. The people
// view only reads the model. Both close themselves before refreshing the gear's card, and skip
// that refresh when no withdraw view exists.
void MoxConditionTipsView::Awake() {
  lblTips_ = Part<engine::Label>(this, "Panel/LblTips");
  lblProgress_ = Part<engine::Label>(this, "Panel/Bar/LblProgress");
  lblTitle_ = Part<engine::Label>(this, "Panel/Title/LblTitle");
  icon_ = Part<engine::Image>(this, "Panel/Icon");
  withdraw_ui::BindClick(this, "Panel/BtnConfirm", &MoxConditionTipsView::OnClickConfirm);
}

void MoxConditionTipsView::SetParam(int id) {
  gearId = id;
  // Cleared first, so that a gear that cannot be announced leaves no earlier condition for the
  // confirm click to report.
  cofnig.reset();
  const WithdrawGearsStruct* gear = MoxWithdrawConfig::Instance().GetWithdrawConfig(id);
  const std::optional<GearsInfo> info = MoxWithdrawModel::Instance().GetGearsData(id);
  if (!gear || !info) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--提现档位 {} 未配置, 无法显示条件提示</color>", id);
    return;
  }
  // conditionsId is an index into Conditions, whose entries are condition ids. With three entries,
  // index 0 announces Conditions[1], while index 2 gives next = 3 and ends in the error below. The
  // test for a negative index is needed because -1 would wrap round to next = 0 and pass the size
  // test.
  const size_t next = static_cast<size_t>(info->conditionsId) + 1;
  const WithdrawConditionStruct* c = (info->conditionsId >= 0 && next < gear->Conditions.size())
                                         ? MoxWithdrawConfig::Instance().GetConditionConfig(gear->Conditions[next])
                                         : nullptr;
  if (!c) {
    engine::Log::Errorf("<color=#FF0000>[SDK]--提现档位 {} 没有下一个条件</color>", id);
    return;
  }
  cofnig = *c;
  if (engine::Image* icon = icon_.Get()) {
    const SDKResources* res = SDKResources::Instance();
    if (const SDKIconConfig* ic = res ? res->GetIcon(c->Icon) : nullptr) {
      icon->sprite = ic->icon;
      icon->SetNativeSize();
      icon->Owner()->Transform().scale = {1, 1};
    }
  }
  withdraw_ui::SetText(lblProgress_, "0/" + std::to_string(c->Condition));
  NativePlatform::Instance().TracePageExposure(c->ReportPage, c->ReportPage);
  std::vector<FormatValue> args{static_cast<int64_t>(c->Condition)};
  // The time limit is passed only when positive, so the text receives either one value or two.
  if (c->TimeLimit > 0) args.emplace_back(static_cast<int64_t>(c->TimeLimit));
  withdraw_ui::SetLocalized(lblTips_, std::to_string(c->UnlockContent), std::move(args));
  withdraw_ui::SetLocalized(lblTitle_, std::to_string(c->UnlockTitle));
}

void MoxConditionTipsView::OnClickConfirm() {
  // Further clicks do nothing, so one announcement asks the model to move the gear on at most
  // once.
  if (confirmed_) return;
  confirmed_ = true;
  if (cofnig) NativePlatform::Instance().TraceElementClick(cofnig->ReportPage, cofnig->ReportClose);
  Close();
  // The model moves on before the card is refreshed, so the refresh comes after the gear's change
  // of condition.
  MoxWithdrawModel::Instance().ChangeNextCondition(gearId);
  if (MoxWithdrawView* view = MoxWithdrawView::Instance()) view->RefreshCard(gearId);
}

void MoxPeopleTipsView::Awake() {
  lblPeople_ = Part<engine::Label>(this, "Panel/LblPeople");
  withdraw_ui::BindClick(this, "Panel/BtnOk", &MoxPeopleTipsView::OnClickOk);
}

void MoxPeopleTipsView::SetParam(int id) {
  gearId = id;
  const std::optional<GearsInfo> info = MoxWithdrawModel::Instance().GetGearsData(id);
  withdraw_ui::SetText(lblPeople_, std::to_string(info ? info->ranking : 0));
  NativePlatform::Instance().TracePageExposure(kPage, kPage);
}

void MoxPeopleTipsView::OnClickOk() {
  NativePlatform::Instance().TraceElementClick(kPage, kOkElement);
  Close();
  if (MoxWithdrawView* view = MoxWithdrawView::Instance()) view->RefreshCard(gearId);
}

}  // namespace Mox::SDK
