// The simulated player's sign-in cards and daily tasks.
#include "sim/SimDaily.h"

#include "game/common/config/ConfigManager.h"
#include "game/features/onlinebox/OnlineBoxModel.h"

#include "sim/SimSlot.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <string>

SimDaily::SimDaily(int levelsPerDay, double homeSeconds, double videoRate, bool organic, engine::Random& bot)
    : levelsPerDay_(std::max(0, levelsPerDay)),
      homeSeconds_(std::max(0.0, homeSeconds)),
      videoRate_(videoRate),
      bot_(bot),
      onlineBox_(std::make_unique<OnlineBoxModel>()),
      slot_(organic ? nullptr : std::make_unique<SimSlot>(videoRate, bot)),
      dayBegun_(levelsPerDay_ > 0) {}

SimDaily::~SimDaily() = default;

void SimDaily::OnLevelEnd(double seconds) {
  if (seconds <= 0) return;
  stageTime_ += seconds;
  sinceVisit_ += seconds;
}

void SimDaily::LuckyCards(ModeStats& stats) {
  const auto stage = onlineBox_->getOnlineConfig();
  if (!stage || stageTime_ < stage->Countdown) return;
  const std::vector<OnlineRewardStruct> cards = onlineBox_->getRewardConfig();
  if (!cards.empty()) {
    // The cards turn face down: one game played. One card turned through the video wins.
    onlineBox_->setGameTimes(onlineBox_->gameTimes() + 1);
    ++stats.luckyGames;
    if (bot_.Next01() < videoRate_) {
      const OnlineRewardStruct& won = cards[static_cast<size_t>(bot_.Range(0, static_cast<int>(cards.size())))];
      onlineBox_->setReceiveRecord(won.Key);
      ++stats.luckyWins;
      Pay(won.RewardType, won.Reward, stats.luckyCoins, stats.luckyCash, stats.luckyTickets);
    }
  }
  // Closing the cards starts the next stage.
  onlineBox_->setGears(onlineBox_->gears() + 1);
  stageTime_ = 0;
}

void SimDaily::HomeTime(ModeStats& stats) {
  const ConfigManager& config = ConfigManager::Instance();
  const double interval = config.systemConfig().FlyBoxInterval.Value;
  if (interval <= 0 || homeSeconds_ <= 0) return;
  sinceBalloon_ += homeSeconds_;
  while (sinceBalloon_ >= interval) {
    sinceBalloon_ -= interval;
    const auto* reward = config.flybox().GetReward(flyBoxesTaken_);
    if (!reward) continue;                      // nothing offered for this many: the balloon flies on
    if (bot_.Next01() >= videoRate_) continue;  // the player lets it go
    stats.flyBoxCash += engine::DrawMoney(engine::Random::Shared(), reward->MinReward, reward->MaxReward);
    ++stats.flyBoxes;
    ++flyBoxesTaken_;
  }
}

void SimDaily::Pay(int rewardType, int amount, int64_t& coins, engine::Money& cash, int64_t& tickets) {
  if (amount <= 0) return;
  switch (rewardType) {
    case 1:
      coins += amount;
      break;
    case 2:
      cash += engine::Money::Whole(amount);
      break;
    case 3:
      tickets += amount;
      break;
    default:
      break;
  }
}

void SimDaily::NewDay() {
  if (dayBegun_) ++day_;
  dayBegun_ = true;
  levelsToday_ = 0;
  signedToday_ = false;
  // A new day starts the online box again from its first stage.
  onlineBox_->Reset();
  stageTime_ = 0;
}

void SimDaily::SignIn(ModeStats& stats) {
  if (signedToday_) return;
  signedToday_ = true;
  const auto& days = ConfigManager::Instance().signin().configs;
  if (day_ >= static_cast<int>(days.size())) return;
  const auto& card = days[static_cast<size_t>(day_)];
  if (card.Reward1 > 0) Pay(card.RewardType1, card.Reward1, stats.dailyCoins, stats.dailyCash, stats.dailyTickets);
  if (card.Reward2 > 0) Pay(card.RewardType2, card.Reward2, stats.dailyCoins, stats.dailyCash, stats.dailyTickets);
  ++stats.signins;
}

void SimDaily::OnLevelStart(ModeStats& stats) {
  const ConfigManager& config = ConfigManager::Instance();
  if (levelsPerDay_ > 0 && levelsToday_ == levelsPerDay_) NewDay();
  // The main view before the level: the cards of a stage that ended, then the player's time
  // there, with the balloon and the box counting down.
  LuckyCards(stats);
  stageTime_ += homeSeconds_;
  HomeTime(stats);
  LuckyCards(stats);
  if (slot_) slot_->Visit(sinceVisit_ + homeSeconds_, stats);
  sinceVisit_ = 0;
  SignIn(stats);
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
    Pay(reward->RewardType, reward->Reward, stats.dailyCoins, stats.dailyCash, stats.dailyTickets);
    ++stats.tasksClaimed;
  }
}
