// The game's side of the scratch-card views: random picks from the game's shared stream (as
// Utils does), reward icons flown by FlyEffectItem, and the play panel's "PlayBingo" action,
// which presses the main view's play button. Installed by the first scene.
// Depends on ScratchCardHost, FlyEffectItem, UIManager and MainView.
#pragma once

#include "scratch/ScratchCardHost.h"

class GameScratchCardHost final : public Mox::SDK::ScratchCardHost {
 public:
  static constexpr const char* kPlayBingo = "PlayBingo";

  // Installs the program's one host.
  static void Install();

  int RandomIndex(int count) override;
  void FlyEffect(engine::SceneObject* icon, engine::SceneObject* target, float duration, int index) override;
  bool RunAction(std::string_view action) override;
};
