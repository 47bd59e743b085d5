// The simulated player's sign-in cards and daily tasks.
#include "SimDaily.h"

#include "game/bingo/config/ConfigManager.h"

#include <algorithm>
#include <string>

SimDaily::SimDaily(int levelsPerDay, double homeSeconds, double videoRate, engine::Random& bot)
    : levelsPerDay_(std::max(1, levelsPerDay)), homeSeconds_(std::max(0.0, homeSeconds)), videoRate_(videoRate), bot_(bot) {}

void SimDaily::HomeTime() {
  const ConfigManager& config = ConfigManager::Instance();
  const double interval = config.systemConfig().FlyBoxInterval.Value;
  if (interval <= 0 || homeSeconds_ <= 0) return;
  sinceBalloon_ += homeSeconds_;
  while (sinceBalloon_ >= interval) {
    sinceBalloon_ -= interval;
    const auto* reward = config.flybox().GetReward(static_cast<int>(tally_.flyBoxes));
    if (!reward) continue;  // nothing offered for this many: the balloon flies on
    if (bot_.Next01() >= videoRate_) continue;  // the player lets it go
    tally_.flyBoxCash += engine::Random::Shared().Range(reward->MinReward, reward->MaxReward);
    ++tally_.flyBoxes;
  }
}

void SimDaily::Pay(int rewardType, int amount, int64_t& coins, double& cash, int64_t& tickets) {
  if (amount <= 0) return;
  switch (rewardType) {
    case 1:
      coins += amount;
      break;
    case 2:
      cash += amount;
      break;
    case 3:
      tickets += amount;
      break;
    default:
      break;
  }
}

void SimDaily::OnLevelStart() {
  HomeTime();
  const ConfigManager& config = ConfigManager::Instance();
  if (levelsToday_ == levelsPerDay_) {
    ++day_;
    levelsToday_ = 0;
  }
  if (levelsToday_ == 0) {
    // The calendar's card of today, claimed as the day begins; the calendar ends after its rows.
    const auto& days = config.signin().configs;
    if (day_ < static_cast<int>(days.size())) {
      const auto& card = days[static_cast<size_t>(day_)];
      if (card.Reward1 > 0) Pay(card.RewardType1, card.Reward1, tally_.signinCoins, tally_.signinCash, tally_.signinTickets);
      if (card.Reward2 > 0) Pay(card.RewardType2, card.Reward2, tally_.signinCoins, tally_.signinCash, tally_.signinTickets);
      ++tally_.signins;
    }
  }
  ++levelsToday_;
  // A task is claimed at the step that completes it, with its pool's first reward (whose
  // stock never runs out in play), else the pool's second.
  const TaskConfig& tasks = config.task();
  for (const auto& task : tasks.configs) {
    if (task.Conditions != levelsToday_) continue;
    const auto* pool = tasks.GetPool(task.PoolID);
    if (!pool) continue;
    const auto* reward = tasks.GetReward(pool->Reward1);
    if (!reward || reward->Amount <= 0) reward = tasks.GetReward(pool->Reward2);
    if (!reward) continue;
    Pay(reward->RewardType, reward->Reward, tally_.taskCoins, tally_.taskCash, tally_.taskTickets);
    ++tally_.tasks;
  }
}
