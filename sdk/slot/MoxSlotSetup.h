// Connects the SDK slot machine to the SDK root and the facade (SDKModules): the table at the
// root's start-up, the model after login, the facade's callback for the view; and registers
// the slot's view components for the SDK view templates. SDKModelsSetup::Install calls it.
// Depends on SDKModules, the component registry and the slot's parts.
#pragma once

namespace Mox::SDK {

class MoxSlotSetup {
 public:
  static void Install();
};

}  // namespace Mox::SDK
