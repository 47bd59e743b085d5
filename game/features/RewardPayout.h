// Paying a reward of the side features' tables (RewardType 1 coin, 2 cash, 3 ticket) into the
// user's balances at once; coins and cash then fly from `from` to their widget, for show. Used by the lucky cards and
// the lucky slot. Depends on UserCtrl, FlyItem and the currency widgets.
#pragma once

namespace engine {
class SceneObject;
}

namespace RewardPayout {
constexpr int kFlyCount = 12;
constexpr int kFlyRange = 130;

// False (logged, nothing paid) for an unknown type or no user controller.
bool Pay(int rewardType, double amount, engine::SceneObject* from);
}  // namespace RewardPayout
