// The sign-in controller: owns the SigninModel, created once by the controller registry. It
// opens the calendar by itself once per run on the main view's first showing when today is
// not claimed, and claims days: a claim is stored and its rewards credited in one step, and a
// day is paid at most once. Depends on the sign-in model and table, the view manager and
// FeatureRewards.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/common/config/SigninConfig.h"
#include "game/features/signin/SigninModel.h"

class SigninCtrl : public Mox::ModelController<SigninModel> {
 public:
  static constexpr const char* kViewName = "SigninView";

  SigninCtrl() = default;

  // The registered controller, or none before the controllers are made.
  static SigninCtrl* Get();

  // Opens the calendar unless it opened by itself already in this run or today is claimed.
  void checkShowSignin();
  // Claims the day of `day` (its Key - 1): stores it and credits its rewards; false (nothing
  // paid) when that day was claimed already.
  bool ClaimDay(const SigninConfig::SigninItemStruct& day);

  bool isShowed = false;  // the calendar opened by itself in this run

 protected:
  void OnInit() override;
};
