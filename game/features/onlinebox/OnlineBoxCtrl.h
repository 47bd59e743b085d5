// The online-box controller: owns the OnlineBoxModel, created once by the controller registry.
// At start it makes the daily reset when the last one was on an earlier local day.
#pragma once

#include "framework/registry/BaseController.h"
#include "framework/registry/Ctrls.h"
#include "game/features/onlinebox/OnlineBoxModel.h"

class OnlineBoxCtrl : public Mox::ModelController<OnlineBoxModel> {
 public:
  OnlineBoxCtrl() = default;
  // The registered controller, or none before the controllers are made.
  static OnlineBoxCtrl* Get() { return Mox::Ctrls::Get<OnlineBoxCtrl>(); }

 protected:
  void OnInit() override {
    if (Mox::TimeUtils::isAfterDay(model().lastTime())) model().Reset();
  }
};
