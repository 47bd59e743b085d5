// The first scene's wiring.
#include "game/launch/FirstScene.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/UiSetup.h"
#include "framework/audio/AudioSetup.h"
#include "framework/bootstrap/Startup.h"
#include "framework/localisation/LocalisationSetup.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/WidgetSetup.h"
#include "game/GameRegistry.h"
#include "game/bingo/GameLevelHost.h"
#include "game/bingo/LevelAutomation.h"
#include "game/economy/EconomyComponents.h"
#include "game/features/FeatureComponents.h"
#include "game/features/luckyslot/LuckySlotAutomation.h"
#include "game/features/scratchcard/GameScratchCardHost.h"
#include "game/launch/BrokenNetworkView.h"
#include "game/launch/GameLaunch.h"
#include "game/launch/LoadingView.h"
#include "scratch/ScratchSetup.h"
#include "sdk/core/SDKConstant.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/SDKStartup.h"

// Assembles the launch scene in a fixed order: registrations first, then the server address, the
// SDK side, and last the framework root with its start-up steps. Names are registered before
// either root is created, so that components built by template name can find their type. Control
// leaves this code when Startup signals completion and GameLaunch takes over.
void RegisterLaunchComponents() {
  engine::RegisterUiComponents();
  Mox::RegisterSoundComponents();
  Mox::RegisterLanguageComponents();
  Mox::RegisterWidgetComponents();
  RegisterEconomyComponents();
  RegisterFeatureComponents();
  RegisterLevelViewComponents();
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<GameLaunch>("GameLaunch");
  registry.Register<LoadingView>("LoadingView");
  registry.Register<BrokenNetworkView>("BrokenNetworkView");
}

engine::SceneObject* BuildFirstScene(const FirstSceneOptions& options) {
  RegisterLaunchComponents();
  RegisterGameControllers();
  RegisterLevelAutomation();
  RegisterLuckySlotAutomation();

  // An empty address never reaches SetReleaseUrl, because the first test already fails. A refused
  // one returns before either root exists, though the registrations above stay in place.
  if (!options.serverUrl.empty() && !Mox::SDK::SDKConstant::SetReleaseUrl(options.serverUrl)) {
    engine::Log::Errorf("bingo: the server address '{}' is refused", options.serverUrl);
    return nullptr;
  }
  Mox::SDK::SDKModelsSetup::Install();
  Mox::SDK::ScratchSetup::Install();
  GameScratchCardHost::Install();
  Mox::SDK::SDKStartup::CreateRoot(Mox::SDK::SDKStartupSettings::Load());

  engine::SceneObject* root = engine::SceneObject::Create(Mox::Startup::kRootName);
  auto* startup = root->AddComponent<Mox::Startup>();
  Mox::AddAudioStartupSteps(*startup);
  Mox::AddLanguageStartupStep(*startup);
  Mox::UIManager::PlugInto(*startup);
  auto* launch = root->AddComponent<GameLaunch>();
  engine::Handle<GameLaunch> launchHandle = launch->GetHandleAs<GameLaunch>();
  // The listener holds a handle instead of the raw pointer, so a completion that arrives after
  // GameLaunch is destroyed does nothing.
  launch->Listen(startup->completed, [launchHandle] {
    if (auto* l = launchHandle.Get()) l->InitializationComplete();
  });
  return root;
}
