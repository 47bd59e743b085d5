// The waiting screen shown when a rewarded video is asked for but none is ready. Once a
// second, for at most `waitTime` seconds, it asks whether a video is ready; when one is, it
// shows it (through the facade, so the reward counts as usual) and closes; otherwise it
// closes after the wait, the caller's callback is never called and its end hears NoneReady
// (as it does when the view goes while still waiting). Depends on: MoxSDKHelper.
#pragma once

#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/SDKUIView.h"

#include <functional>
#include <optional>
#include <string>

namespace Mox::SDK {

class AdAwaitView : public SDKUIView {
 public:
  // Stores the request and starts waiting.
  void SetParam(std::string sceneName, std::function<void()> callback, std::function<void(RewardVideoEnd)> onEnd = {});

  void ReadProperties(engine::PropertyReader& props) override;

  int waitTime = 3;  // seconds left
  std::string sceneName;
  std::function<void()> callback;
  std::function<void(RewardVideoEnd)> onEnd;
  bool isWaiting = false;
  float elapse = 0;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // Stops waiting; the request's end hears `how` unless it is handed on.
  void StopWaiting(std::optional<RewardVideoEnd> how);
};

}  // namespace Mox::SDK
