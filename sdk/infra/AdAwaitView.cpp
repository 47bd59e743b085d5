// The ad-waiting view's once-a-second readiness check.
#include "sdk/infra/AdAwaitView.h"

#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "sdk/core/MoxSDKHelper.h"

namespace Mox::SDK {

// Polls once a second for a rewarded video while a request is waiting, then settles that request.
// SetParam arms it, Update hands the request to the facade or gives up, and OnDestroy covers a
// view removed early. The end callback is moved out of its field before use, so this view cannot
// call it twice.
void AdAwaitView::ReadProperties(engine::PropertyReader& props) { props.Read("waitTime", waitTime); }

void AdAwaitView::SetParam(std::string scene, std::function<void()> onWatched,
                           std::function<void(RewardVideoEnd)> end) {
  sceneName = std::move(scene);
  callback = std::move(onWatched);
  onEnd = std::move(end);
  isWaiting = true;
}

void AdAwaitView::StopWaiting(std::optional<RewardVideoEnd> how) {
  isWaiting = false;
  std::function<void(RewardVideoEnd)> end = std::move(onEnd);
  onEnd = nullptr;
  if (how && end) end(*how);
}

void AdAwaitView::Update() {
  if (!isWaiting) return;
  elapse += static_cast<float>(engine::Time::deltaTime());
  if (elapse < 1.0f) return;
  elapse = 0;
  waitTime -= 1;
  if (MoxSDKHelper::Instance().isRewardVideoReady()) {
    // Taken out before StopWaiting, which would otherwise discard it; the facade now owns
    // reporting the end.
    std::function<void(RewardVideoEnd)> end = std::move(onEnd);
    StopWaiting(std::nullopt);
    MoxSDKHelper::Instance().showRewardVideoAd(sceneName, callback, std::move(end));
    Close();
    return;
  }
  if (waitTime <= 0) {
    Close();
    StopWaiting(RewardVideoEnd::NoneReady);
  }
}

void AdAwaitView::OnDestroy() {
  if (isWaiting) StopWaiting(RewardVideoEnd::NoneReady);
}

}  // namespace Mox::SDK
