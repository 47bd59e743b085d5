// What the view that pays a prize-wheel win offers the wheel: the wheel opens it by name and
// hands it the won segment's record unchanged. Depends on TruntableConfig.
#pragma once

#include "game/features/TruntableConfig.h"

class TurntableRewardReceiver {
 public:
  virtual ~TurntableRewardReceiver() = default;
  // The segment the wheel stopped on.
  virtual void SetParams(const TruntableConfig::TruntableItemStruct& won) = 0;
};
