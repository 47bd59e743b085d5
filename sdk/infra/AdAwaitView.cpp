// The ad-waiting view's once-a-second readiness check.
#include "sdk/infra/AdAwaitView.h"

#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "sdk/core/MoxSDKHelper.h"

namespace Mox::SDK {

// SetParam arms the wait, and Update sums frame time and acts once a second, ending in a shown
// video or a plain close.
void AdAwaitView::ReadProperties(engine::PropertyReader& props) { props.Read("waitTime", waitTime); }

void AdAwaitView::SetParam(std::string scene, std::function<void()> onWatched) {
  sceneName = std::move(scene);
  callback = std::move(onWatched);
  isWaiting = true;
}

void AdAwaitView::Update() {
  if (!isWaiting) return;
  elapse += static_cast<float>(engine::Time::deltaTime());
  if (elapse < 1.0f) return;
  elapse = 0;
  waitTime -= 1;
  // Readiness is asked before the timeout test, so a waitTime of 3 gives three checks, and the
  // last can still show a video.
  if (MoxSDKHelper::Instance().isRewardVideoReady()) {
    isWaiting = false;
    MoxSDKHelper::Instance().showRewardVideoAd(sceneName, callback);
    Close();
    return;
  }
  if (waitTime <= 0) {
    isWaiting = false;
    Close();
  }
}

}  // namespace Mox::SDK
