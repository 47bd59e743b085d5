// GameLaunch: the game's launch component on the root scene object. When the framework start
// completes it puts the reward-flight component on the view-effect layer and opens the
// loading view, which takes the game from there to the main view (LoadingView).
// Depends on UIManager and FlyItem.
#pragma once

#include "engine/scene/Component.h"

class GameLaunch : public engine::Component {
 public:
  static constexpr const char* kLoadingView = "LoadingView";

  // Wired to Startup's `completed`.
  void InitializationComplete();
};
