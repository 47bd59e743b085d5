// Paying a reward of the side features' tables (RewardType 1 coin, 2 cash, 3 ticket) into the
// user's balances at once; coins and cash then fly from `from` to their widget, for show. Used by the lucky cards and
// the lucky slot. Depends on UserCtrl, FlyItem and the currency widgets.
#pragma once

#include "engine/core/Money.h"

#include <cstdint>

namespace engine {
class SceneObject;
}

namespace RewardPayout {
constexpr int kFlyCount = 12;
constexpr int kFlyRange = 130;

// A whole amount of any kind (cash in whole units). False (logged, nothing paid) for an
// unknown type or no user controller.
bool Pay(int rewardType, int64_t amount, engine::SceneObject* from);
// An exact cash amount. False (logged, nothing paid) without a user controller.
bool PayCash(engine::Money amount, engine::SceneObject* from);
}  // namespace RewardPayout
