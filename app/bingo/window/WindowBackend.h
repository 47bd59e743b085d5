// What the window backend gives the bingo program: the SDL2 renderer (a window, else
// offscreen) with its event pump, and the SDL2_mixer audio. On the desktop they are the
// modules bingo-window.so and bingo-audio.so beside the program, loaded only by runs that
// draw (the audio only when a sound could be heard), so a headless run maps no SDL, image,
// font or audio library; the browser build links both in.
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
  // The event pump, when the installed renderer is SDL's.
  void (*installInput)(engine::Application& app) = nullptr;
};

struct BingoAudioBackend {
  static constexpr int kVersion = 1;
  int version = kVersion;
  // Makes SDL2_mixer the application's audio backend.
  void (*install)(engine::Application& app) = nullptr;
};

// The modules' exported entry points (C names, so that dlsym finds them).
extern "C" const BingoWindowBackend* BingoWindowBackendEntry();
extern "C" const BingoAudioBackend* BingoAudioBackendEntry();
inline constexpr const char* kBingoWindowBackendEntryName = "BingoWindowBackendEntry";
inline constexpr const char* kBingoAudioBackendEntryName = "BingoAudioBackendEntry";
