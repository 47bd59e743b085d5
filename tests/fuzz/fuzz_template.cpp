// Object templates: a JSON text instantiated as a template with the engine's and the
// framework's components (UI, animation, audio, language, widgets), then destroyed.
#include "engine/anim/AnimationComponents.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/JsonRecord.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Templates.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiSetup.h"
#include "framework/localisation/LocalisationSetup.h"
#include "framework/widgets/WidgetSetup.h"

#include "FuzzSupport.h"

#include <memory>

// Takes an input through parsing, instantiation, destruction and one frame, in an application that
// all inputs of the process share. The component types are registered once, before the first
// template is built. Input that is not JSON ends early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  static engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  static const bool registered = [] {
    engine::RegisterUiComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterAudioComponents();
    Mox::RegisterLanguageComponents();
    Mox::RegisterWidgetComponents();
    return true;
  }();
  (void)registered;
  const engine::Json json = engine::ParseJson(fuzzsupport::Text(data, size));
  if (json.is_discarded()) return 0;
  if (engine::SceneObject* root = engine::Templates::Instantiate(json, nullptr, "fuzz.json")) root->Destroy();
  // Runs even when no root was built. Coming after Destroy, it lets work left for the next frame
  // happen within the input that caused it.
  app.Step(1.0 / 60);
  return 0;
}
