// The browser build's automation commands (see WebAutomation.h).
#include "app/bingo/WebAutomation.h"

#include "engine/app/Application.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/CharConv.h"
#include "engine/input/InputDispatcher.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/registry/Ctrls.h"
#include "game/bingo/LevelAutomation.h"
#include "game/bingo/LevelCtrl.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace {

// The cell that locate-drawn last printed, kept for wait-marked, so a script has to run
// locate-drawn first. The card is an index into the model's cards, and -1 means that nothing has
// been located yet.
struct Located {
  int card = -1;
  int number = 0;
};
Located gLocated;

// Looks the cell up afresh on each call, so no pointer into the model is held from one frame to
// the next. Null when there is no level, nothing was located or the card index is out of range.
const CellData* LocatedCell() {
  LevelCtrl* level = Mox::Ctrls::_C<LevelCtrl>();
  if (!level || gLocated.card < 0 || gLocated.card >= static_cast<int>(level->model().cards.size())) return nullptr;
  return level->model().cards[static_cast<size_t>(gLocated.card)].FindCell(gLocated.number);
}

engine::Routine RunLocateDrawn(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  double timeout = 30;
  // The parse result is ignored here because CheckTimeout, registered with the command, does the
  // refusing. Without an argument the 30 seconds stand.
  if (!line.args.empty()) engine::FromChars(line.args[0].data(), line.args[0].data() + line.args[0].size(), timeout);
  const double until = engine::Time::unscaledTime() + timeout;
  while (true) {
    LevelCtrl* level = Mox::Ctrls::_C<LevelCtrl>();
    if (!level || level->state() != LevelCtrl::LevelState::Running) {
      ctx.Fail("locate-drawn: no level is running");
      co_return;
    }
    // Read again each frame, so when a newer ball is drawn during the wait, the search moves on to
    // its number.
    const int number = level->model().ballNumber;
    const engine::Vec2 screen = ctx.App().GetScene().ScreenSize();
    auto& dispatcher = ctx.App().Service<engine::InputDispatcher>();
    for (size_t k = 0; k < level->model().cards.size(); ++k) {
      const CellData* cell = level->model().cards[k].FindCell(number);
      if (!cell || cell->IsMarked()) continue;
      engine::SceneObject* target = engine::SceneObject::FindPath(LevelCellPath(static_cast<int>(k), number));
      const std::optional<engine::Vec2> at = target ? engine::InputDispatcher::TapPoint(target) : std::nullopt;
      engine::SceneObject* hit = at ? dispatcher.HitTest(*at) : nullptr;
      // A cell counts as open when its tap point hits nothing, the cell itself, or an object above
      // or below it in the hierarchy. Anything else covers it, and the next card is tried.
      if (!at || (hit && hit != target && !hit->IsChildOf(target) && !target->IsChildOf(hit))) continue;
      gLocated = {static_cast<int>(k), number};
      // Scene y grows upwards and the page's downwards, hence the flip: on a 720 by 1280 screen,
      // the point (180, 960) prints as 0.2500 0.2500.
      ctx.Print(fmt::format("locate-drawn {}: card {} at {:.4f} {:.4f}", number, k, at->x / screen.x,
                            1.0 - at->y / screen.y));
      co_return;
    }
    // Tested after the search, so even a tiny timeout gets one full look at the cards.
    if (engine::Time::unscaledTime() >= until) {
      ctx.Fail(fmt::format("locate-drawn: no drawn number showed on an open cell in {} s", timeout));
      co_return;
    }
    co_await engine::NextFrame();
  }
}

engine::Routine RunWaitMarked(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  double timeout = 30;
  if (!line.args.empty()) engine::FromChars(line.args[0].data(), line.args[0].data() + line.args[0].size(), timeout);
  const double until = engine::Time::unscaledTime() + timeout;
  while (true) {
    const CellData* cell = LocatedCell();
    // A missing cell counts as not yet marked: if the level goes away, the wait runs on to its
    // timeout.
    if (cell && cell->IsMarked()) {
      ctx.Print(fmt::format("wait-marked {}: marked", gLocated.number));
      co_return;
    }
    if (engine::Time::unscaledTime() >= until) {
      ctx.Fail(fmt::format("wait-marked: cell {} of card {} is not marked after {} s", gLocated.number, gLocated.card,
                           timeout));
      co_return;
    }
    co_await engine::NextFrame();
  }
}

std::string CheckTimeout(const engine::AutomationLine& line) {
  if (line.args.empty()) return {};
  double value = 0;
  const std::string& text = line.args[0];
  auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "2.5" passes, while "5s" stops before the s and is refused.
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > 86400)
    return line.command + ": TIMEOUT must be a number of seconds from 0 to 86400";
  return {};
}

}  // namespace

void RegisterWebAutomation() {
  auto& commands = engine::AutomationCommands::Global();
  commands.Register({"locate-drawn", "locate-drawn [TIMEOUT]", 0, 1, CheckTimeout, RunLocateDrawn});
  commands.Register({"wait-marked", "wait-marked [TIMEOUT]", 0, 1, CheckTimeout, RunWaitMarked});
}
