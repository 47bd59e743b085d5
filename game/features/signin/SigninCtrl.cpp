// The sign-in controller: the automatic opening and the claims.
#include "game/features/signin/SigninCtrl.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/features/FeatureRewards.h"

// Opens the calendar while today is unclaimed, and pays claims. ClaimDay records the day in the
// model first and credits rewards only if the model accepts it, so a repeated claim pays nothing.
SigninCtrl* SigninCtrl::Get() { return Mox::Ctrls::Get<SigninCtrl>(); }

void SigninCtrl::OnInit() { engine::Log::Infof("----- 应该签到天数: {}", model().getSigninDay()); }

void SigninCtrl::checkShowSignin() {
  if (isShowed) return;
  if (model().isSignin(model().getSigninDay())) return;
  Mox::UIManager::Instance().ShowByItself(kViewName);
  isShowed = true;
}

bool SigninCtrl::ClaimDay(const SigninConfig::SigninItemStruct& day) {
  engine::PreferenceTransaction txn;  // the signed day and its rewards land together
  // Table keys start at 1 and model days at 0, so Key 3 claims day 2. A refusal leaves before
  // either Credit call.
  if (!model().Signin(day.Key - 1)) return false;
  if (day.HasReward1()) (void)FeatureRewards::Credit(day.RewardType1, day.Reward1);
  if (day.HasReward2()) (void)FeatureRewards::Credit(day.RewardType2, day.Reward2);
  return true;
}
