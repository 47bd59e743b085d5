// GameLaunch: the game's launch component on the root scene object. When the framework start
// completes it puts the reward-flight component on the view-effect layer and opens the
// loading view, which takes the game from there to the main view (LoadingView).
// Depends on UIManager and the engine's component registry (the reward-flight component is
// made by its template name, so the launch needs none of its headers).
#pragma once

#include "engine/scene/Component.h"

class GameLaunch : public engine::Component {
 public:
  // The template name under which the reward-flight component is registered.
  static constexpr const char* kFlyItemType = "FlyItem";
  static constexpr const char* kLoadingView = "LoadingView";

  // Wired to Startup's `completed`.
  void InitializationComplete();
};
