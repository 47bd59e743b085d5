// FlyBoxRewardView: the amount, the video and the reward.
#include "game/features/flybox/FlyBoxRewardView.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/templates/ChildLookup.h"
#include "engine/ui/Label.h"
#include "framework/widgets/ButtonBinding.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/UserCtrl.h"
#include "game/features/FeatureRewards.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

// Offers one randomly drawn cash reward and pays it after a video. OnStart looks up the range and
// draws the amount, OnClickReceive asks for the video, and its answer leads to ReceiveReward,
// which pays and then calls Close. Three flags steer this: hasReward_ blocks paying without a
// table record, received_ blocks a second payment, and closed_ blocks a second close. SetParams
// has to run before Close for the callback to be called.
void FlyBoxRewardView::SetParams(std::function<void()> closeCallback) { callback = std::move(closeCallback); }

void FlyBoxRewardView::OnAwake() {
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Panel/LblReward"))
    lblReward_ = l->GetHandleAs<engine::Label>();
  Mox::BindClick(this, "Panel/BtnReceive", &FlyBoxRewardView::OnClickReceive);
  Mox::BindClick(this, "Panel/BtnClose", &FlyBoxRewardView::OnClickClose);
}

void FlyBoxRewardView::OnStart() {
  ctrl = UserCtrl::Get();
  const FlyBoxConfig::FlyBoxReward* record = ctrl && ConfigManager::Instance().IsInitialized()
                                                 ? ConfigManager::Instance().flybox().GetReward(ctrl->model().flybox())
                                                 : nullptr;
  hasReward_ = record != nullptr;
  if (!record) {
    engine::Log::Error("FlyBoxRewardView: no fly box reward for this count; nothing is offered");
    if (auto* l = lblReward_.Get()) l->SetText("");
    return;
  }
  // Drawn once and kept, so the amount on the label is the same one ReceiveReward credits.
  reward = engine::DrawMoney(engine::Random::Shared(), record->MinReward, record->MaxReward);
  if (auto* l = lblReward_.Get()) l->SetText(Mox::SDK::MoxUnitFormat::ToAuditCash(reward, true, "+", ""));
}

void FlyBoxRewardView::OnClickReceive() {
  if (!hasReward_ || received_ || closed_) return;
  // A tap while the last tap's video is on its way asks nothing.
  engine::Handle<FlyBoxRewardView> self = GetHandleAs<FlyBoxRewardView>();
  (void)videoAsk_.Ask(kVideoScene, [self] {
    if (FlyBoxRewardView* v = self.Get()) v->ReceiveReward();
  });
}

void FlyBoxRewardView::OnClickClose() { Close(); }

void FlyBoxRewardView::ReceiveReward() {
  if (!hasReward_ || received_) return;
  // Set before any crediting, so a repeated call stops at the check above.
  received_ = true;
  if (UserCtrl* user = UserCtrl::Get()) {
    // Lives until the end of this block, so it covers both writes and ends before the flight and
    // the close.
    engine::PreferenceTransaction txn;  // the box's count and its cash together
    user->model().SetFlybox(user->model().flybox() + 1);
    (void)FeatureRewards::CreditCash(reward);
  }
  FeatureRewards::ShowFlight(static_cast<int>(RewardType::Cash), Owner(), kFlyCount, kFlyRange);
  Close();
}

void FlyBoxRewardView::Close() {
  if (closed_) return;
  closed_ = true;
  CloseView();
  // Moved into a local first, so the call does not run from the member; an empty callback is
  // skipped.
  if (auto done = std::move(callback)) done();
}
