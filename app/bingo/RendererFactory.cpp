// Renderer choice and the loading of the window and audio backends: on the desktop the
// modules bingo-window.so and bingo-audio.so from the program's own folder, each loaded at
// most once and kept to the end of the process; in the browser build the backends linked
// into the program.
#include "app/bingo/RendererFactory.h"

#include "app/bingo/window/WindowBackend.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <strings.h>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#endif

namespace {

constexpr engine::Vec2 kScreenSize{720, 1280};

#if !defined(__EMSCRIPTEN__)
// The entry point `entryName` of the module `name` beside the running program; null (logged)
// when the module is missing or does not load.
void* ModuleEntry(const char* name, const char* entryName) {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    engine::Log::Errorf("bingo: the program's own folder is unknown ({}); no {}", error.message(), name);
    return nullptr;
  }
  const std::filesystem::path file = exe.parent_path() / name;
  // Never closed: SDL keeps threads and exit handlers inside it.
  void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    engine::Log::Errorf("bingo: {} could not be loaded: {}", name, why ? why : file.string());
    return nullptr;
  }
  void* entry = dlsym(module, entryName);
  if (!entry) engine::Log::Errorf("bingo: '{}' has no entry point {}", file.string(), entryName);
  return entry;
}

// A table from a module that comes from another build is refused instead of called.
const BingoWindowBackend* LoadWindowModule() {
  using Entry = const BingoWindowBackend* (*)();
  auto entry = reinterpret_cast<Entry>(ModuleEntry("bingo-window.so", kBingoWindowBackendEntryName));
  const BingoWindowBackend* backend = entry ? entry() : nullptr;
  if (!entry) return nullptr;
  if (!backend || backend->version != BingoWindowBackend::kVersion || backend->optionsSize != sizeof(BingoOptions) ||
      !backend->createRenderer || !backend->installInput) {
    engine::Log::Error("bingo: bingo-window.so is not this build's window backend");
    return nullptr;
  }
  return backend;
}

const BingoAudioBackend* LoadAudioModule() {
  using Entry = const BingoAudioBackend* (*)();
  auto entry = reinterpret_cast<Entry>(ModuleEntry("bingo-audio.so", kBingoAudioBackendEntryName));
  if (!entry) return nullptr;
  const BingoAudioBackend* backend = entry();
  if (!backend || backend->version != BingoAudioBackend::kVersion || !backend->install) {
    engine::Log::Error("bingo: bingo-audio.so is not this build's audio backend");
    return nullptr;
  }
  return backend;
}
#endif

const BingoWindowBackend* WindowBackend() {
#if defined(__EMSCRIPTEN__)
  return BingoWindowBackendEntry();
#else
  static const BingoWindowBackend* const backend = LoadWindowModule();
  return backend;
#endif
}

const BingoAudioBackend* AudioBackend() {
#if defined(__EMSCRIPTEN__)
  return BingoAudioBackendEntry();
#else
  static const BingoAudioBackend* const backend = LoadAudioModule();
  return backend;
#endif
}

// SDL_AUDIODRIVER=dummy: SDL would only pretend to play, so nothing can be heard.
bool AudioDriverIsDummy() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && strcasecmp(driver, "dummy") == 0;
}

}  // namespace

std::unique_ptr<engine::Renderer> CreateRenderer(const BingoOptions& options) {
  if (options.headless) return std::make_unique<engine::NullRenderer>(kScreenSize);
  if (const BingoWindowBackend* backend = WindowBackend()) {
    if (auto renderer = backend->createRenderer(options)) return renderer;
  }
  engine::Log::Info("bingo: no SDL renderer; running headless");
  return std::make_unique<engine::NullRenderer>(kScreenSize);
}

void InstallWindowSystems(engine::Application& app, const BingoOptions& options) {
  if (options.headless) return;
  if (const BingoWindowBackend* backend = WindowBackend()) backend->installInput(app);
  // With the dummy driver the headless audio backend stands in: clip lengths come from the
  // files' headers, as a silent mixer's would, and the mixer is never loaded.
  if (AudioDriverIsDummy()) {
    engine::Log::Info("SdlAudio: the audio driver is 'dummy'; the game runs silent");
    return;
  }
  if (const BingoAudioBackend* backend = AudioBackend()) backend->install(app);
}
