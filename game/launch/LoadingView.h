// LoadingView: the loading screen. It plays the logo ("open" once, then "idle") with the
// launch sound, starts the music, logs in through the SDK (up to three attempts 2 s apart,
// then the "BrokenNetwork" view), preloads the assets with a progress bar, loads the game
// tables and creates the controllers, reports the "gamestyle" event once per installation and
// opens "MainView", closing itself once the main view exists.
// Depends on BaseUI, UIManager, PreloadManager, SoundManager, Ctrls, ConfigManager, UserCtrl,
// MoxSDKHelper, NativePlatform and the engine's armature, image and label.
#pragma once

#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"

#include <functional>
#include <string>

namespace engine {
class Armature;
class Image;
class Label;
}  // namespace engine

class LoadingView : public Mox::BaseUI {
 public:
  // ---- types and names ----------------------------------------------------------------------
  using LoginResult = std::function<void(bool ok)>;
  using LoginFunction = std::function<void(LoginResult)>;

  static constexpr const char* kLaunchSound = "Audio/Sound/Bingo";
  static constexpr const char* kMusic = "Audio/Music/bgm";
  static constexpr float kMusicVolume = 0.5f;
  static constexpr const char* kOpenAnimation = "open";
  static constexpr const char* kIdleAnimation = "idle";
  static constexpr const char* kBrokenNetworkView = "BrokenNetwork";
  static constexpr const char* kMainView = "MainView";
  static constexpr const char* kGameStyleEvent = "gamestyle";
  static constexpr int kMaxFailedLogins = 3;
  static constexpr double kRetrySeconds = 2;

  // ---- the login it uses --------------------------------------------------------------------
  // Replaces the SDK login for every loading view made afterwards (none: the SDK's own).
  static void SetLoginFunction(LoginFunction login);

  // ---- steps (bound in the template or called by the sequence) ------------------------------
  void OnAnimationEventHandler(const std::string& type, const std::string& animationName);
  void InitSDK();
  void LoadResources();
  void OnLoadProgress(float progress);
  void OnLoadComplete();
  void OnClickStart();

  // ---- state (read by tests) ----------------------------------------------------------------
  int retryTime() const { return retryTime_; }
  int loginCalls() const { return loginCalls_; }
  bool HasAnimationListener() const { return animationDelegate_.Connected(); }
  // "2.86%" for 1/35.
  static std::string FormatProgress(float progress);

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  engine::Routine RetryLater();
  void OnLoginResult(bool ok);

  engine::Handle<engine::SceneObject> loadBar;
  engine::Handle<engine::SceneObject> btnStart;
  engine::Handle<engine::Label> lblProgress;
  engine::Handle<engine::Image> barProgress;
  engine::Handle<engine::Armature> logo;
  int retryTime_ = 0;
  int loginCalls_ = 0;
  engine::Connection animationDelegate_;  // the logo listener, while the logo opens
};
