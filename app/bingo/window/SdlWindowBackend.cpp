// The SDL2 window backend: chooses a window or the offscreen renderer and installs the
// event pump for it. Everything in this file runs only in runs that draw.
#include "app/bingo/window/WindowBackend.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRasterCache.h"
#include "engine/sdl/SdlRenderer.h"

#include <filesystem>

namespace {

std::unique_ptr<engine::Renderer> CreateSdlRenderer(const BingoOptions& options) {
  constexpr engine::Vec2 kSize{720, 1280};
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
  return engine::SdlRenderer::Create(offscreenOptions);
}

void InstallSdlInput(engine::Application& app) { engine::SdlInput::Install(app); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const BingoWindowBackend* BingoWindowBackendEntry() {
  static const BingoWindowBackend backend = [] {
    BingoWindowBackend b;
    b.createRenderer = &CreateSdlRenderer;
    b.installInput = &InstallSdlInput;
    return b;
  }();
  return &backend;
}
