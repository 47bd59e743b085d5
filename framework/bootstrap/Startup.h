// The framework root: a component on the first scene's root object. It names that object
// "GameRoot", loads the framework settings ("Config/BaseConfig") asynchronously, builds the
// service objects ("Manager", with "Schedule" carrying the scheduler and "Audio" for the audio
// player), runs the start-up steps that later parts of the framework plug in (audio player,
// sound switches, language, view manager), then fires `completed` once. A step that fails, like
// a missing settings asset, stops the start: `completed` never fires.
// Depends on BaseConfig, ScheduleManager and the engine's scene, routines and asset loader.
//
//   auto* startup = root->AddComponent<Mox::Startup>();
//   startup->AddInitStep(Mox::StartupStage::Views, "UIManager", [](Mox::Startup& s) { return InitViews(s); });
//   launch->Listen(startup->completed, [launch] { launch->InitializationComplete(); });
#pragma once

#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Mox {

// Where a start-up step runs: after the service objects exist, in this order (and in the order
// added within one stage).
enum class StartupStage : int {
  Audio = 0,     // audio listener (when the settings ask for it) and audio player on "Audio"
  Sound = 1,     // the music and sound switches
  Language = 2,  // the language table and the current language
  Views = 3,     // the view manager's camera, canvases, layers and view table (may wait)
};

class Startup : public engine::Component {
 public:
  // ---- types --------------------------------------------------------------------------------
  // An argument-less event that listeners join before the start completes, each for as long
  // as the Connection it gets; one added during the call waits for the next.
  class CompletedEvent {
   public:
    [[nodiscard]] engine::Connection Connect(std::function<void()> listener) {
      return signal_.Connect(std::move(listener));
    }
    void Invoke() const { signal_.Invoke(); }

   private:
    mutable engine::Signal<> signal_;
  };
  // A step: a routine the start waits for (one that returns at once for synchronous work).
  using InitStep = std::function<engine::Routine(Startup& startup)>;

  static constexpr const char* kRootName = "GameRoot";

  // Fired once, when the framework is ready.
  CompletedEvent completed;

  // ---- start-up steps (add before the first frame) ------------------------------------------
  void AddInitStep(StartupStage stage, std::string name, InitStep step);
  // The same for a step that finishes at once.
  void AddInitAction(StartupStage stage, std::string name, std::function<void(Startup& startup)> action);
  // Stops the start: logs the reason; no later step runs and `completed` never fires.
  void Fail(const std::string& reason);

  // ---- state --------------------------------------------------------------------------------
  bool IsCompleted() const { return completed_; }
  bool HasFailed() const { return failed_; }
  // "GameRoot/Manager" and "GameRoot/Manager/Audio" once made (none before).
  engine::SceneObject* ManagerObject() const { return manager_.Get(); }
  engine::SceneObject* AudioObject() const { return audio_.Get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Step {
    StartupStage stage;
    std::string name;
    InitStep run;
  };
  engine::Routine InitFramework();
  void InitManager();

  std::vector<Step> steps_;
  engine::Handle<engine::SceneObject> manager_;
  engine::Handle<engine::SceneObject> audio_;
  bool started_ = false;
  bool completed_ = false;
  bool failed_ = false;
};

}  // namespace Mox
