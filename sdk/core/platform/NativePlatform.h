// The one way from the SDK to the device: attribution and identity, ads, analytics, remote
// values, the store and mail, vibration and quitting. The rest of the program only calls
// NativePlatform::Instance(), which off the device is a PlatformEditor. Calls that answer
// later bind a callback on the SDK root and are answered through "SDKCallBack" messages on
// the main thread. Depends on: nlohmann json.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Mox::SDK {

class NativePlatform {
 public:
  using BoolCallback = std::function<void(bool)>;
  using TextCallback = std::function<void(const std::string&)>;
  using ResultCallback = std::function<void(bool ok, const std::string& text)>;

  virtual ~NativePlatform() = default;

  // The bridge of the running application, made on first use (off the device: PlatformEditor).
  static NativePlatform& Instance();
  // Installs a bridge for the running application (the device form, or a test's).
  static NativePlatform& Install(std::unique_ptr<NativePlatform> bridge);

  // ---- start and identity -------------------------------------------------------------------
  // Starts the native SDK; answers once: true when it is ready and the user info is loaded.
  virtual void SDKInit(BoolCallback callback) = 0;
  virtual void CopyToClipBoard(const std::string& content) = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void SendEmail() = 0;
  // OpenUrl that says whether the address went to a handler (false: refused, or nothing on
  // this device can open it). The device's bridge hands every address on.
  virtual bool TryOpenUrl(const std::string& url) {
    OpenUrl(url);
    return true;
  }
  // Opens a mail draft to `address`; false when it cannot (no mail program, a bad address).
  // The device's bridge opens its mail composer as SendEmail does.
  virtual bool SendEmailTo(const std::string& address) {
    (void)address;
    SendEmail();
    return true;
  }
  virtual std::string GetCountryCode() = 0;
  virtual std::string GetAppUserId() = 0;
  virtual std::string GetChannel() = 0;
  virtual std::string GetSysUserId() = 0;
  virtual std::string GetAppsFlyerUid() = 0;
  // The attribution verdict, stable for the run: true switches the game into audit mode.
  virtual bool IsOrganic() = 0;
  virtual void JumpToAppStore() = 0;
  virtual std::string GetAndroidId() = 0;
  virtual std::string GetPackageName() = 0;
  virtual int GetAppVersion() = 0;
  virtual std::string GetOS() = 0;
  virtual std::string GetPhoneBrand() = 0;
  virtual std::string GetPhoneModel() = 0;
  virtual int GetSdkVersionCode() = 0;
  virtual std::string GetSystemVersion() = 0;
  virtual std::string GetGaid() = 0;
  // The user info as one JSON text; empty when none is loaded.
  virtual std::string GetUserData() = 0;

  // ---- analytics (fire and forget) ----------------------------------------------------------
  virtual void ReportEvent(const std::string& eventId, const nlohmann::ordered_json& param) = 0;
  virtual void TracePageExposure(const std::string& pageId, const std::string& pageTitle) = 0;
  virtual void TraceElementClick(const std::string& elementPosition, const std::string& elementTitle) = 0;

  // ---- ads: shows answer with ad-state names, one message per state -------------------------
  virtual void ShowBannerAd(const std::string& sceneName, TextCallback callback) = 0;
  virtual void HideBannerAd() = 0;
  virtual void DestroyBanner() = 0;
  virtual bool IsBannerReady() = 0;
  virtual void ShowInterstitialAd(const std::string& sceneName, TextCallback callback) = 0;
  virtual bool IsInterstitialReady() = 0;
  // AdReward is answered only when the user has earned the reward.
  virtual void ShowRewardVideoAd(const std::string& sceneName, TextCallback callback) = 0;
  // True only when a show would play an ad at once.
  virtual bool IsRewardVideoReady() = 0;

  // ---- server and remote values -------------------------------------------------------------
  virtual void DoCommonUserInfo(ResultCallback callback) = 0;
  virtual void GetRemoteConfig(ResultCallback callback) = 0;
  virtual std::string GetRemoteByString(const std::string& key, const std::string& defaultValue) = 0;
  virtual int GetRemoteByInt(const std::string& key, int defaultValue) = 0;
  virtual float GetRemoteByFloat(const std::string& key, float defaultValue) = 0;
  virtual bool GetRemoteByBoolean(const std::string& key, bool defaultValue) = 0;

  // ---- device -------------------------------------------------------------------------------
  virtual void QuitApp() = 0;
  virtual void Vibrate(int time) = 0;
};

}  // namespace Mox::SDK
