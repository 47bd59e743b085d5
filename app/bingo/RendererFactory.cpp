// Renderer choice: the null renderer for headless runs; otherwise an SDL window, or the SDL
// offscreen renderer when no window can be opened (no display).
#include "app/bingo/RendererFactory.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/sdl/SdlRasterCache.h"
#include "engine/sdl/SdlRenderer.h"

std::unique_ptr<engine::Renderer> CreateRenderer(const BingoOptions& options) {
  constexpr engine::Vec2 kSize{720, 1280};
  if (options.headless) return std::make_unique<engine::NullRenderer>(kSize);
  using Mode = engine::SdlRendererOptions::Mode;
  engine::SdlRendererOptions windowOptions{Mode::Window, kSize, "Bingo"};
  // A launch reads the sprites rasterised by an earlier one.
  windowOptions.rasterCacheDir = engine::DefaultRasterCacheDir();
  // The window opens at the size it was left at, kept beside the preferences.
  const std::filesystem::path data =
      options.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(options.dataDir);
  if (!data.empty()) windowOptions.windowSizeFile = data / "window-size";
  if (auto window = engine::SdlRenderer::Create(windowOptions)) return window;
  engine::Log::Info("bingo: no window could be opened; drawing offscreen");
  engine::SdlRendererOptions offscreenOptions{Mode::Offscreen, kSize};
  offscreenOptions.rasterCacheDir = windowOptions.rasterCacheDir;
  // On a stepped clock only the screenshots are ever looked at.
  offscreenOptions.drawOnDemand = options.fast;
  if (auto offscreen = engine::SdlRenderer::Create(offscreenOptions)) return offscreen;
  engine::Log::Info("bingo: no SDL renderer; running headless");
  return std::make_unique<engine::NullRenderer>(kSize);
}
