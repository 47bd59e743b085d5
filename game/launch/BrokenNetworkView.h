// BrokenNetworkView: the dead end shown when the SDK login keeps failing; its only button
// quits the application through the native bridge. Depends on BaseUI and NativePlatform.
#pragma once

#include "framework/ui/BaseUI.h"

class BrokenNetworkView : public Mox::BaseUI {
 public:
  // Bound to the view's close button.
  void OnClickClose();

 protected:
  void OnAwake() override;
};
