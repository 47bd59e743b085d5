// The Ad controller: owns the AdModel, created once by the controller registry.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/economy/AdModel.h"

class AdCtrl : public Mox::ModelController<AdModel> {
 public:
  AdCtrl() = default;
};
