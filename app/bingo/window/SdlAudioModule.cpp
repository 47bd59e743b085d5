// The SDL2_mixer audio backend as the bingo program loads it: a module of its own, so that
// runs that cannot sound never map the mixer and its decoders.
#include "app/bingo/window/WindowBackend.h"
#include "engine/sdl/SdlAudioBackend.h"

namespace {

void InstallSdlAudio(engine::Application& app) {
  // SDL's dummy audio driver is never opened: nothing would sound, and its mixing thread
  // only costs time and memory.
  engine::SdlAudioBackend::Install(app, /*openDummy=*/false);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const BingoAudioBackend* BingoAudioBackendEntry() {
  static const BingoAudioBackend backend = [] {
    BingoAudioBackend b;
    b.install = &InstallSdlAudio;
    return b;
  }();
  return &backend;
}
