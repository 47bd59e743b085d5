// Chooses the renderer for a run. Headless runs get the null renderer and never load the
// window backend; the others load it (app/bingo/window/WindowBackend.h) and fall back to the
// null renderer, saying why, when it or SDL cannot draw.
#pragma once

#include "app/bingo/BingoOptions.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {
class Application;
}

// The renderer for these options (never null).
std::unique_ptr<engine::Renderer> CreateRenderer(const BingoOptions& options);
// The window backend's event pump and audio, for runs that are not headless (nothing when the
// backend could not be loaded). Call after the renderer is installed and before the UI.
void InstallWindowSystems(engine::Application& app, const BingoOptions& options);
