// The scratch-card views' picks, flights and play action.
#include "game/features/scratchcard/GameScratchCardHost.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneObject.h"
#include "framework/ui/UIManager.h"
#include "game/economy/FlyEffectItem.h"
#include "game/features/Utils.h"
#include "game/features/mainview/MainView.h"

#include <vector>

// Supplies the scratch-card views with the game's random picks, icon flights and play action
// through one shared host object. Install registers that object, and the views then reach the game
// through the overridden methods.
void GameScratchCardHost::Install() { Mox::SDK::ScratchCardHost::Install(&engine::Current<GameScratchCardHost>()); }

// Gives -1 when there is nothing to pick from. Otherwise a throwaway list with count entries is
// built only because the shared picker takes a list.
int GameScratchCardHost::RandomIndex(int count) {
  if (count <= 0) return -1;
  return Utils::getRandomKeyInArrayList(std::vector<char>(static_cast<size_t>(count)));
}

void GameScratchCardHost::FlyEffect(engine::SceneObject* icon, engine::SceneObject* target, float duration, int index) {
  if (!icon) return;
  if (!target) {
    // With nowhere to fly to, the icon is removed here, since no flight will be started for it.
    icon->Destroy();
    return;
  }
  FlyEffectItem* fly = icon->GetComponent<FlyEffectItem>();
  // An icon that already has the component reuses it, so a second flight does not stack another
  // one.
  if (!fly) fly = icon->AddComponent<FlyEffectItem>();
  fly->Init({0, 0, 0}, target, duration, index);
}

bool GameScratchCardHost::RunAction(std::string_view action) {
  if (action != kPlayBingo) return false;
  auto* main = dynamic_cast<MainView*>(Mox::UIManager::Instance().GetView(MainView::kViewName));
  if (!main) {
    engine::Log::Error("GameScratchCardHost: no main view to start a level from");
    // The result tells whether the action was recognised, not whether a level started, so a
    // missing main view still gives true.
    return true;
  }
  main->OnClickPlayaGame();
  return true;
}
