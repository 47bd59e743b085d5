// The bridge off the device: fixed or locally stored answers, logged calls for what needs a
// device, simulated ads, and the user info and remote configuration fetched from the maker's
// server (or mox-devserver) with signed requests. Answers that the device would send later
// go through the same "SDKCallBack" message path, on a later frame. The clipboard is kept in
// memory unless the program installs a system clipboard; web addresses, shipped documents and
// mail drafts open through a program-installed opener or the desktop's handler, never a shell. Depends on: SDKStartup,
// NetDataUtils, SDKModules, MoxSDKUtils, engine prefs.
#pragma once

#include "sdk/core/platform/NativePlatform.h"

#include <functional>
#include <string>
#include <string_view>

namespace Mox::SDK {

class PlatformEditor : public NativePlatform {
 public:
  static constexpr std::string_view kUserInfoPath = "/vextra-webapi-sdk/api/doCommonUserInfo";
  static constexpr std::string_view kRemoteConfigPath = "/vextra-webapi-sdk/api/getPayOldClientConfig";

  // ---- desktop seams ------------------------------------------------------------------------
  // Where copied text goes (e.g. SDL's clipboard); without one it stays in memory.
  static void SetClipboardSink(std::function<void(const std::string&)> sink);
  // The last text copied.
  static const std::string& ClipboardText();
  // What opens an address (e.g. SDL_OpenURL, the browser's page); without one the desktop's
  // handler is started directly (no shell) when there is a display.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  // True for an http or https address without spaces or control characters.
  static bool IsOpenableUrl(std::string_view url);
  // True for a "file://" address of a file shipped with the game: an absolute path of plain
  // path characters to an existing file under the assets folder.
  static bool IsShippedFileUrl(std::string_view url);
  // True for a plain mail address (local@domain.tld, letters, digits and . _ % + -), the only
  // kind a "mailto:" draft is made for.
  static bool IsMailAddress(std::string_view address);

  void SDKInit(BoolCallback callback) override;
  void CopyToClipBoard(const std::string& content) override;
  void OpenUrl(const std::string& url) override;
  void SendEmail() override;
  bool TryOpenUrl(const std::string& url) override;
  bool SendEmailTo(const std::string& address) override;
  std::string GetCountryCode() override { return "HK"; }
  std::string GetAppUserId() override { return GetAndroidId(); }
  std::string GetChannel() override;
  std::string GetSysUserId() override;
  std::string GetAppsFlyerUid() override;
  bool IsOrganic() override;
  void JumpToAppStore() override;
  std::string GetAndroidId() override;
  std::string GetPackageName() override;
  int GetAppVersion() override;
  std::string GetOS() override { return "android"; }
  std::string GetPhoneBrand() override { return "unknown"; }
  std::string GetPhoneModel() override { return "window"; }
  int GetSdkVersionCode() override;
  std::string GetSystemVersion() override { return "11"; }
  std::string GetGaid() override;
  std::string GetUserData() override;

  void ReportEvent(const std::string& eventId, const nlohmann::ordered_json& param) override;
  void TracePageExposure(const std::string& pageId, const std::string& pageTitle) override;
  void TraceElementClick(const std::string& elementPosition, const std::string& elementTitle) override;

  void ShowBannerAd(const std::string& sceneName, TextCallback callback) override;
  void HideBannerAd() override;
  void DestroyBanner() override;
  bool IsBannerReady() override { return SimulationAd(); }
  void ShowInterstitialAd(const std::string& sceneName, TextCallback callback) override;
  bool IsInterstitialReady() override { return SimulationAd(); }
  void ShowRewardVideoAd(const std::string& sceneName, TextCallback callback) override;
  bool IsRewardVideoReady() override { return SimulationAd(); }

  void DoCommonUserInfo(ResultCallback callback) override;
  void GetRemoteConfig(ResultCallback callback) override;
  std::string GetRemoteByString(const std::string&, const std::string& defaultValue) override { return defaultValue; }
  int GetRemoteByInt(const std::string&, int defaultValue) override { return defaultValue; }
  float GetRemoteByFloat(const std::string&, float defaultValue) override { return defaultValue; }
  bool GetRemoteByBoolean(const std::string&, bool defaultValue) override { return defaultValue; }

  // Off the device the application itself ends (exit code 0).
  void QuitApp() override;
  void Vibrate(int time) override;

 private:
  static bool SimulationAd();
  // The text stored under `key`, or a fresh random text of `length` stored there first.
  static std::string StoredId(std::string_view key, int length);
  // Binds `callback` on the SDK root and queues the answers to it, in order, for a later frame.
  static void Answer(TextCallback callback, std::initializer_list<std::string_view> payloads);
  // The user-info field `name` as text; empty when there's no user info or no such text.
  static std::string UserInfoText(std::string_view name, bool& loaded);
  void Request(std::string_view path, nlohmann::ordered_json params, bool logData, ResultCallback callback);
};

}  // namespace Mox::SDK
