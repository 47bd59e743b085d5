// Script commands of the reward games: opening the lucky slot.
#include "game/features/luckyslot/LuckySlotAutomation.h"

#include "engine/automation/AutomationCommands.h"
#include "engine/automation/AutomationScript.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/ui/UIManager.h"
#include "game/features/luckyslot/LuckySlotView.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace {

constexpr const char* kViewName = "LuckSlotView";

std::optional<double> ParseTimeout(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

engine::Routine RunOpenLuckySlot(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  const double timeout = line.args.empty() ? 10.0 : ParseTimeout(line.args[0]).value_or(10.0);
  auto& ui = Mox::UIManager::Instance();
  if (!ui.IsInitialized()) {
    ctx.Fail("open-lucky-slot: the views are not ready yet");
    co_return;
  }
  if (!ui.IsOpen(kViewName)) ui.Show(kViewName);
  const double until = engine::Time::time() + timeout;
  while (engine::Time::time() < until) {
    auto* view = dynamic_cast<LuckSlotView*>(ui.GetView(kViewName));
    engine::SceneObject* spin = view ? view->btnSpin.Get() : nullptr;
    if (spin && spin->ActiveInHierarchy()) {
      ctx.Print("open-lucky-slot: open");
      co_return;
    }
    co_await engine::NextFrame();
  }
  ctx.Fail(fmt::format("open-lucky-slot: the lucky slot did not open within {} s", timeout));
}

}  // namespace

void RegisterLuckySlotAutomation() {
  engine::AutomationCommands::Global().Register({"open-lucky-slot", "open-lucky-slot [TIMEOUT]", 0, 1,
                                                 [](const engine::AutomationLine& l) {
                                                   return l.args.empty() || ParseTimeout(l.args[0])
                                                              ? std::string{}
                                                              : std::string("TIMEOUT must be seconds");
                                                 },
                                                 RunOpenLuckySlot});
}
