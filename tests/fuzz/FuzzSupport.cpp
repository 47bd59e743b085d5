// Fuzz target set-up.
#include "FuzzSupport.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/GameServices.h"

#include <filesystem>

namespace fuzzsupport {

void Init() {
  static const bool done = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Assets::SetRoot(std::filesystem::path(BINGO_SOURCE_DIR) / "resources");
    // One game for all the inputs of the process, kept to its end.
    static engine::Services services;
    DeclareGameServices(services);
    return true;
  }();
  (void)done;
}

}  // namespace fuzzsupport
