// Localisation wiring: component names and the start-up step.
#include "framework/localisation/LocalisationSetup.h"

#include "engine/templates/ComponentRegistry.h"
#include "framework/bootstrap/Startup.h"
#include "framework/localisation/LanguageComponent.h"
#include "framework/localisation/LanguageFrames.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/localisation/LanguageText.h"

namespace Mox {

// Object templates refer to these types by the strings given here, so changing a string breaks
// each template that uses it.
void RegisterLanguageComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<LanguageComponent>("LanguageComponent");
  registry.Register<LanguageText>("LanguageText");
  registry.Register<LanguageFrames>("LanguageFrames");
}

void AddLanguageStartupStep(Startup& startup) {
  // The action captures nothing and asks for the manager only when the language stage runs, so
  // adding the step loads no table yet.
  startup.AddInitAction(StartupStage::Language, "LanguageManager",
                        [](Startup&) { LanguageManager::Instance().Initialize(); });
}

}  // namespace Mox
