// A button's rewarded-video asks, one at a time.
#include "sdk/core/RewardVideoAsk.h"

namespace Mox::SDK {

// Allows one ask at a time: each accepted ask gets its own number and paid flag, captured by the
// callbacks handed to the video call.
bool RewardVideoAsk::Ask(const std::string& sceneName, std::function<void()> onReward,
                         std::function<void(RewardVideoEnd)> onEnd) {
  if (state_->waiting) return false;
  state_->waiting = true;
  const int ask = ++state_->ask;
  auto paid = std::make_shared<bool>(false);
  std::weak_ptr<State> state = state_;
  auto pay = [paid, onReward = std::move(onReward)] {
    if (*paid) return;  // one video, one reward
    *paid = true;
    if (onReward) onReward();
  };
  auto end = [state, ask, onEnd = std::move(onEnd)](RewardVideoEnd how) {
    // Cleared before onEnd, so onEnd may Ask again at once. A repeated end from ask 1 while ask 2
    // waits finds 2 != 1 and leaves waiting set.
    if (auto s = state.lock(); s && s->ask == ask) s->waiting = false;
    if (onEnd) onEnd(how);
  };
  if (show_)
    show_(sceneName, std::move(pay), std::move(end));
  else
    MoxSDKHelper::Instance().showRewardVideoAd(sceneName, std::move(pay), std::move(end));
  return true;
}

}  // namespace Mox::SDK
