// The scratch cards' entry points and components.
#include "scratch/ScratchSetup.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "scratch/EraseProgress.h"
#include "scratch/MoxScratchCardConfig.h"
#include "scratch/MoxScratchCardModel.h"
#include "scratch/MoxScratchCardView.h"
#include "scratch/ScratchAutomation.h"
#include "scratch/ScratchCard.h"
#include "scratch/ScratchCardManager.h"
#include "scratch/ScratchCardUI.h"
#include "scratch/ScratchCoverImage.h"
#include "sdk/core/SDKModules.h"
#include "sdk/infra/SDKViewComponents.h"

namespace Mox::SDK {

// Fills the scratch-card hooks of the shared module table and then registers the components under
// string names. Each hook looks up its singleton only when it is called, so the hooks can be
// installed before the config or the model is initialized. The amount hook and the change
// connection go to the same model, so a listener and a direct read see one source.
void ScratchSetup::Install() {
  SDKModules& m = SDKModules::Get();
  m.scratchCardConfigInit = [] { MoxScratchCardConfig::Instance().Initialize(); };
  m.scratchCardModelInit = [] { MoxScratchCardModel::Instance().Initialize(); };
  m.scratchCardAmount = [] { return MoxScratchCardModel::Instance().cardAmount(); };
  // The callback is moved on to the signal, and whatever Connect returns goes back to the caller
  // unchanged.
  m.connectScratchCardAmount = [](std::function<void(int)> callback) {
    return MoxScratchCardModel::Instance().amountChange.Connect(std::move(callback));
  };

  // The view's templates use the SDK's view components and the engine's animations.
  RegisterSDKViewComponents();
  engine::RegisterAnimationComponents();
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // Templates find a component by this string, so it has to stay in step with the template data
  // even if the C++ class is renamed.
  registry.Register<ScratchCoverImage>("ScratchCoverImage");
  registry.Register<ScratchCard>("ScratchCard");
  registry.Register<EraseProgress>("EraseProgress");
  registry.Register<ScratchCardManager>("ScratchCardManager");
  registry.Register<ScratchCardUI>("ScratchCardUI");
  registry.Register<MoxScratchCardView>("MoxScratchCardView");
  registry.Register<MoxScratchCardPlayPanel>("MoxScratchCardPlayPanel");
  registry.Register<MoxScratchCardGamePlay>("MoxScratchCardGamePlay");
  RegisterScratchAutomation();
}

}  // namespace Mox::SDK
