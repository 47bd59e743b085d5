// The simulated player's cash-out gears.
#include "sim/SimCashOut.h"

#include "engine/core/Log.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/core/MoxUserModel.h"

#include "sim/Simulator.h"

#include <algorithm>
#include <utility>
#include <vector>

using Mox::SDK::GearsState;
using Mox::SDK::MoxUserModel;
using Mox::SDK::MoxWithdrawConfig;
using Mox::SDK::MoxWithdrawModel;
using Mox::SDK::WithdrawGearsStruct;

namespace {
// More finished conditions than this at one visit would be a fault of the table.
constexpr int kMaxMovesAVisit = 1000;

// Where every gear stands: its state and current condition.
std::vector<std::pair<GearsState, int>> Standing(const MoxWithdrawModel& model) {
  // Only the state and the condition are taken, so Visit can compare two of these lists to see
  // whether a gear moved on. A change of ranking or waiting time alone does not count as a move.
  std::vector<std::pair<GearsState, int>> out;
  for (const auto& [id, info] : model.data().gears) out.emplace_back(info.state, info.conditionsId);
  return out;
}
}  // namespace

SimCashOut::SimCashOut() {
  MoxWithdrawConfig& table = MoxWithdrawConfig::Instance();
  // The table is a shared instance, so it is loaded only if nobody has done so yet.
  if (!table.IsLoaded()) table.Initialize();
  if (!table.IsLoaded() || table.config().Withdraws.empty()) {
    // ready_ stays false here, which turns the other methods into no-ops and makes progress()
    // return its default values.
    engine::Log::Error("bingo-sim: no cash-out table; no gear is started");
    return;
  }
  // No views here: a finished condition moves its gear on at once.
  MoxWithdrawModel::Instance().openConditionTips = nullptr;
  MoxWithdrawModel::Instance().openPeopleTips = nullptr;
  MoxWithdrawModel::Instance().Initialize();
  // lives_ and wasStarted_ follow the order of the table's gears: index i means the same gear in
  // all three.
  lives_.resize(table.config().Withdraws.size());
  wasStarted_.assign(lives_.size(), false);
  ready_ = true;
}

void SimCashOut::Count(Mox::SDK::WithdrawTaskType type, int64_t count) {
  if (!ready_) return;
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  // The model is told of one completion per call, so a count of 3 makes three calls, and zero or
  // less makes none.
  for (int64_t i = 0; i < count; ++i) model.CompletionConditions(type);
}

void SimCashOut::Visit(engine::Money cash, int day) {
  if (!ready_) return;
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  MoxUserModel& user = MoxUserModel::Instance();
  user.SetCash(cash);
  model.CheckReset();
  const auto& gears = MoxWithdrawConfig::Instance().config().Withdraws;
  // A gear started before and now locked again was reset by its time limit.
  const auto look = [&] {
    for (size_t i = 0; i < gears.size() && i < lives_.size(); ++i) {
      const auto info = model.GetGearsData(gears[i].Id);
      const bool started = info && info->state != GearsState::NotUnlock;
      if (wasStarted_[i] && !started) ++lives_[i].resets;
      if (started && lives_[i].startedDay < 0) lives_[i].startedDay = day;
      wasStarted_[i] = started;
    }
  };
  // This look has to come after CheckReset and before new gears are started. A gear that is reset
  // and started again within one visit would otherwise look started both times, and its reset
  // would be missed.
  look();
  // Finishing one condition can make the next one ready, so the check is repeated until a pass
  // changes nothing.
  for (int i = 0; i < kMaxMovesAVisit; ++i) {
    const auto before = Standing(model);
    model.CheckTaskFinsh();
    if (Standing(model) == before) break;
  }
  // Only the first locked gear in table order is considered, and the loop ends there whether or
  // not the cash suffices. The player must hold the larger of the two values: with Amount 50 and
  // Cash 30, the gear starts at 50.
  for (const WithdrawGearsStruct& gear : MoxWithdrawConfig::Instance().config().Withdraws) {
    const auto info = model.GetGearsData(gear.Id);
    if (!info || info->state != GearsState::NotUnlock) continue;
    if (user.cash() >= std::max(gear.Amount, gear.Cash))
      (void)model.WithdrawGears(gear.Id, Mox::SDK::WithdrawMode::ModeOne);
    break;
  }
  look();
}

int SimCashOut::Accelerate(int games, double videoRate, engine::Random& bot) {
  if (!ready_ || games <= 0) return 0;
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  const auto& gears = MoxWithdrawConfig::Instance().config().Withdraws;
  int videos = 0;
  for (size_t i = 0; i < gears.size() && i < lives_.size(); ++i)
    for (int g = 0; g < games; ++g) {
      const auto info = model.GetGearsData(gears[i].Id);
      if (!info || info->state != GearsState::QueueUp) break;
      // A video adds 3 plays and each play uses 1. From a balance of 0 with videoRate 1, four
      // games on one gear take two videos and leave 2 plays, which carry over to the next gear. A
      // declined video ends the games of this gear only.
      if (model.spineTime() <= 0) {
        if (bot.Next01() >= videoRate) break;
        model.SetSpineTime(model.spineTime() + 3);
        ++videos;
      }
      model.SetSpineTime(model.spineTime() - 1);
      const bool green = bot.Next01() < 0.5;
      // The ranking is noted before the move and read afresh from the model after it, so moved
      // adds up the signed change.
      const int before = info->ranking;
      (void)model.ElevateRank(gears[i].Id, green);
      ++lives_[i].accelerations;
      lives_[i].moved += model.GetGearsData(gears[i].Id)->ranking - before;
    }
  return videos;
}

void SimCashOut::Tally(ModeStats& stats) const {
  if (!ready_) return;
  const MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  const auto& gears = MoxWithdrawConfig::Instance().config().Withdraws;
  // The statistics are shared by many players, so the list only grows and the values are added to
  // what is there.
  if (stats.gears.size() < gears.size()) stats.gears.resize(gears.size());
  for (size_t i = 0; i < gears.size() && i < lives_.size(); ++i) {
    GearStats& g = stats.gears[i];
    g.id = gears[i].Id;
    g.cash = gears[i].Cash;
    ++g.players;
    if (lives_[i].startedDay >= 0) {
      ++g.started;
      // Days count from 0 here, so a gear started on day 0 adds 1 to the sum.
      g.startDaySum += lives_[i].startedDay + 1;
    }
    // Counts players whose gear was reset at least once, not the number of resets.
    if (lives_[i].resets > 0) ++g.reset;
    g.accelerations += lives_[i].accelerations;
    g.rankMoved += lives_[i].moved;
    const auto info = model.GetGearsData(gears[i].Id);
    if (!info) continue;
    if (info->state == GearsState::QueueUp) {
      ++g.queued;
      g.rankingSum += info->ranking;
      g.waitMinutesSum += info->minutes;
    } else if (info->state == GearsState::ConditionTask) {
      g.conditionsSum += info->conditionsId;
      ++g.inConditions;
    }
  }
}

SimCashOut::Progress SimCashOut::progress() const {
  Progress p;
  if (!ready_) return p;
  const MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  for (const WithdrawGearsStruct& gear : MoxWithdrawConfig::Instance().config().Withdraws) {
    const auto info = model.GetGearsData(gear.Id);
    if (!info || info->state == GearsState::NotUnlock) continue;
    ++p.started;
    p.cashHeld += gear.Cash;
    if (info->state == GearsState::QueueUp) {
      ++p.queued;
      // A queued gear has all its conditions behind it, so the full number is added; otherwise the
      // current condition's index is the number met. With 4 conditions, a queued gear adds 4 and
      // one at index 2 adds 2.
      p.conditionsMet += static_cast<int>(gear.Conditions.size());
    } else {
      p.conditionsMet += info->conditionsId;
    }
  }
  return p;
}
