// The bridge in use: one per application, the off-device form unless another is installed.
#include "sdk/core/platform/NativePlatform.h"

#include "engine/app/Application.h"
#include "sdk/core/platform/PlatformEditor.h"

namespace Mox::SDK {

namespace {
// The bridge used while no application runs (tools and tests without a frame loop).
std::unique_ptr<NativePlatform>& Detached() {
  static std::unique_ptr<NativePlatform> bridge;
  return bridge;
}
}  // namespace

NativePlatform& NativePlatform::Instance() {
  if (engine::Application* app = engine::Application::Current()) {
    if (NativePlatform* bridge = app->FindService<NativePlatform>()) return *bridge;
  } else if (Detached()) {
    return *Detached();
  }
  return Install(std::make_unique<PlatformEditor>());
}

NativePlatform& NativePlatform::Install(std::unique_ptr<NativePlatform> bridge) {
  if (engine::Application* app = engine::Application::Current())
    return app->InstallService<NativePlatform>(std::move(bridge));
  Detached() = std::move(bridge);
  return *Detached();
}

}  // namespace Mox::SDK
