// Connects the SDK models, the SDK language and the withdraw table to the SDK root and the
// facade (SDKModules): the language and the table at the root's start-up, the user-info and
// remote-config records at login, the user model, the rate-us model and the day monitor after
// a successful login, and the facade's rate-us check; and registers the components the SDK
// root and the SDK view templates make by name (the audio player, the pool, localised labels,
// audit-mode hiding and icons, the rate-us dialog). The program calls Install() before it
// creates the SDK root; calling it again changes nothing. Depends on SDKModules, the component
// registry and the parts it connects.
#pragma once

namespace Mox::SDK {

class SDKModelsSetup {
 public:
  // Installs the entry points of these parts into SDKModules.
  static void Install();
};

}  // namespace Mox::SDK
