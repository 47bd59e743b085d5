// The first scene of the game: every component that the templates name is registered, the
// game's controllers are handed to the registry, the SDK root is created, and the framework
// root "GameRoot" carries Startup (audio, sound, language and view steps) and GameLaunch,
// wired so that the end of the start opens the loading view. The program, the launch tests
// and the start-up benchmark build the scene through here.
// Depends on Startup and its steps, the widgets, UIManager, the SDK root and models setup,
// the game's controller registration and the launch views.
#pragma once

#include <string>

namespace engine {
class SceneObject;
}

struct FirstSceneOptions {
  std::string serverUrl;  // the maker's server base address ("" keeps the build setting)
};

// Builds the scene; returns "GameRoot", or none (logged) when the SDK server address is refused.
engine::SceneObject* BuildFirstScene(const FirstSceneOptions& options);
// Registers the template names of the launch views and every framework component they use.
void RegisterLaunchComponents();
