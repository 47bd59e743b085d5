// The Signin controller: owns the SigninModel, created once by the controller registry.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/features/SigninModel.h"

class SigninCtrl : public Mox::ModelController<SigninModel> {
 public:
  SigninCtrl() = default;
};
