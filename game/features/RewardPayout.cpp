// Paying side-feature rewards, with their currency flights.
#include "game/features/RewardPayout.h"

#include "engine/core/Log.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/CurrencyCoin.h"
#include "game/economy/EconomyTypes.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"

#include <climits>

#include <algorithm>
#include <cmath>
#include <functional>

namespace RewardPayout {

bool Pay(int rewardType, double amount, engine::SceneObject* from) {
  if (!UserCtrl::Get()) {
    engine::Log::Error("RewardPayout: the user controller is not made; the reward is not paid");
    return false;
  }
  // The reward is credited at once (in the caller's commit); the flight only shows it.
  auto flyOrPay = [from](CurrencyType type, engine::SceneObject* target, const std::function<void()>& pay) {
    pay();
    FlyItem* fly = FlyItem::Instance();
    if (fly && from) fly->FlyCurrency(type, from, target, nullptr, kFlyCount, kFlyRange);
  };
  switch (static_cast<RewardType>(rewardType)) {
    case RewardType::Ticket: {
      UserModel& user = UserCtrl::Get()->model();
      const double total = static_cast<double>(user.ticket()) + std::round(amount);
      user.SetTicket(static_cast<int>(std::clamp(total, 0.0, static_cast<double>(INT_MAX))));
      return true;
    }
    case RewardType::Coin:
      flyOrPay(CurrencyType::Coin, CurrencyCoin::GetTarget(), [amount] {
        if (UserCtrl* u = UserCtrl::Get()) {
          const double total = static_cast<double>(u->model().coin()) + std::round(amount);
          u->model().SetCoin(
              static_cast<int>(std::clamp(total, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
        }
      });
      return true;
    case RewardType::Cash:
      flyOrPay(CurrencyType::Cash, CurrencyCash::GetTarget(), [amount] {
        if (UserCtrl* u = UserCtrl::Get()) u->model().SetCash(u->model().cash() + amount);
      });
      return true;
  }
  engine::Log::Errorf("RewardPayout: unknown reward type {}; nothing is paid", rewardType);
  return false;
}

}  // namespace RewardPayout
