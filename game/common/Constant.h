// Fixed values of the bingo play: seconds per ball at each speed, tickets per level mode and
// the number of marked cells that fills the random reward bar. Depends on BingoTypes.h.
//
// The ad placement identifiers are not kept here: they belong to the ad account and are a
// build setting read by the SDK facade.
#pragma once

#include "game/common/BingoTypes.h"

#include <array>
#include <cstddef>

struct Constant {
  // Seconds per ball, by SpeedType (Low, Medium, High).
  static constexpr std::array<int, 3> SpeedSecond{6, 3, 2};
  // Marked cells needed to fill the random reward bar.
  static constexpr int RandomRewardStar = 3;
  // Tickets paid to start a level, by LevelMode.
  static constexpr std::array<int, 3> TicketCost{1, 2, 4};

  static constexpr int SpeedSeconds(SpeedType speed) { return SpeedSecond[static_cast<size_t>(ToInt(speed))]; }
  static constexpr int TicketCostOf(LevelMode mode) { return TicketCost[static_cast<size_t>(ToInt(mode))]; }
};
