// One button's rewarded video: it asks the facade for a video unless its last ask is still
// unanswered, pays the reward at most once per ask, and can ask again as soon as the ask has
// ended, whatever the answer (reward, closed without it, failed, none ready). The views that
// pay for a video hold one each, so that a tap during a video asks nothing twice and a video
// that does not pay never leaves the button dead. The callbacks outlive the ask's owner
// safely: an answer that comes after it is gone only reaches the callbacks, which check their
// own handles. Depends on: MoxSDKHelper.
#pragma once

#include "sdk/core/MoxSDKHelper.h"

#include <functional>
#include <memory>
#include <string>

namespace Mox::SDK {

class RewardVideoAsk {
 public:
  // Where the asks go: the facade's showRewardVideoAd unless another is given (a view's own
  // entry that tests and scripts replace).
  using ShowFunction = std::function<void(const std::string& sceneName, std::function<void()> onReward,
                                          std::function<void(RewardVideoEnd)> onEnd)>;
  RewardVideoAsk() = default;
  explicit RewardVideoAsk(ShowFunction show) : show_(std::move(show)) {}

  // True from an ask until its end.
  bool Waiting() const { return state_->waiting; }
  // Asks for a video; false, and nothing asked, while the last ask is still waiting.
  // `onReward` runs at most once for this ask; `onEnd` hears once how it ended.
  bool Ask(const std::string& sceneName, std::function<void()> onReward,
           std::function<void(RewardVideoEnd)> onEnd = {});

 private:
  struct State {
    bool waiting = false;
    int ask = 0;  // the number of the latest ask
  };
  ShowFunction show_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Mox::SDK
