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

namespace {

// The reward is credited at once (in the caller's commit); the flight only shows it.
void FlyOrPay(engine::SceneObject* from, CurrencyType type, engine::SceneObject* target,
              const std::function<void()>& pay) {
  // Paying comes first and does not depend on the flight, so a null `from` or an absent FlyItem
  // costs only the animation.
  pay();
  FlyItem* fly = FlyItem::Instance();
  if (fly && from) fly->FlyCurrency(type, from, target, nullptr, kFlyCount, kFlyRange);
}

}  // namespace

bool PayCash(engine::Money amount, engine::SceneObject* from) {
  // Checked up front because the callback below skips a null controller silently and could not
  // report the failure to the caller.
  if (!UserCtrl::Get()) {
    engine::Log::Error("RewardPayout: the user controller is not made; the reward is not paid");
    return false;
  }
  FlyOrPay(from, CurrencyType::Cash, CurrencyCash::GetTarget(), [amount] {
    if (UserCtrl* u = UserCtrl::Get()) u->model().SetCash(u->model().cash() + amount);
  });
  return true;
}

bool Pay(int rewardType, int64_t amount, engine::SceneObject* from) {
  if (!UserCtrl::Get()) {
    engine::Log::Error("RewardPayout: the user controller is not made; the reward is not paid");
    return false;
  }
  switch (static_cast<RewardType>(rewardType)) {
    case RewardType::Ticket: {
      UserModel& user = UserCtrl::Get()->model();
      // The sum is made in 64 bits and then clamped, so it cannot wrap when narrowed to int: 5
      // tickets with an amount of -8 end at 0, and INT_MAX plus 1 stays at INT_MAX.
      user.SetTicket(static_cast<int>(std::clamp<int64_t>(int64_t{user.ticket()} + amount, 0, INT_MAX)));
      return true;
    }
    case RewardType::Coin:
      // Unlike tickets, coins may go below zero, as the lower bound is INT_MIN: 5 coins with an
      // amount of -8 end at -3.
      FlyOrPay(from, CurrencyType::Coin, CurrencyCoin::GetTarget(), [amount] {
        if (UserCtrl* u = UserCtrl::Get())
          u->model().SetCoin(
              static_cast<int>(std::clamp<int64_t>(int64_t{u->model().coin()} + amount, INT_MIN, INT_MAX)));
      });
      return true;
    case RewardType::Cash:
      return PayCash(engine::Money::Whole(amount), from);
  }
  // Reached only by values that match none of the cases, since each case returns.
  engine::Log::Errorf("RewardPayout: unknown reward type {}; nothing is paid", rewardType);
  return false;
}

}  // namespace RewardPayout
