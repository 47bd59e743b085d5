// Renderer choice: the null renderer until a window backend is wired in.
#include "app/bingo/RendererFactory.h"

#include "engine/core/Log.h"

std::unique_ptr<engine::Renderer> CreateRenderer(const BingoOptions& options) {
  if (!options.headless) engine::Log::Info("bingo: this build has no window backend; running headless");
  return std::make_unique<engine::NullRenderer>(engine::Vec2{720, 1280});
}
