// The two announcements of the cash-out rules. MoxConditionTipsView (SDK view ConditionTips)
// shows a gear's next condition when the current one is complete; its confirm button moves
// the gear on. MoxPeopleTipsView (SDK view PeopleTips) congratulates when a gear joins the
// queue and shows its ranking. Both report their page and button to analytics and refresh the
// gear's card. Depends on MoxWithdrawModel, MoxWithdrawConfig, MoxWithdrawView, SDKResources,
// LanguagesTool and NativePlatform.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/infra/SDKUIView.h"

#include <optional>

namespace Mox::SDK {

class MoxConditionTipsView : public SDKUIView {
 public:
  void SetParam(int gearId);
  void OnClickConfirm();

  std::optional<WithdrawConditionStruct> cofnig;  // the announced condition
  int gearId = 0;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Label> lblTips_, lblProgress_, lblTitle_;
  engine::Handle<engine::Image> icon_;
  bool confirmed_ = false;
};

class MoxPeopleTipsView : public SDKUIView {
 public:
  static constexpr const char* kPage = "Congratulations弹窗";
  static constexpr const char* kOkElement = "Congratulations_OK按钮";

  void SetParam(int gearId);
  void OnClickOk();

  int gearId = 0;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Label> lblPeople_;
};

}  // namespace Mox::SDK
