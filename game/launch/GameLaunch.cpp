// GameLaunch: from a ready framework to the loading view.
#include "game/launch/GameLaunch.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIManager.h"
#include "game/economy/FlyItem.h"
#include "game/features/settings/SettingsCtrl.h"

void GameLaunch::InitializationComplete() {
  Mox::UIManager& ui = Mox::UIManager::Instance();
  if (engine::Canvas* effects = ui.GetLayer(Mox::LayerType::ViewEffect)) {
    if (!effects->Owner()->GetComponent<FlyItem>()) effects->Owner()->AddComponent<FlyItem>();
  } else {
    engine::Log::Error("GameLaunch: the view manager has no view-effect layer");
  }
  SettingsCtrl::ApplyStored();  // the player's text size and motion from the first view on
  ui.Show(kLoadingView);
}
