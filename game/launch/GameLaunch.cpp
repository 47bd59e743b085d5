// GameLaunch: from a ready framework to the loading view.
#include "game/launch/GameLaunch.h"

#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIManager.h"

// Takes over when the framework start completes: it attaches the reward-flight component to the
// view-effect layer by its registry name, then shows the loading view. A missing layer or an
// unregistered component is only logged, and the launch goes on.
void GameLaunch::InitializationComplete() {
  Mox::UIManager& ui = Mox::UIManager::Instance();
  if (engine::Canvas* effects = ui.GetLayer(Mox::LayerType::ViewEffect)) {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    if (!registry.Has(kFlyItemType))
      engine::Log::Warningf("GameLaunch: no '{}' component is registered; rewards will not fly", kFlyItemType);
    else
      effects->Owner()->AddComponent(registry.Create(kFlyItemType));
  } else {
    engine::Log::Error("GameLaunch: the view manager has no view-effect layer");
  }
  ui.Show(kLoadingView);
}
