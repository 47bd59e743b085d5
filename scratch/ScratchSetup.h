// Connects the scratch cards to the SDK root and the facade (SDKModules): the table at the
// root's start-up, the model after login, and the card count for the entrances' red dot;
// registers the scratch-card view's components for templates and the scratch script
// command. The program calls Install() before it creates the SDK root; calling it again
// changes nothing. Depends on SDKModules, the component registry and the scratch parts.
#pragma once

namespace Mox::SDK {

class ScratchSetup {
 public:
  static void Install();
};

}  // namespace Mox::SDK
