// The bridge in use: one per application, the off-device form unless another is installed.
#include "sdk/core/platform/NativePlatform.h"

#include "engine/app/Application.h"
#include "sdk/core/platform/PlatformEditor.h"

namespace Mox::SDK {

// The bridge used while no application runs (tools and tests without a frame loop) is the
// process's InstanceSlot.
using Detached = engine::InstanceSlot<NativePlatform>;

NativePlatform& NativePlatform::Instance() {
  if (engine::Application* app = engine::Application::Current()) {
    if (NativePlatform* bridge = app->FindService<NativePlatform>()) return *bridge;
  } else if (NativePlatform* bridge = Detached::Find()) {
    return *bridge;
  }
  return Install(std::make_unique<PlatformEditor>());
}

NativePlatform& NativePlatform::Install(std::unique_ptr<NativePlatform> bridge) {
  if (engine::Application* app = engine::Application::Current())
    return app->InstallService<NativePlatform>(std::move(bridge));
  return Detached::Set(std::move(bridge));
}

}  // namespace Mox::SDK
