// The side features' template names.
#include "game/features/FeatureComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/economy/EconomyComponents.h"
#include "game/features/FlyBoxRewardView.h"
#include "game/features/FlyBoxUI.h"
#include "game/features/MainView.h"
#include "game/features/MidnightCountdown.h"
#include "game/features/PlayGame.h"
#include "game/features/SettingView.h"
#include "game/features/ShopItem.h"
#include "game/features/ShopView.h"
#include "game/features/SigninItem.h"
#include "game/features/SigninRewardItem.h"
#include "game/features/SigninView.h"
#include "game/features/TaskItem.h"
#include "game/features/TaskView.h"
#include "game/features/TurntableItem.h"
#include "game/features/TurntableView.h"

void RegisterFeatureComponents() {
  RegisterEconomyComponents();
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<MainView>("MainView");
  registry.Register<PlayGame>("PlayGame");
  registry.Register<ShopView>("ShopView");
  registry.Register<ShopItem>("ShopItem");
  registry.Register<TurntableView>("TurntableView");
  registry.Register<TurntableItem>("TurntableItem");
  registry.Register<SettingView>("SettingView");
  registry.Register<SigninView>("SigninView");
  registry.Register<SigninItem>("SigninItem");
  registry.Register<SigninRewardItem>("SigninRewardItem");
  registry.Register<TaskView>("TaskView");
  registry.Register<TaskItem>("TaskItem");
  registry.Register<MidnightCountdown>("MidnightCountdown");
  registry.Register<FlyBoxUI>("FlyBoxUI");
  registry.Register<FlyBoxRewardView>("FlyBoxRewardView");
}
