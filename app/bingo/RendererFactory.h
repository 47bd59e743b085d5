// Chooses the renderer for a run. Headless runs (and builds without a window backend) get
// the null renderer; a window backend plugs in here.
#pragma once

#include "app/bingo/BingoOptions.h"
#include "engine/render/Renderer.h"

#include <memory>

// The renderer for these options (never null).
std::unique_ptr<engine::Renderer> CreateRenderer(const BingoOptions& options);
