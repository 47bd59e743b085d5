// The sample scene's controller and loading (from resources/Samples/SampleScene.json).
#include "app/bingo/SampleScene.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <fmt/format.h>

#include <cmath>

using namespace engine;

namespace {
// Shows a tap count that survives restarts and a progress bar that refills in a loop.
// LoadSampleScene registers the controller and builds the template; Awake then finds the widgets
// and restores the count, and each tap runs OnPlay, which stores and redraws it.
constexpr const char* kTapsKey = "sample_taps";
constexpr double kProgressCycleSeconds = 3;
}  // namespace

void SampleSceneController::Awake() {
  counter_ = RequireComponent<Label>(this, "Counter");
  progress_ = RequireComponent<Image>(this, "Progress");
  auto* button = RequireComponent<Button>(this, "PlayButton");
  if (!counter_ || !progress_ || !button) return;
  taps_ = Preferences::GetInt(kTapsKey, 0);
  counter_->SetText(fmt::format("Taps: <color=#FFD700>{}</color>", taps_));
  // The listener holds a handle rather than this, so a tap that arrives after the controller is
  // gone does nothing.
  Handle<SampleSceneController> self = GetHandleAs<SampleSceneController>();
  button->onClick.AddListener([self] {
    if (auto* c = self.Get()) c->OnPlay();
  });
}

void SampleSceneController::Update() {
  // The fraction of the current cycle: at 4.5 s, 4.5 / 3 = 1.5, so the bar is half full.
  if (progress_) progress_->SetFillAmount(static_cast<float>(std::fmod(Time::time() / kProgressCycleSeconds, 1.0)));
}

void SampleSceneController::OnPlay() {
  ++taps_;
  Preferences::SetInt(kTapsKey, taps_);
  Preferences::Flush();
  if (counter_) counter_->SetText(fmt::format("Taps: <color=#FFD700>{}</color>", taps_));
  Log::Infof("SampleScene: play tapped ({} taps)", taps_);
}

SceneObject* LoadSampleScene() {
  // Registered first, so that the name is known while the template is built.
  ComponentRegistry::Global().Register<SampleSceneController>("SampleSceneController");
  return Templates::Instantiate(kSampleScenePath);
}
