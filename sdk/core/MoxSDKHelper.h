// The game's way into the SDK: login, the organic / audit-mode switches, the SDK screens and
// the three kinds of ads. Organic users never see the cash-style screens. A rewarded video
// calls its caller back once per earned reward (the AdReward answer) and counts one
// watch-video completion towards cash-out; when no video is ready the ad-waiting view gives
// it up to 3 seconds. Depends on: NativePlatform, SDKUIManager, SDKModules.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Mox::SDK {

// How one rewarded-video request ended, told once per request: the reward was earned; the
// video was shown and closed without it; it failed to load or to show; none was ready within
// the ad-waiting view's wait (or another request was already waiting there).
enum class RewardVideoEnd { Rewarded, NotRewarded, Failed, NoneReady };

class MoxSDKHelper {
 public:
  static MoxSDKHelper& Instance();

  // ---- login --------------------------------------------------------------------------------
  // Opens the waiting view and starts the native SDK. On success: hides the waiting view,
  // initialises the SDK models, then callback(true). On failure: callback(false) and the
  // waiting view stays (the caller decides whether to retry).
  void Login(std::function<void(bool)> callback);
  // Takes down the login's waiting view after a failed login that will not be retried, so
  // that the screen the caller shows instead can be used.
  void EndLoginWaiting();
  // The SDK models in their order, then the day monitor.
  void InitModel();

  // ---- switches -----------------------------------------------------------------------------
  bool isOrganic();
  // Audit mode: cash-only elements hidden, cash shown as diamonds (the same as isOrganic).
  bool isAuditMode() { return isOrganic(); }
  // The remote configuration is loaded and its earn switch is 1.
  bool isOpenEarned();

  // ---- SDK screens (none of them opens for an organic user) -------------------------------
  void ShowWithdraw();
  void ShowRateUs();
  void ShowScratchCard();
  // The slot view calls `callback` when it is done; a missing callback is fine.
  void ShowLuckySlot(std::function<void(bool)> callback);

  // ---- ads ----------------------------------------------------------------------------------
  void ShowBannerAd(const std::string& sceneName, std::function<void(const std::string&)> callback);
  void hideBannerAd();
  void destroyBanner();
  bool isBannerReady();
  // The callback receives the raw ad-state names.
  void showInterstitialAd(const std::string& sceneName, std::function<void(const std::string&)> callback);
  bool isInterstitialReady();
  // `callback` runs once per earned reward, never for a skipped or failed ad. `onEnd`, when
  // given, hears once how the request ended, whatever the answer (the first of them: a reward
  // after the video closed still pays through `callback`), so that a caller's wait always ends.
  void showRewardVideoAd(const std::string& sceneName, std::function<void()> callback,
                         std::function<void(RewardVideoEnd)> onEnd = {});
  bool isRewardVideoReady();

  // Kept for callers of the older interface: does nothing and never calls back.
  void doCommonUserInfo(std::function<void(bool, const nlohmann::ordered_json&)> callback);
};

}  // namespace Mox::SDK
