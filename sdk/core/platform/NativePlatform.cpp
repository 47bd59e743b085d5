// The bridge in use: one per game, the off-device form unless another is installed.
#include "sdk/core/platform/NativePlatform.h"

#include "engine/core/Services.h"
#include "sdk/core/platform/PlatformEditor.h"

namespace Mox::SDK {

NativePlatform& NativePlatform::Instance() {
  if (NativePlatform* bridge = engine::Services::Current().Find<NativePlatform>()) return *bridge;
  return Install(std::make_unique<PlatformEditor>());
}

NativePlatform& NativePlatform::Install(std::unique_ptr<NativePlatform> bridge) {
  return engine::Services::Current().Install<NativePlatform>(std::move(bridge));
}

}  // namespace Mox::SDK
