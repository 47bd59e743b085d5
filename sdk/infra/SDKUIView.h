// The base component of every SDK view (on the root of its object template): its type and
// the listener that follows it. Views derive from it and close themselves through it.
#pragma once

#include "engine/scene/Component.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/MoxSDKViewListener.h"

#include <memory>

namespace Mox::SDK {

class SDKUIView : public engine::Component {
 public:
  // Deactivates the view and keeps it (SDKUIManager::Hide).
  void Hide();
  // Destroys the view at the end of the frame (SDKUIManager::Close).
  void Close();
  // Bound to a view's close button.
  void OnClickCloseView() { Close(); }

  std::shared_ptr<MoxSDKViewListener> listener;
  MoxSdkUIType uiType = MoxSdkUIType::None;
};

}  // namespace Mox::SDK
