// PlayGame: the chooser and its immediate start.
#include "game/features/mainview/PlayGame.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/templates/PropertyReader.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/Constant.h"
#include "game/economy/UserCtrl.h"
#include "game/features/ViewBinding.h"
#include "sdk/core/platform/NativePlatform.h"

#include <nlohmann/json.hpp>

// Lets the player pick a card count and starts the level in the same call that pays for it. The
// three template paths must be read before Awake, which uses them to bind the toggles, the
// armature and the start button. OnPlayGameCallback then debits the tickets, starts the level and
// records the start in one pass, without waiting for an animation.
void PlayGame::ReadProperties(engine::PropertyReader& props) {
  choice_.ReadProperties(props);
  props.Read("choice", choicePath_);
  props.Read("cards", cardsPath_);
  props.Read("button", buttonPath_);
}

void PlayGame::Awake() {
  engine::Handle<PlayGame> self = GetHandleAs<PlayGame>();
  choice_.Bind(Owner(), choicePath_, cardsPath_, [self](int index) {
    if (PlayGame* p = self.Get()) p->OnChangeCheck(index);
  });
  BindClick(this, buttonPath_, &PlayGame::OnPlayGameCallback);
}

void PlayGame::Start() {
  RefreshCheck();
  PlayCardIdle();
}

void PlayGame::OnPlayGameCallback() {
  // No flag marks a start in progress here, so the open level view is what stops another press
  // from charging again.
  if (Mox::UIManager::HasInstance() && Mox::UIManager::Instance().IsOpen("LevelView")) return;
  UserCtrl* user = UserCtrl::Get();
  auto* level = Mox::Ctrls::Get<LevelCtrl>();
  if (!user || !level) {
    engine::Log::Error("PlayGame: the controllers are not made; no level starts");
    return;
  }
  const int cost = Constant::TicketCostOf(choice_.mode);
  if (user->model().ticket() < cost) {
    Mox::UIManager::Instance().Show<Mox::BaseUI>("ShopView");
    return;
  }
  // The tickets and the level's start count land in one commit.
  engine::PreferenceTransaction txn;
  // Debited only after the controllers and the balance are checked, so the early returns cost
  // nothing.
  user->model().SetTicket(user->model().ticket() - cost);
  (void)level->PlayGame(choice_.mode);
  LevelModel& model = level->model();
  model.SetStartTimes(model.startTimes() + 1);
  nlohmann::ordered_json param;
  param["LevelStart_number"] = model.startTimes();
  param["LevelComplete_number"] = model.finishTimes();
  Mox::SDK::NativePlatform::Instance().ReportEvent("level", param);
}
