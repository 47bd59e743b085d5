// The side features' template names.
#include "game/features/FeatureComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/bingo/GuideView.h"
#include "game/economy/EconomyComponents.h"
#include "game/features/MidnightCountdown.h"
#include "game/features/flybox/FlyBoxRewardView.h"
#include "game/features/flybox/FlyBoxUI.h"
#include "game/features/luckycard/LuckCardItem.h"
#include "game/features/luckycard/LuckCardView.h"
#include "game/features/luckyslot/LuckySlotView.h"
#include "game/features/mainview/MainView.h"
#include "game/features/mainview/PlayGame.h"
#include "game/features/onlinebox/OnlineBoxUI.h"
#include "game/features/settings/SettingView.h"
#include "game/features/shop/ShopItem.h"
#include "game/features/shop/ShopView.h"
#include "game/features/signin/SigninItem.h"
#include "game/features/signin/SigninRewardItem.h"
#include "game/features/signin/SigninView.h"
#include "game/features/tasks/TaskItem.h"
#include "game/features/tasks/TaskView.h"
#include "game/features/turntable/TurntableItem.h"
#include "game/features/turntable/TurntableView.h"
#include "sdk/core/MoxEntrance.h"
#include "sdk/infra/SDKViewComponents.h"

// Fills the global component registry, which links the names used in object templates to the C++
// types that implement them. The economy's widgets go in first, then the main view with its
// neighbours, the SDK's view components, and the remaining features. Each string is a contract
// with the templates: renaming a class must leave its string alone unless the templates change
// too, and a new component needs a line here before a template can use it by name.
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
  // Must stay after the SDK's own registration: the entrance button is added only if that call, or
  // an earlier run, has not already claimed the name.
  if (!registry.Has("MoxEntrance")) registry.Register<Mox::SDK::MoxEntrance>("MoxEntrance");
  registry.Register<OnlineBoxUI>("OnlineBoxUI");
  registry.Register<LuckCardView>("LuckCardView");
  registry.Register<CardItem>("CardItem");
  // The name has no "y" after "Luck", unlike the header's luckyslot path; templates must use this
  // spelling.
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
