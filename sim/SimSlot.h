// The SDK slot machine as the simulated player uses it: one spin at each visit of the main view
// while no cooldown runs, the video it asks for now and then watched as often as the bot
// doubles a settlement (no video, no spin). The draw, the guarantee, the rewards with their
// sevens, the spin count, the cooldown and the video gating are the slot model's own; the
// cooldown counts down through the main view and the levels. Depends on the SDK slot's table
// ("MoxSDK/Configs/SlotConfig"); without it nothing is spun.
#pragma once

#include "engine/core/Random.h"

#include <cstdint>

struct ModeStats;

class SimSlot {
 public:
  SimSlot(double videoRate, engine::Random& bot);

  // The player is on the main view, `elapsed` seconds after the last visit: spin if it may,
  // adding the spin and its rewards to `stats`.
  void Visit(double elapsed, ModeStats& stats);
  bool Ready() const { return ready_; }

 private:
  double videoRate_;
  engine::Random& bot_;
  bool ready_ = false;
};
