// Wiring of the localisation into the application: the template names of the localised label
// components, and the start-up step that loads the language table and picks the language.
// Depends on Startup, LanguageManager and the engine's component registry.
#pragma once

namespace Mox {

class Startup;

// Registers "LanguageComponent" and "LanguageText" for object templates. Safe to call again.
void RegisterLanguageComponents();
// Adds LanguageManager::Initialize to the start's language stage.
void AddLanguageStartupStep(Startup& startup);

}  // namespace Mox
