// Paying the side features' rewards: credit now, then the flight.
#include "game/features/FeatureRewards.h"

#include "engine/core/Log.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/CurrencyCoin.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"

#include <climits>

#include <algorithm>
#include <cmath>

namespace FeatureRewards {

// Adds rewards to the user's balances and, as a separate step, animates them. Credit sends cash to
// CreditCash and adds coins or tickets itself, and each goes through the UserModel setters, so
// saving and change events follow from there. ShowFlight never touches a balance, so callers
// credit first and may skip the flight.
bool CreditCash(engine::Money amount) {
  UserCtrl* user = UserCtrl::Get();
  if (!user || amount <= engine::Money()) {
    engine::Log::Errorf("FeatureRewards: cash reward of {} not paid (no user or no amount)", amount.Text());
    return false;
  }
  user->model().SetCash(user->model().cash() + amount);
  return true;
}

bool Credit(int rewardType, int64_t amount) {
  // Cash leaves before the checks below because CreditCash makes and logs the same ones on the
  // Money value.
  if (static_cast<RewardType>(rewardType) == RewardType::Cash) return CreditCash(engine::Money::Whole(amount));
  UserCtrl* user = UserCtrl::Get();
  if (!user || amount <= 0) {
    engine::Log::Errorf("FeatureRewards: reward of type {} and amount {} not paid (no user or no amount)", rewardType,
                        amount);
    return false;
  }
  UserModel& m = user->model();
  switch (static_cast<RewardType>(rewardType)) {
    case RewardType::Coin:
      // The sum is made in 64 bits: 2,000,000,000 + 500,000,000 would overflow an int, but here it
      // is clamped to 2,147,483,647.
      m.SetCoin(static_cast<int>(std::clamp<int64_t>(int64_t{m.coin()} + amount, INT_MIN, INT_MAX)));
      return true;
    case RewardType::Cash:
      break;  // above
    case RewardType::Ticket:
      m.SetTicket(static_cast<int>(std::clamp<int64_t>(int64_t{m.ticket()} + amount, INT_MIN, INT_MAX)));
      return true;
  }
  // A number outside the enum matches no case and falls through to here, with no balance changed.
  engine::Log::Errorf("FeatureRewards: reward type {} is none of coin, cash, ticket; nothing paid", rewardType);
  return false;
}

void ShowFlight(int rewardType, engine::SceneObject* from, int count, int range) {
  FlyItem* fly = FlyItem::Instance();
  // A missing source or service drops only the animation; the credit has already been made.
  if (!fly || !from) return;
  switch (static_cast<RewardType>(rewardType)) {
    case RewardType::Coin:
      fly->FlyCurrency(CurrencyType::Coin, from, CurrencyCoin::GetTarget(), nullptr, count, range);
      break;
    case RewardType::Cash:
      fly->FlyCurrency(CurrencyType::Cash, from, CurrencyCash::GetTarget(), nullptr, count, range);
      break;
    default:
      break;
  }
}

}  // namespace FeatureRewards
