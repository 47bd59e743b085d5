// The scratch card's shared vocabulary: what a prize pays (coins or cash), its level (first,
// second, third), and the prize of the card on display. Amounts are exact (engine::Money):
// cash to the cent, coins as whole numbers. Depends on engine/core/Money.h.
#pragma once

#include "engine/core/Money.h"

namespace Mox::SDK {

enum class ScratchCardRewardType { Gold = 1, USD = 2 };

enum class RewardLevel { First = 1, Second = 2, Third = 3 };

// The prize of one card, decided before the card is shown.
struct PlayerRewardModel {
  engine::Money maxReward;                                              // the card kind's headline prize
  ScratchCardRewardType scratchCardType = ScratchCardRewardType::Gold;  // the card's theme
  ScratchCardRewardType rewardType = ScratchCardRewardType::Gold;       // what the prize pays
  RewardLevel rewardLevel = RewardLevel::Second;
  engine::Money rewardValue;  // coins (whole), or cash
  int cardId = 0;             // the card kind drawn
};

}  // namespace Mox::SDK
