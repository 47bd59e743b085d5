// The waiting screen shown when a rewarded video is asked for but none is ready. Once a
// second, for at most `waitTime` seconds, it asks whether a video is ready; when one is, it
// shows it (through the facade, so the reward counts as usual) and closes; otherwise it
// closes after the wait and the caller's callback is never called. Depends on: MoxSDKHelper.
#pragma once

#include "sdk/infra/SDKUIView.h"

#include <functional>
#include <string>

namespace Mox::SDK {

class AdAwaitView : public SDKUIView {
 public:
  // Stores the request and starts waiting.
  void SetParam(std::string sceneName, std::function<void()> callback);

  void ReadProperties(engine::PropertyReader& props) override;

  int waitTime = 3;  // seconds left
  std::string sceneName;
  std::function<void()> callback;
  bool isWaiting = false;
  float elapse = 0;

 protected:
  void Update() override;
};

}  // namespace Mox::SDK
