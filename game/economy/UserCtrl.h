// The User controller: owns the UserModel, created once by the controller registry.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/economy/UserModel.h"

class UserCtrl : public Mox::ModelController<UserModel> {
 public:
  UserCtrl() = default;
};
