// SettingView: switches the music and the sound effects (each switch shows "on" or "off" and
// plays "click" or "shutdown"), and opens the privacy policy, the user agreement and the
// contact mail through the native side. The two document addresses are settings of the view's
// template ("privacyPolicyUrl", "userAgreementUrl"). Depends on BaseUI, SoundManager and
// NativePlatform.
#pragma once

#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"

#include <string>

class SettingView : public Mox::BaseUI {
 public:
  static constexpr const char* kSoundFormat = "Audio/Sound/{0}";

  // ---- controls -----------------------------------------------------------------------------
  void OnCheckMusic();
  void OnCheckSound();
  void OnClickClose();
  void OnClickPrivacyPolicy();
  void OnCkickUserAgreement();
  void OnClickContactUs();

  // Shows a switch's state on its "on" / "off" children, then plays "click" (on) or
  // "shutdown" (off).
  static void SetToggle(engine::SceneObject* target, bool isEnable);

  const std::string& privacyPolicyUrl() const { return privacyPolicyUrl_; }
  const std::string& userAgreementUrl() const { return userAgreementUrl_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;

 private:
  engine::Handle<engine::SceneObject> toggleMusic;
  engine::Handle<engine::SceneObject> toggleSound;
  std::string privacyPolicyUrl_;
  std::string userAgreementUrl_;
};
