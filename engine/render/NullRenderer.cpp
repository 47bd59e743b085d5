// The headless renderer.
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Refuses every screenshot: logs the requested path as an error and returns false.
bool NullRenderer::SaveScreenshot(const std::string& path) {
  Log::Errorf("screenshot '{}': needs a renderer (this run has none)", path);
  return false;
}

}  // namespace engine
