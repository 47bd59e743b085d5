// The sample scene the program runs until the game's own scenes exist: the template
// "Samples/SampleScene", a canvas with a background, a title, a card image, a progress bar,
// a tap counter and a "Play" button. Each tap on the button counts and is stored under the
// preference key "sample_taps".
//
//   SampleScene/Background  SampleScene/Title  SampleScene/Card  SampleScene/Progress
//   SampleScene/Counter     SampleScene/PlayButton (with PlayButton/Text)
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Label;
class Image;
class SceneObject;
}  // namespace engine

// Wires the sample scene: counts taps on the button and fills the progress bar over time.
class SampleSceneController : public engine::Component {
 public:
  int Taps() const { return taps_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnPlay();

  engine::Label* counter_ = nullptr;
  engine::Image* progress_ = nullptr;
  int taps_ = 0;
};

inline constexpr const char* kSampleScenePath = "Samples/SampleScene";

// Registers the controller and instantiates the sample scene at the scene root; nullptr
// (with a log line naming the template) when it cannot be built.
engine::SceneObject* LoadSampleScene();
