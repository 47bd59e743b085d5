// The game's controller list, in creation order.
#include "game/GameRegistry.h"

#include "framework/registry/Ctrls.h"
#include "game/bingo/LevelCtrl.h"
#include "game/economy/AdCtrl.h"
#include "game/economy/UserCtrl.h"
#include "game/features/onlinebox/OnlineBoxCtrl.h"
#include "game/features/settings/SettingsCtrl.h"
#include "game/features/signin/SigninCtrl.h"
#include "game/features/tasks/TaskCtrl.h"

void RegisterGameControllers() {
  if (Mox::Ctrls::IsRegistered<AdCtrl>()) return;
  Mox::Ctrls::Register<SettingsCtrl>();  // first: the player's comfort choices apply before the rest starts
  Mox::Ctrls::Register<AdCtrl>();
  Mox::Ctrls::Register<LevelCtrl>();
  Mox::Ctrls::Register<OnlineBoxCtrl>();
  Mox::Ctrls::Register<SigninCtrl>();
  Mox::Ctrls::Register<TaskCtrl>();
  Mox::Ctrls::Register<UserCtrl>();
}
