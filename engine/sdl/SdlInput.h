// The SDL event pump (frame system, Input stage): turns mouse and touch into PointerEvents
// in scene space on the InputQueue service, typed text and editing keys into the
// TextInputQueue (text entry is switched on only while a text input wants it), window
// resizes into Scene::SetScreenSize, and quit requests (closing the window, SIGINT) into
// Application::Quit. Install it before the UI's input dispatcher so that events reach the
// UI in the frame they arrive. Depends on SDL2 and SdlRenderer.
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/core/Math.h"

#include <SDL.h>

#include <map>

namespace engine {

class Application;
class SdlRenderer;

class SdlInput final : public FrameSystem {
 public:
  SdlInput(Application& app, SdlRenderer& renderer);

  // Installs the pump when the application's Renderer service is an SdlRenderer; false
  // (nothing installed) otherwise.
  static bool Install(Application& app);

  // Handles one event (the pump calls this; tests may feed events directly).
  void Handle(const SDL_Event& event);
  // The scene-space point of a position in window coordinates (mouse positions).
  Vec2 WindowToScene(Vec2 windowPoint) const;

  void RunStage(FrameStage stage) override;
  unsigned Stages() const override { return StageBit(FrameStage::Input); }
  // Events are pumped ahead of the UI's dispatch, so that they reach it in the frame they arrive.
  int StageOrder() const override { return FrameOrder::Backend; }

 private:
  void Pointer(int action, Vec2 scenePoint, int pointerId);
  void CancelPresses();
  void FollowWindowSize();
  void SyncTextEntry();

  Application& app_;
  SdlRenderer& renderer_;
  bool mouseDown_ = false;
  Vec2 mouseAt_;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger -> pointer id (1, 2, ...)
  std::map<int, Vec2> fingerAt_;
  bool textEntry_ = true;  // SDL starts with text entry on
};

}  // namespace engine
