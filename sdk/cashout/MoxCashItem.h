// One gear card of the withdraw view. It shows the gear's amount and cash and, by the gear's
// state: the balance against the amount with the cash-out button (locked), the current
// condition with its progress, icon, tip and countdown (conditions), or the queue ranking
// with the accelerate button (queued). Cash-out opens the account form first when no account
// is stored. Depends on MoxWithdrawModel, MoxWithdrawConfig, WithdrawConfig, SDKResources,
// SDKUIManager, MoxUnitFormat, LanguagesTool and MoxUserModel.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/core/SDKEnums.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Mox::SDK {

class MoxCashItem : public engine::Component {
 public:
  WithdrawGearsStruct config;
  std::function<void()> refreshCallback;
  WithdrawMode mode = WithdrawMode::ModeOne;
  int64_t endTime = 0;  // end of the current condition's time limit (ms)

  void RefreshItem();
  void RefreshStyle(WithdrawMode mode);
  void OnClickCashOut();
  void OnClickAccelerate();
  // The countdown of a time-limited condition is running.
  bool CountingDown() const { return countingDown_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowCountdown();

  engine::Handle<engine::Label> lblGears_, lblBalance_, lblProgress_, lblCondition_, lblCountdown_, lblConditionTips_,
      lblPeople_;
  engine::Handle<engine::SceneObject> pnlNotUnlock_, pnlCondition_, pnlCountdown_, pnlAccelerate_;
  engine::Handle<engine::Button> btnCashOut_;
  engine::Handle<engine::Image> barCondition_, iconCondition_, cardBg_, payIcon_, btnCashOutImage_;
  bool countingDown_ = false;
  int64_t shownSeconds_ = -1;
};

}  // namespace Mox::SDK
