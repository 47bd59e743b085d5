// The installed scratch-card host and its fallback.
#include "scratch/ScratchCardHost.h"

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Mox::SDK {

namespace {

class FallbackHost final : public ScratchCardHost {
 public:
  int RandomIndex(int count) override { return count <= 0 ? -1 : engine::Random::Shared().Range(0, count); }
  void FlyEffect(engine::SceneObject* icon, engine::SceneObject*, float, int) override {
    // No flight takes place here, so nothing would remove the icon on landing; it is destroyed at
    // once.
    if (icon) icon->Destroy();
  }
  bool RunAction(std::string_view) override { return false; }
};

// Returns the pointer by reference, so Install can write through it. As a function-local static it
// is initialised before its first use, however early a caller installs a host.
ScratchCardHost*& Installed() {
  static ScratchCardHost* host = nullptr;
  return host;
}

}  // namespace

ScratchCardHost& ScratchCardHost::Get() {
  static FallbackHost fallback;
  ScratchCardHost* host = Installed();
  return host ? *host : fallback;
}

void ScratchCardHost::Install(ScratchCardHost* host) { Installed() = host; }

}  // namespace Mox::SDK
