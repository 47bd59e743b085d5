// Follows one SDK view's life: override what you need; every operation is empty by default.
#pragma once

#include <string>

namespace Mox::SDK {

class MoxSDKViewListener {
 public:
  virtual ~MoxSDKViewListener() = default;
  // The view was just created (before it is placed and activated).
  virtual void OnShow() {}
  // The view is up: after its creation, or when an existing view is shown again.
  virtual void OnOpen() {}
  // The view could not be shown (e.g. "config is null").
  virtual void OnFail(const std::string& error) { (void)error; }
  virtual void OnHide() {}
  // The view is being closed and will be destroyed at the end of the frame.
  virtual void OnDestroy() {}
};

}  // namespace Mox::SDK
