// Paying the side features' rewards (sign-in days, tasks, the fly box): the amount is credited
// to the balances at the moment the claim is stored, and the reward flight that follows only
// shows it, so a claim is never lost to a flight cut short (the game killed, the view closed)
// and never paid twice. Depends on UserCtrl, FlyItem and the currency widgets.
#pragma once

#include "engine/core/Money.h"
#include "game/economy/EconomyTypes.h"

#include <cstdint>

namespace engine {
class SceneObject;
}

namespace FeatureRewards {

// Adds a whole `amount` of a RewardType (1 coin, 2 cash, 3 ticket) to the user's balances now;
// false (logged) when nothing was added: an unknown type, an amount of 0 or less, no user model.
bool Credit(int rewardType, int64_t amount);
// Adds an exact cash amount now; false (logged) for an amount of 0 or less or no user model.
bool CreditCash(engine::Money amount);
// Flies `count` icons of an already credited coin or cash reward from `from` to its widget;
// tickets and other kinds have no flight. Nothing happens without the flight service.
void ShowFlight(int rewardType, engine::SceneObject* from, int count = 12, int range = 130);

}  // namespace FeatureRewards
