// The installed scratch-card host and its fallback.
#include "scratch/ScratchCardHost.h"

#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Mox::SDK {

namespace {

// Stands in while no host is installed. It keeps no state, and it refuses named actions by
// returning false.
class FallbackHost final : public ScratchCardHost {
 public:
  int RandomIndex(int count) override { return count <= 0 ? -1 : engine::Random::Shared().Range(0, count); }
  void FlyEffect(engine::SceneObject* icon, engine::SceneObject*, float, int) override {
    // Nothing will fly the icon and remove it on landing, so it is destroyed at once.
    if (icon) icon->Destroy();
  }
  bool RunAction(std::string_view) override { return false; }
};

// The current game's host, when one is installed.
struct InstalledHost {
  ScratchCardHost* host = nullptr;
};

}  // namespace

ScratchCardHost& ScratchCardHost::Get() {
  // Looked up on each call, so an Install takes effect from the next Get. The pointer isn't owned:
  // a host has to outlive its installation.
  ScratchCardHost* host = engine::Current<InstalledHost>().host;
  return host ? *host : engine::Current<FallbackHost>();
}

void ScratchCardHost::Install(ScratchCardHost* host) { engine::Current<InstalledHost>().host = host; }

}  // namespace Mox::SDK
