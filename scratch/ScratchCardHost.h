// What the scratch-card views need from the game around them, which the scratch library may
// not include: random picks of the game's shared stream and the reward flight of one icon.
// The game installs its implementation at start-up (as it does for the bingo level); without
// one the views draw from the engine's shared random source and icons vanish instead of
// flying. Depends on the engine scene only.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
}

namespace Mox::SDK {

class ScratchCardHost {
 public:
  virtual ~ScratchCardHost() = default;

  // A uniform index in [0, count) (the game's random pick from a list); -1 for count <= 0.
  virtual int RandomIndex(int count) = 0;
  // Sends `icon` (already placed) to `target` over `duration` seconds as the game's reward
  // flights do, the index staggering its start; the icon removes itself when it lands.
  virtual void FlyEffect(engine::SceneObject* icon, engine::SceneObject* target, float duration, int index) = 0;
  // Runs a named action of the game that a view template asks for (the play panel's
  // "PlayBingo" starts a level); false for an action the game does not know.
  virtual bool RunAction(std::string_view action) = 0;

  // ---- the installed host ----------------------------------------------------------------------
  // The installed host, or a fallback that needs nothing of the game.
  static ScratchCardHost& Get();
  // Installs a host (not owned; null goes back to the fallback).
  static void Install(ScratchCardHost* host);
};

}  // namespace Mox::SDK
