// The cash-out script commands.
#include "sdk/cashout/WithdrawAutomation.h"

#include "engine/automation/AutomationCommands.h"
#include "engine/automation/AutomationDriver.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/core/MoxSDKHelper.h"

#include <fmt/format.h>

namespace Mox::SDK {

namespace {

// Two script routines read the cash-out state through the model or open the view, and the
// registration at the end puts them in the global command table. RunGears prints without waiting a
// frame, while RunOpen ends one frame after asking for the view.
engine::Routine RunGears(engine::AutomationContext& ctx, const engine::AutomationLine&) {
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  for (const WithdrawGearsStruct& gear : MoxWithdrawConfig::Instance().config().Withdraws) {
    // A gear without stored data prints the values of a default GearsInfo, so it still gets its
    // line.
    const GearsInfo info = model.GetGearsData(gear.Id).value_or(GearsInfo{});
    // Outside the ConditionTask state, or when no condition is found, the number after the slash
    // prints as 0.
    const WithdrawConditionStruct* c =
        info.state == GearsState::ConditionTask ? model.CurrentCondition(gear.Id) : nullptr;
    ctx.Print(fmt::format("cashout gear {} state={} ranking={} minutes={} condition={}/{}", gear.Id,
                          static_cast<int>(info.state), info.ranking, info.minutes, info.condition,
                          c ? c->Condition : 0));
  }
  ctx.Print(fmt::format("cashout spins={} account={}", model.spineTime(), model.CanWithdraw() ? "yes" : "no"));
  co_return;
}

engine::Routine RunOpen(engine::AutomationContext&, const engine::AutomationLine&) {
  MoxSDKHelper::Instance().ShowWithdraw();
  co_await engine::NextFrame();
}

}  // namespace

void RegisterWithdrawAutomation() {
  auto& commands = engine::AutomationCommands::Global();
  commands.Register({"cashout-gears", "cashout-gears", 0, 0, nullptr, RunGears});
  commands.Register({"cashout-open", "cashout-open", 0, 0, nullptr, RunOpen});
}

}  // namespace Mox::SDK
