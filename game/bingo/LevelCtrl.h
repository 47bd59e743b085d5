// The Level controller: owns the LevelModel, created once by the controller registry.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/bingo/LevelModel.h"

class LevelCtrl : public Mox::ModelController<LevelModel> {
 public:
  LevelCtrl() = default;
};
