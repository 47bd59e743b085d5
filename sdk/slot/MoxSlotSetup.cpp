// The SDKModules entry points and template components of the SDK slot machine.
#include "sdk/slot/MoxSlotSetup.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"
#include "sdk/core/SDKModules.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "sdk/slot/MoxSlotModel.h"
#include "sdk/slot/MoxSlotReel.h"
#include "sdk/slot/MoxSlotReelItem.h"
#include "sdk/slot/MoxSlotRewardView.h"
#include "sdk/slot/MoxSlotView.h"

namespace Mox::SDK {

// Connects the slot machine to the SDK through function hooks and to the template system through
// component names. It has to run before those hooks are used or a slot template is instantiated.
// The hooks look up their singletons when called, so installing initialises neither the config nor
// the model.
void MoxSlotSetup::Install() {
  SDKModules& m = SDKModules::Get();
  m.slotConfigInit = [] { MoxSlotConfig::Instance().Initialize(); };
  m.slotModelInit = [] { MoxSlotModel::Instance().Initialize(); };
  m.setSlotCallback = [](engine::SceneObject* view, std::function<void(bool)> callback) {
    // A null view and one without the component end in the same error, and the callback is then
    // dropped without being called.
    if (auto* slot = view ? view->GetComponent<MoxSlotView>() : nullptr)
      slot->SetParams(std::move(callback));
    else
      engine::Log::Error("MoxSDKHelper: the Slot view has no MoxSlotView component");
  };

  // The machine, its banners and its effects are armatures, animators and particle emitters.
  engine::RegisterAnimationComponents();
  // Templates refer to components by these strings, so a renamed class must keep its string or the
  // templates must change with it.
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<MoxSlotView>("MoxSlotView");
  registry.Register<MoxSlotRewardView>("MoxSlotRewardView");
  registry.Register<MoxSlotRewardItem>("MoxSlotRewardItem");
  registry.Register<MoxSlotReel>("MoxSlotReel");
  registry.Register<MoxSlotReelItem>("MoxSlotReelItem");
}

}  // namespace Mox::SDK
