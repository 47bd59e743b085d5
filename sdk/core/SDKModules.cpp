// The process-wide table of SDK module entry points.
#include "sdk/core/SDKModules.h"

namespace Mox::SDK {

SDKModules& SDKModules::Get() {
  static SDKModules modules;
  return modules;
}

}  // namespace Mox::SDK
