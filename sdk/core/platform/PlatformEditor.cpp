// The off-device bridge.
#include "sdk/core/platform/PlatformEditor.h"

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/NetDataUtils.h"
#include "sdk/core/RequestLog.h"
#include "sdk/core/SDKConstant.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/core/platform/NativeMessages.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Serves the bridge's calls from local state, preferences, the log and HTTP posts. SDKInit and the
// simulated interstitial and video bind a callback on the SDK root and queue "id|payload"
// messages, while the two server requests call their callback straight from the post's handlers.
// SDKInit chains those requests, user info first, and queues one final "1" or "0". The root has to
// exist before these calls: without it SDKInit answers false at once and the ads drop their
// callback. The clipboard and opener hooks are process-wide, shared by all bridge instances.
extern char** environ;
#endif

namespace Mox::SDK {

namespace {

struct DesktopSeams {
  std::function<void(const std::string&)> clipboardSink;
  std::string clipboard;
  std::function<bool(const std::string&)> urlOpener;
};

// Built on the first call, so the static setters can install hooks before any bridge has been
// made.
DesktopSeams& Seams() {
  static DesktopSeams seams;
  return seams;
}

// Opens an address with the desktop's handler, started directly (no shell) and reaped aside.
// The browser build has no such handler: its page installs a URL opener instead.
bool OpenWithDesktopHandler(const std::string& url) {
#if defined(__EMSCRIPTEN__)
  (void)url;
  // With no opener installed, the browser build reports the address as not opened and the caller
  // logs the warning.
  return false;
#else
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // One of the two must be set and non-empty: DISPLAY="" with WAYLAND_DISPLAY unset counts as no
  // display, and nothing is started.
  if (!(display && *display) && !(wayland && *wayland)) return false;
  pid_t pid = 0;
  std::string program = "xdg-open";
  // The array must end in a null pointer. The address travels as one argument, so its characters
  // are not split or interpreted on the way.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  // Zero means only that a child process was started. The function then returns true even if the
  // handler later fails to open the address.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // An exited child stays a zombie until it is waited for, and waiting here would hold the caller
  // until the handler ends. The pid is captured by value because this frame is gone by then.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

// "1" (a decimal integer equal to 1) means success.
bool IsSuccessPayload(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts no leading space or plus sign, and ptr == end refuses trailing text: "1"
  // and "01" succeed, while "+1", "1x" and empty text fail.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value == 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Desktop seams
// ---------------------------------------------------------------------------------------------
void PlatformEditor::SetClipboardSink(std::function<void(const std::string&)> sink) {
  Seams().clipboardSink = std::move(sink);
}
const std::string& PlatformEditor::ClipboardText() { return Seams().clipboard; }
void PlatformEditor::SetUrlOpener(std::function<bool(const std::string&)> opener) {
  Seams().urlOpener = std::move(opener);
}

bool PlatformEditor::IsOpenableUrl(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
  // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and be
  // refused as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool PlatformEditor::IsShippedFileUrl(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  // Unlike the web check, this comparison is case-sensitive.
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  const std::string_view path = url.substr(kScheme.size());
  if (path.empty() || path.front() != '/') return false;
  // With '%' refused, the path has no escapes that a handler could decode into a different path
  // from the one checked below.
  for (unsigned char c : path)
    if (!std::isalnum(c) && c != '/' && c != '.' && c != '_' && c != '-') return false;
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  // The path must already be in canonical form. One that contains ".." or runs through a symbolic
  // link resolves to other text and is refused, even if its target lies under the assets folder.
  if (ec || file.string() != path || !std::filesystem::is_regular_file(file, ec)) return false;
  const std::filesystem::path root = std::filesystem::weakly_canonical(engine::Assets::Root(), ec);
  if (ec || root.empty()) return false;
  // The closing slash keeps siblings out: with the root "/game/assets", the file
  // "/game/assets2/a.html" does not match.
  const std::string prefix = root.string() + "/";
  return file.string().compare(0, prefix.size(), prefix) == 0;
}

bool PlatformEditor::IsMailAddress(std::string_view address) {
  const size_t at = address.find('@');
  // Exactly one '@' is allowed, with at least one character before it.
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
  // Refusing '?' and '&' matters because in a "mailto:" address they introduce header fields such
  // as a subject.
  for (unsigned char c : local)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '%' && c != '+' && c != '-') return false;
  const size_t dot = domain.rfind('.');
  if (domain.empty() || dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return false;
  for (unsigned char c : domain)
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  return domain.front() != '-' && domain.find("..") == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------
bool PlatformEditor::SimulationAd() {
  // Answers the banner, interstitial and video readiness queries alike; without a root none is
  // ready. The show calls do not consult it.
  SDKStartup* root = SDKStartup::instance();
  return root && root->simulationAd;
}

// The length counts only when the id is first made, so changing it leaves ids already stored as
// they are.
std::string PlatformEditor::StoredId(std::string_view key, int length) {
  if (engine::Preferences::HasKey(key)) return engine::Preferences::GetString(key);
  std::string id = MoxSDKUtils::RandomString(length);
  engine::Preferences::SetString(key, id);
  // Written out at once, because an id lost before it is saved would be replaced by a different
  // random one on the next run.
  engine::Preferences::Flush();
  return id;
}

void PlatformEditor::Answer(TextCallback callback, std::initializer_list<std::string_view> payloads) {
  SDKStartup* root = SDKStartup::instance();
  if (!root) {
    engine::Log::Error("PlatformEditor: no SDK root to answer through; the call is dropped");
    return;
  }
  // One binding serves the whole list: with id "7" an interstitial queues "7|AdShown" and then
  // "7|AdHidden". The binding therefore has to outlast the first message.
  const std::string id = root->bindCallBack(std::move(callback));
  for (std::string_view payload : payloads)
    NativeMessages::Instance().Send(std::string(SDKStartup::kRootName), "SDKCallBack", id + "|" + std::string(payload));
}

std::string PlatformEditor::UserInfoText(std::string_view name, bool& loaded) {
  // Separates "no user info" from "user info without this text field", since both return empty
  // text. GetChannel depends on the difference.
  loaded = false;
  auto& current = SDKModules::Get().currentUserInfo;
  if (!current) return {};
  auto info = current();
  if (!info || !info->is_object()) return {};
  loaded = true;
  auto it = info->find(std::string(name));
  return it != info->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ---------------------------------------------------------------------------------------------
// Start and identity
// ---------------------------------------------------------------------------------------------
void PlatformEditor::SDKInit(BoolCallback callback) {
  SDKStartup* root = SDKStartup::instance();
  if (!root) {
    engine::Log::Error("PlatformEditor: SDKInit before the SDK root exists");
    // Called directly, because without a root there is nothing to bind the callback to or to
    // address a message to.
    if (callback) callback(false);
    return;
  }
  const std::string id = root->bindCallBack([callback](const std::string& payload) {
    if (callback) callback(IsSuccessPayload(payload));
  });
  // Holds only the id, so even a request that answers immediately reaches the caller through the
  // message queue and not inside SDKInit.
  auto answer = [id](bool ok) {
    NativeMessages::Instance().Send(std::string(SDKStartup::kRootName), "SDKCallBack", id + (ok ? "|1" : "|0"));
  };
  // The login waits for both answers: a server that answers with a user info or a remote
  // configuration it cannot have meant (members of the wrong kinds) is broken, and the login
  // fails so that the game retries. A remote configuration that could not be fetched at all
  // leaves the earn switch at its default, as on the device.
  DoCommonUserInfo([this, answer](bool ok, const std::string& text) {
    if (!ok) {
      answer(false);
      return;
    }
    // The hook is optional; when it is unset the text is accepted unchecked. A refusal ends the
    // login here, before the second request is sent.
    if (auto& format = SDKModules::Get().formatUserInfo; format && !format(text)) {
      answer(false);
      return;
    }
    GetRemoteConfig([answer](bool remoteOk, const std::string& remoteText) {
      auto& format = SDKModules::Get().formatRemoteConfig;
      // False only when a fetched text is refused by the hook. The order of the tests also keeps
      // the hook from being given an error message, which is what remoteText holds when remoteOk
      // is false.
      answer(!remoteOk || !format || format(remoteText));
    });
  });
}

void PlatformEditor::CopyToClipBoard(const std::string& content) {
  DesktopSeams& s = Seams();
  // Kept even when a sink is installed, so ClipboardText returns the last copy in both cases.
  s.clipboard = content;
  if (s.clipboardSink) s.clipboardSink(content);
}

void PlatformEditor::OpenUrl(const std::string& url) { (void)TryOpenUrl(url); }

bool PlatformEditor::TryOpenUrl(const std::string& url) {
  // Checked before the opener is chosen, so an installed opener also receives only addresses that
  // pass.
  if (!IsOpenableUrl(url) && !IsShippedFileUrl(url)) {
    engine::Log::Error("PlatformEditor: refused to open '" + url +
                       "' (only http and https addresses and the game's own documents open)");
    return false;
  }
  DesktopSeams& s = Seams();
  // An installed opener replaces the desktop handler; when it returns false the handler is not
  // tried as a fallback.
  const bool opened = s.urlOpener ? s.urlOpener(url) : OpenWithDesktopHandler(url);
  if (!opened) engine::Log::Warning("PlatformEditor: could not open " + url);
  return opened;
}

void PlatformEditor::SendEmail() { engine::Log::Info("<color=#FF0000>编辑器不支持发送Email</color>"); }

bool PlatformEditor::SendEmailTo(const std::string& address) {
  if (!IsMailAddress(address)) {
    engine::Log::Error("PlatformEditor: refused to write to '" + address + "' (not a plain mail address)");
    return false;
  }
  // Goes to the opener directly, since TryOpenUrl would refuse the "mailto:" scheme.
  const std::string url = "mailto:" + address;
  DesktopSeams& s = Seams();
  const bool opened = s.urlOpener ? s.urlOpener(url) : OpenWithDesktopHandler(url);
  if (!opened) engine::Log::Warning("PlatformEditor: could not open a mail draft to " + address);
  return opened;
}

std::string PlatformEditor::GetChannel() {
  bool loaded = false;
  std::string channel = UserInfoText("channel", loaded);
  // "gp" stands in only while no user info is loaded. Loaded info without a "channel" text gives
  // an empty channel.
  return loaded ? channel : "gp";
}

std::string PlatformEditor::GetSysUserId() {
  bool loaded = false;
  return UserInfoText("sysUserId", loaded);
}

std::string PlatformEditor::GetAppsFlyerUid() { return StoredId("SDK_APPSFLYER_UID", 32); }
// GetAppUserId returns this same id, so "androidID" and "appUserId" carry equal values in both
// requests.
std::string PlatformEditor::GetAndroidId() { return StoredId("SDK_ANDROID_ID", 16); }
std::string PlatformEditor::GetGaid() { return StoredId("SDK_GOOGLE_GAID", 64); }

bool PlatformEditor::IsOrganic() {
  SDKStartup* root = SDKStartup::instance();
  return root && root->isOrganic;
}

void PlatformEditor::JumpToAppStore() { engine::Log::Info("<color=#FF0000>编辑器不支持此跳转GooglePlay</color>"); }

std::string PlatformEditor::GetPackageName() {
  SDKStartup* root = SDKStartup::instance();
  return root ? root->packageName : std::string();
}

int PlatformEditor::GetAppVersion() {
  SDKStartup* root = SDKStartup::instance();
  return root ? root->appVersion : 0;
}

int PlatformEditor::GetSdkVersionCode() { return SDKConstant::SDKVersionCode; }

std::string PlatformEditor::GetUserData() {
  auto& current = SDKModules::Get().currentUserInfo;
  if (!current) return {};
  auto info = current();
  // Absent info gives empty text, as an unset hook does, so a caller can test for empty before
  // parsing.
  return info ? info->dump() : std::string();
}

// ---------------------------------------------------------------------------------------------
// Analytics
// ---------------------------------------------------------------------------------------------
void PlatformEditor::ReportEvent(const std::string& eventId, const nlohmann::ordered_json& param) {
  engine::Log::Info("<color=#00FF00>自定义事件:</color> " + eventId + " ,属性:" + param.dump());
}

void PlatformEditor::TracePageExposure(const std::string& pageId, const std::string& pageTitle) {
  engine::Log::Info("<color=#00FF00>页面上报:</color> " + pageId + " ,标题:" + pageTitle);
}

void PlatformEditor::TraceElementClick(const std::string& elementPosition, const std::string& elementTitle) {
  engine::Log::Info("<color=#00FF00>元素上报:</color> " + elementPosition + " ,标题:" + elementTitle);
}

// ---------------------------------------------------------------------------------------------
// Ads
// ---------------------------------------------------------------------------------------------
void PlatformEditor::ShowBannerAd(const std::string& sceneName, TextCallback) {
  // The callback is dropped, so a banner's caller hears no ad state from this bridge.
  engine::Log::Info("广告调用[show]-> banner: sceneName = " + sceneName);
}

void PlatformEditor::HideBannerAd() { engine::Log::Info("广告调用[hide]-> banner"); }
void PlatformEditor::DestroyBanner() { engine::Log::Info("广告调用[destroy]-> banner"); }

void PlatformEditor::ShowInterstitialAd(const std::string& sceneName, TextCallback callback) {
  engine::Log::Info("广告调用[show]-> interstitial: sceneName = " + sceneName);
  Answer(std::move(callback), {"AdShown", "AdHidden"});
}

// The simulated video pays through its AdReward answer alone: the facade counts the
// watch-video completion on that answer, so the bridge doesn't count one of its own.
void PlatformEditor::ShowRewardVideoAd(const std::string& sceneName, TextCallback callback) {
  engine::Log::Info("广告调用[show]-> video: sceneName = " + sceneName);
  Answer(std::move(callback), {"AdReward"});
}

// ---------------------------------------------------------------------------------------------
// Server requests
// ---------------------------------------------------------------------------------------------
void PlatformEditor::Request(std::string_view path, nlohmann::ordered_json params, bool logData,
                             ResultCallback callback) {
  // The callback is copied into both handlers, because either of them may be the one to run.
  NetDataUtils::Post(
      path, std::move(params),
      [callback, logData](const ResponseStruct& response) {
        // A post that came back can still be a failure. It is reported like a transport error,
        // with the response's message as the text.
        if (response.status != 200) {
          if (callback) callback(false, response.msg);
          return;
        }
        const std::string text = response.data.dump();
        // The level is tested first so that the answer is not masked for a line that would not be
        // written.
        if (logData && engine::Log::IsEnabled(engine::LogLevel::Debug))
          engine::Log::Debug("strData= " + RequestLog::MaskedText(text));
        if (callback) callback(true, text);
      },
      [callback](const std::string& error) {
        if (callback) callback(false, error);
      });
}

void PlatformEditor::DoCommonUserInfo(ResultCallback callback) {
  SDKStartup* root = SDKStartup::instance();
  // ordered_json keeps members in insertion order, so moving a line below changes the serialised
  // text.
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  p["appId"] = root ? root->appID : std::string();
  // The stored ids are created on first use, so building the first request can write to the
  // preferences.
  p["afId"] = GetAppsFlyerUid();
  p["country"] = GetCountryCode();
  p["androidID"] = GetAndroidId();
  p["appPackageName"] = GetPackageName();
  p["appUserId"] = GetAppUserId();
  p["appVersion"] = GetAppVersion();
  p["os"] = GetOS();
  p["phoneBrand"] = GetPhoneBrand();
  p["phoneModel"] = GetPhoneModel();
  p["sdkVersionCode"] = GetSdkVersionCode();
  p["systemVersion"] = GetSystemVersion();
  p["channel"] = GetChannel();
  p["advid"] = GetGaid();
  Request(kUserInfoPath, std::move(p), true, std::move(callback));
}

void PlatformEditor::GetRemoteConfig(ResultCallback callback) {
  SDKStartup* root = SDKStartup::instance();
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  p["appId"] = root ? root->appID : std::string();
  p["afId"] = GetAppsFlyerUid();
  p["androidID"] = GetAndroidId();
  p["appUserId"] = GetAppUserId();
  p["appVersion"] = GetAppVersion();
  p["os"] = GetOS();
  p["sdkVersionCode"] = GetSdkVersionCode();
  p["systemVersion"] = GetSystemVersion();
  p["channel"] = GetChannel();
  p["country"] = GetCountryCode();
  // Sends no package name, phone brand, phone model or advertising id, unlike the user-info
  // request. The false keeps the answer out of the debug log.
  Request(kRemoteConfigPath, std::move(p), false, std::move(callback));
}

// ---------------------------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------------------------
void PlatformEditor::Vibrate(int) { engine::Log::Info("<color=#FF0000>编辑器不支持震动</color>"); }

void PlatformEditor::QuitApp() {
  engine::Log::Info("PlatformEditor: QuitApp");
  // With no running application the call is only logged.
  if (engine::Application* app = engine::Application::Current()) app->Quit(0);
}

}  // namespace Mox::SDK
