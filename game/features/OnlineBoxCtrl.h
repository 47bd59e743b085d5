// The OnlineBox controller: owns the OnlineBoxModel, created once by the controller registry.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/features/OnlineBoxModel.h"

class OnlineBoxCtrl : public Mox::ModelController<OnlineBoxModel> {
 public:
  OnlineBoxCtrl() = default;
};
