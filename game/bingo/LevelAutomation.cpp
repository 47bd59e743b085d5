// Script commands for playing a level.
#include "game/bingo/LevelAutomation.h"

#include "engine/app/Application.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/AutomationScript.h"
#include "engine/input/InputDispatcher.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/CalledBoard.h"
#include "game/bingo/LevelCtrl.h"
#include "game/bingo/LevelView.h"
#include "game/common/Constant.h"
#include "game/economy/UserCtrl.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

namespace {

// Root of the cell paths built by LevelCellPath. It has to match the scene's object names, since
// tap-drawn looks cells up by these paths.
constexpr const char* kLevelViewPath = "GameRoot/GUI/UIRoot/ViewLayer/LevelView";

// Compares the whole text, so "3", "01" or an empty argument gives nullopt. Both the argument
// check and RunPlayLevel use it, which keeps the accepted values in one place.
std::optional<LevelMode> ParseCards(const std::string& text) {
  if (text == "1") return LevelMode::CardByOne;
  if (text == "2") return LevelMode::CardByTow;
  if (text == "4") return LevelMode::CardByFour;
  return std::nullopt;
}

// The same seconds as the built-in commands take: finite, from 0 to a day.
std::optional<double> ParseTimeout(const std::string& text) { return engine::ParseSeconds(text); }

// Pays the tickets itself, because LevelCtrl::PlayGame expects them to be paid already. A balance
// equal to the cost is enough.
engine::Routine RunPlayLevel(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  // Dereferenced without a test: this relies on the check registered with play-level, which turns
  // down anything but 1, 2 or 4.
  const LevelMode mode = *ParseCards(line.args[0]);
  LevelCtrl* level = Mox::Ctrls::Get<LevelCtrl>();
  UserCtrl* user = UserCtrl::Get();
  if (!level || !user) {
    ctx.Fail("play-level: the game's controllers are not made yet (is the loading over?)");
    co_return;
  }
  const int cost = Constant::TicketCostOf(mode);
  if (user->model().ticket() < cost) {
    ctx.Fail(fmt::format("play-level: {} ticket(s) needed, {} left", cost, user->model().ticket()));
    co_return;
  }
  {
    // Groups the ticket payment with whatever PlayGame stores. The enclosing block ends the
    // transaction before the co_await below, so it is not held open across a frame.
    engine::PreferenceTransaction txn;
    user->model().SetTicket(user->model().ticket() - cost);
    if (!level->PlayGame(mode)) ctx.Fail("play-level: the level did not start");
  }
  // PlayGame only schedules the opening of the level view for the end of the frame, so a script
  // still needs wait-view before it uses the view.
  co_await engine::NextFrame();
}

// Polls once per frame and tests the view before the clock: an open view succeeds even with a
// TIMEOUT of 0, and so does one found open on the frame the time runs out.
engine::Routine RunWaitView(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  const double timeout = line.args.size() > 1 ? *ParseTimeout(line.args[1]) : 10.0;
  // With the default of 10 s and a start at 20 s, the first poll at 30 s or later that finds the
  // view closed fails the command.
  const double until = engine::Time::time() + timeout;
  while (!Mox::UIManager::Instance().IsOpen(line.args[0])) {
    if (engine::Time::time() >= until) {
      ctx.Fail(fmt::format("wait-view '{}': not open after {} s", line.args[0], timeout));
      co_return;
    }
    co_await engine::NextFrame();
  }
}

// A view that is not open is reported but is no failure, so a script may close a view that might
// not have appeared.
engine::Routine RunCloseView(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  if (!Mox::UIManager::Instance().IsOpen(line.args[0])) {
    ctx.Print(fmt::format("close-view {}: not open", line.args[0]));
    co_return;
  }
  Mox::UIManager::Instance().Close(line.args[0]);
  co_await engine::NextFrame();
}

// Works in two passes: it first collects the paths of the cells to tap, then runs the tap command
// on them one by one. Taps may span frames and change the cards, so the second pass holds no cell
// pointers.
engine::Routine RunTapDrawn(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  LevelCtrl* level = Mox::Ctrls::Get<LevelCtrl>();
  const engine::AutomationCommand* tap = engine::AutomationCommands::Global().Find("tap");
  if (!level || !tap) {
    ctx.Fail("tap-drawn: the game's controllers are not made yet");
    co_return;
  }
  // A script taps on until the level ends; after that there is nothing to tap.
  if (level->state() != LevelCtrl::LevelState::Running) {
    ctx.Print("tap-drawn: no level is running");
    co_return;
  }
  // Read once, so the paths and the printed line stay with this ball even if the next one is drawn
  // during the taps. A covered cell is retried only by a tap-drawn run while its number is still
  // the current ball.
  const int number = level->model().ballNumber;
  std::vector<std::string> paths;
  int busy = 0;
  auto& dispatcher = ctx.App().Service<engine::InputDispatcher>();
  for (size_t k = 0; k < level->model().cards.size(); ++k) {
    const CellData* cell = level->model().cards[k].FindCell(number);
    // A card need not contain the number, and LevelCtrl::IsMatchs ignores a cell that is already
    // marked.
    if (!cell || cell->IsMarked()) continue;
    std::string path = LevelCellPath(static_cast<int>(k), number);
    // A card playing its bingo sequence lies under its own mask, and a view over the level
    // (the prize wheel) under the view mask: a player waits for them, and so does the script
    // (the cell stays unmarked for a later tap-drawn).
    engine::SceneObject* target = engine::SceneObject::FindPath(path);
    // Without an object or a tap point there is no hit to test; the path is still collected and
    // left to the tap command.
    const std::optional<engine::Vec2> at = target ? engine::InputDispatcher::TapPoint(target) : std::nullopt;
    engine::SceneObject* hit = at ? dispatcher.HitTest(*at) : nullptr;
    // An object counts as a cover only when it is neither the cell, nor inside it, nor one of its
    // ancestors. A hit on a child of the cell goes through; a mask in another branch makes the
    // cell busy.
    if (hit && hit != target && !hit->IsChildOf(target) && !target->IsChildOf(hit)) {
      ++busy;
      continue;
    }
    paths.push_back(std::move(path));
  }
  ctx.Print(busy ? fmt::format("tap-drawn {}: {} cell(s), {} covered for now", number, paths.size(), busy)
                 : fmt::format("tap-drawn {}: {} cell(s)", number, paths.size()));
  for (const std::string& path : paths) {
    // Copies the script line so that its other fields carry over to the tap; only the command and
    // its arguments are replaced.
    engine::AutomationLine tapLine = line;
    tapLine.command = "tap";
    tapLine.args = {path};
    co_await tap->run(ctx, tapLine);
    // The first failed tap ends the command, leaving the remaining paths untapped.
    if (ctx.Failed()) co_return;
  }
}

// Ends silently unless the prize view has reached its Opened phase, so a script can call it
// repeatedly without knowing whether a prize is due.
engine::Routine RunTakePrize(engine::AutomationContext& ctx, const engine::AutomationLine& line) {
  Mox::BaseUI* prize = Mox::UIManager::Instance().GetView("BigWinView");
  const engine::AutomationCommand* tap = engine::AutomationCommands::Global().Find("tap");
  if (!prize || !tap || prize->phase() != Mox::BaseUI::Phase::Opened) co_return;
  ctx.Print("take-prize: claiming the turntable prize");
  engine::AutomationLine tapLine = line;
  tapLine.command = "tap";
  tapLine.args = {"GameRoot/GUI/UIRoot/ViewLayer/BigWinView/Panel/BtnClose"};
  co_await tap->run(ctx, tapLine);
}

engine::Routine RunBalances(engine::AutomationContext& ctx, const engine::AutomationLine&) {
  UserCtrl* user = UserCtrl::Get();
  if (!user) {
    ctx.Fail("balances: the user controller is not made yet");
    co_return;
  }
  ctx.Print(fmt::format("balances coin={} cash={} ticket={}", user->model().coin(), user->model().cash().Text(),
                        user->model().ticket()));
  co_return;
}

// What the called-numbers board shows against what the level has drawn.
engine::Routine RunCalledBoard(engine::AutomationContext& ctx, const engine::AutomationLine&) {
  LevelCtrl* level = Mox::Ctrls::Get<LevelCtrl>();
  // A null view stays null through the cast, so a closed view, another type and a missing board
  // end in the same message below, without failing the script.
  auto* view = dynamic_cast<LevelView*>(Mox::UIManager::Instance().GetView("LevelView"));
  CalledBoard* board = view ? view->calledBoard() : nullptr;
  if (!level || !board) {
    ctx.Print("called-board: no level view");
    co_return;
  }
  const std::vector<int32_t>& drawn = level->model().matchs;
  int lit = 0;
  // Counts lit numbers among the drawn ones: with 8 drawn and 7 of them lit it prints drawn=8
  // lit=7. A number lit without being in the list does not show in this count.
  for (int32_t number : drawn) lit += board->IsLit(number) ? 1 : 0;
  ctx.Print(fmt::format("called-board open={} drawn={} lit={} newest={}", board->IsOpen() ? "yes" : "no", drawn.size(),
                        lit, board->Newest()));
  co_return;
}

}  // namespace

// With mode index 1, card 1 and number 34 the path ends in "/Cards/Two/Slot1/Card/Grid/Cell_34".
// Cards count from 0. Neither card nor number is checked, so a path may name no object.
std::string LevelCellPath(int card, int number) {
  LevelCtrl* level = Mox::Ctrls::Get<LevelCtrl>();
  if (!level) return {};
  static const char* modes[3] = {"One", "Two", "Four"};
  const int mode = ToInt(level->model().levelMode);
  if (mode < 0 || mode > 2) return {};
  return fmt::format("{}/Cards/{}/Slot{}/Card/Grid/Cell_{}", kLevelViewPath, modes[mode], card, number);
}

void RegisterLevelAutomation() {
  engine::AutomationCommands& commands = engine::AutomationCommands::Global();
  // play-level stands for the whole set: once it is registered, a repeated call adds nothing.
  if (commands.Find("play-level")) return;
  // The two numbers bound the argument count, and the check returns an empty string to accept a
  // line or the message to show.
  commands.Register({"play-level", "play-level CARDS", 1, 1,
                     [](const engine::AutomationLine& l) {
                       return ParseCards(l.args[0]) ? std::string{} : std::string("CARDS must be 1, 2 or 4");
                     },
                     RunPlayLevel});
  commands.Register({"wait-view", "wait-view NAME [TIMEOUT]", 1, 2,
                     [](const engine::AutomationLine& l) {
                       // The size is tested first, so args[1] is not read when TIMEOUT is omitted.
                       return l.args.size() < 2 || ParseTimeout(l.args[1])
                                  ? std::string{}
                                  : fmt::format("TIMEOUT must be seconds from 0 to {}", engine::kMaxScriptSeconds);
                     },
                     RunWaitView});
  commands.Register({"close-view", "close-view NAME", 1, 1, nullptr, RunCloseView});
  commands.Register({"tap-drawn", "tap-drawn", 0, 0, nullptr, RunTapDrawn});
  commands.Register({"take-prize", "take-prize", 0, 0, nullptr, RunTakePrize});
  commands.Register({"balances", "balances", 0, 0, nullptr, RunBalances});
  commands.Register({"called-board", "called-board", 0, 0, nullptr, RunCalledBoard});
}
