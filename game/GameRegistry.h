// Hands the game's controllers to the framework's registry, in their fixed creation order:
// SettingsCtrl, AdCtrl, LevelCtrl, OnlineBoxCtrl, SigninCtrl, TaskCtrl, UserCtrl (last). The framework never sees
// game headers; the program calls this once at start-up, before the loading view runs
// Mox::Ctrls::InitCtrl(). Depends on the game's controllers and the framework's registry.
#pragma once

// Registers the six game controllers and the settings controller (a second call adds nothing).
void RegisterGameControllers();
