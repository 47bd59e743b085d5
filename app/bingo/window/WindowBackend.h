// What the window backend gives the bingo program: the SDL2 renderer (a window, else
// offscreen), its event pump and its audio. On the desktop it is the module bingo-window.so
// beside the program, loaded only when a run asks for drawing, so a headless run maps no
// SDL, image, font or audio library; the browser build links it in.
#pragma once

#include "app/bingo/BingoOptions.h"

#include <memory>

namespace engine {
class Application;
class Renderer;
}  // namespace engine

struct BingoWindowBackend {
  // Bumped whenever this table or the types it passes change, so that a module left over
  // from another build is refused instead of called.
  static constexpr int kVersion = 1;
  int version = kVersion;
  std::size_t optionsSize = sizeof(BingoOptions);

  // An SDL window, else the SDL offscreen renderer; null when SDL can draw neither.
  std::unique_ptr<engine::Renderer> (*createRenderer)(const BingoOptions& options) = nullptr;
  // The event pump (when the installed renderer is SDL's) and the SDL audio backend.
  void (*installSystems)(engine::Application& app) = nullptr;
};

// The module's one exported entry point (a C name, so that dlsym finds it).
extern "C" const BingoWindowBackend* BingoWindowBackendEntry();
inline constexpr const char* kBingoWindowBackendEntryName = "BingoWindowBackendEntry";
