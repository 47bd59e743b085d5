// The side features' template names.
#include "game/features/FeatureComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/bingo/GuideView.h"
#include "game/economy/EconomyComponents.h"
#include "game/features/FlyBoxRewardView.h"
#include "game/features/FlyBoxUI.h"
#include "game/features/LuckCardItem.h"
#include "game/features/LuckCardView.h"
#include "game/features/LuckySlotView.h"
#include "game/features/MainView.h"
#include "game/features/MidnightCountdown.h"
#include "game/features/OnlineBoxUI.h"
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
#include "sdk/core/MoxEntrance.h"
#include "sdk/infra/SDKViewComponents.h"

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
  // The main view's SDK entrance button.
  Mox::SDK::RegisterSDKViewComponents();
  if (!registry.Has("MoxEntrance")) registry.Register<Mox::SDK::MoxEntrance>("MoxEntrance");
  registry.Register<OnlineBoxUI>("OnlineBoxUI");
  registry.Register<LuckCardView>("LuckCardView");
  registry.Register<CardItem>("CardItem");
  registry.Register<LuckSlotView>("LuckSlotView");
  registry.Register<SlotRewardView>("SlotRewardView");
  registry.Register<GuideView>("GuideView");
  registry.Register<SigninView>("SigninView");
  registry.Register<SigninItem>("SigninItem");
  registry.Register<SigninRewardItem>("SigninRewardItem");
  registry.Register<TaskView>("TaskView");
  registry.Register<TaskItem>("TaskItem");
  registry.Register<MidnightCountdown>("MidnightCountdown");
  registry.Register<FlyBoxUI>("FlyBoxUI");
  registry.Register<FlyBoxRewardView>("FlyBoxRewardView");
}
