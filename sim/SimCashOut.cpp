// The simulated player's cash-out gears.
#include "sim/SimCashOut.h"

#include "engine/core/Log.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/core/MoxUserModel.h"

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
  std::vector<std::pair<GearsState, int>> out;
  for (const auto& [id, info] : model.data().gears) out.emplace_back(info.state, info.conditionsId);
  return out;
}
}  // namespace

SimCashOut::SimCashOut() {
  MoxWithdrawConfig& table = MoxWithdrawConfig::Instance();
  if (!table.IsLoaded()) table.Initialize();
  if (!table.IsLoaded() || table.config().Withdraws.empty()) {
    engine::Log::Error("bingo-sim: no cash-out table; no gear is started");
    return;
  }
  // No views here: a finished condition moves its gear on at once.
  MoxWithdrawModel::openConditionTips = nullptr;
  MoxWithdrawModel::openPeopleTips = nullptr;
  MoxWithdrawModel::Instance().Initialize();
  ready_ = true;
}

void SimCashOut::Count(Mox::SDK::WithdrawTaskType type, int64_t count) {
  if (!ready_) return;
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  for (int64_t i = 0; i < count; ++i) model.CompletionConditions(type);
}

void SimCashOut::Visit(engine::Money cash) {
  if (!ready_) return;
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  MoxUserModel& user = MoxUserModel::Instance();
  user.SetCash(cash);
  model.CheckReset();
  for (int i = 0; i < kMaxMovesAVisit; ++i) {
    const auto before = Standing(model);
    model.CheckTaskFinsh();
    if (Standing(model) == before) break;
  }
  for (const WithdrawGearsStruct& gear : MoxWithdrawConfig::Instance().config().Withdraws) {
    const auto info = model.GetGearsData(gear.Id);
    if (!info || info->state != GearsState::NotUnlock) continue;
    if (user.cash() >= std::max(gear.Amount, gear.Cash))
      (void)model.WithdrawGears(gear.Id, Mox::SDK::WithdrawMode::ModeOne);
    break;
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
      p.conditionsMet += static_cast<int>(gear.Conditions.size());
    } else {
      p.conditionsMet += info->conditionsId;
    }
  }
  return p;
}
