// Renderer choice and the loading of the window backend: on the desktop the module
// bingo-window.so from the program's own folder, loaded once and kept to the end of the
// process; in the browser build the backend linked into the program.
#include "app/bingo/RendererFactory.h"

#include "app/bingo/window/WindowBackend.h"
#include "engine/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#endif

namespace {

constexpr engine::Vec2 kScreenSize{720, 1280};

#if !defined(__EMSCRIPTEN__)
// The backend module beside the running program; null (logged) when it is missing, does not
// load, or comes from another build.
const BingoWindowBackend* LoadModule() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    engine::Log::Errorf("bingo: the program's own folder is unknown ({}); no window backend", error.message());
    return nullptr;
  }
  const std::filesystem::path file = exe.parent_path() / "bingo-window.so";
  // Never closed: SDL keeps threads and exit handlers inside it.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    engine::Log::Errorf("bingo: the window backend could not be loaded: {}", why ? why : file.string());
    return nullptr;
  }
  using Entry = const BingoWindowBackend* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(module, kBingoWindowBackendEntryName));
  const BingoWindowBackend* backend = entry ? entry() : nullptr;
  if (!backend || backend->version != BingoWindowBackend::kVersion || backend->optionsSize != sizeof(BingoOptions) ||
      !backend->createRenderer || !backend->installSystems) {
    engine::Log::Errorf("bingo: '{}' is not this build's window backend", file.string());
    return nullptr;
  }
  return backend;
}
#endif

const BingoWindowBackend* Backend() {
#if defined(__EMSCRIPTEN__)
  return BingoWindowBackendEntry();
#else
  static const BingoWindowBackend* const backend = LoadModule();
  return backend;
#endif
}

}  // namespace

std::unique_ptr<engine::Renderer> CreateRenderer(const BingoOptions& options) {
  if (options.headless) return std::make_unique<engine::NullRenderer>(kScreenSize);
  if (const BingoWindowBackend* backend = Backend()) {
    if (auto renderer = backend->createRenderer(options)) return renderer;
  }
  engine::Log::Info("bingo: no SDL renderer; running headless");
  return std::make_unique<engine::NullRenderer>(kScreenSize);
}

void InstallWindowSystems(engine::Application& app, const BingoOptions& options) {
  if (options.headless) return;
  if (const BingoWindowBackend* backend = Backend()) backend->installSystems(app);
}
