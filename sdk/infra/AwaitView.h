// The waiting screen shown while the SDK logs in. It has no behaviour of its own.
#pragma once

#include "sdk/infra/SDKUIView.h"

namespace Mox::SDK {

class AwaitView : public SDKUIView {};

}  // namespace Mox::SDK
