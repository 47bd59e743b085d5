// The current game's table of SDK module entry points.
#include "sdk/core/SDKModules.h"

#include "engine/core/Services.h"

namespace Mox::SDK {

SDKModules& SDKModules::Get() { return engine::Current<SDKModules>(); }

}  // namespace Mox::SDK
