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

// Pays a reward in two separate steps: Credit changes the stored balance through the user model's
// setters, and ShowFlight only animates icons towards the currency widget. A caller credits first
// and may then show the flight, whose outcome has no effect on the balance.
bool Credit(int rewardType, double amount) {
  UserCtrl* user = UserCtrl::Get();
  // The finite check is needed for NaN, which would pass `amount <= 0` as false.
  if (!user || !std::isfinite(amount) || amount <= 0) {
    engine::Log::Errorf("FeatureRewards: reward of type {} and amount {} not paid (no user or no amount)", rewardType,
                        amount);
    return false;
  }
  UserModel& m = user->model();
  switch (static_cast<RewardType>(rewardType)) {
    case RewardType::Coin:
      // The sum is made in double and clamped before the cast, so it cannot overflow: 2147483640
      // coins plus 10 stay at 2147483647. Halves round away from zero, so 2.5 adds 3.
      m.SetCoin(static_cast<int>(std::clamp<double>(double(m.coin()) + std::round(amount), INT_MIN, INT_MAX)));
      return true;
    case RewardType::Cash:
      // Cash keeps its fraction; nothing is rounded here.
      m.SetCash(m.cash() + amount);
      return true;
    case RewardType::Ticket:
      m.SetTicket(static_cast<int>(std::clamp<double>(double(m.ticket()) + std::round(amount), INT_MIN, INT_MAX)));
      return true;
  }
  engine::Log::Errorf("FeatureRewards: reward type {} is none of coin, cash, ticket; nothing paid", rewardType);
  return false;
}

void ShowFlight(int rewardType, engine::SceneObject* from, int count, int range) {
  FlyItem* fly = FlyItem::Instance();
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
