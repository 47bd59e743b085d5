// SettingView: switches the music and the sound effects (each switch shows "on" or "off" and
// plays "click" or "shutdown"), chooses the language (each tap on the language button moves
// to the next one; the game's texts and the SDK's texts and amounts change together and the
// choice is kept across runs), and opens the privacy policy, the user agreement and a mail
// draft to the contact address through the native side, from the links table (SettingLinks).
// A link that cannot be opened says so in a toast. Three comfort switches sit beside them,
// each kept by the settings controller: large text, reduced motion and the colour-blind cell
// marks ("TextSize", "Motion", "Marks" rows). Depends on BaseUI, SoundManager, SettingLinks,
// SettingsCtrl and NativePlatform.
#pragma once

#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"
#include "game/features/settings/SettingLinks.h"

#include <string>
#include <string_view>

class SettingView : public Mox::BaseUI {
 public:
  static constexpr const char* kSoundFormat = "Audio/Sound/{0}";
  // Toasts: a link that cannot be opened; no mail draft ({0}: the address to write to).
  static constexpr const char* kLinkFailedTextId = "10300";
  static constexpr const char* kMailFailedTextId = "10301";

  // ---- controls -----------------------------------------------------------------------------
  void OnCheckMusic();
  void OnCheckSound();
  void OnClickClose();
  void OnClickPrivacyPolicy();
  void OnCkickUserAgreement();
  void OnClickContactUs();
  void OnClickLanguage();
  void OnCheckTextSize();
  void OnCheckMotion();
  void OnCheckMarks();

  // The languages the button steps through, in this order (those of the game's table).
  static constexpr const char* kLanguageOrder[] = {"English", "Portuguese", "Indonesian", "Thai", "Chinese"};
  // The language after `current` among those the game's table has; `current` itself when it
  // is the only one.
  static std::string NextLanguage(std::string_view current);
  // Sets the game's and the SDK's language to the player's choice and keeps it.
  static void ChooseLanguage(const std::string& language);

  // Shows a switch's state on its "on" / "off" children, then plays "click" (on) or
  // "shutdown" (off).
  static void SetToggle(engine::SceneObject* target, bool isEnable);
  // Shows a switch's state without a sound (the comfort switches as the view opens, so that
  // opening it still clicks once per sound switch).
  static void ShowSwitch(engine::SceneObject* target, bool isEnable);

  const SettingLinks& links() const { return links_; }

 protected:
  void OnAwake() override;

 private:
  engine::Handle<engine::SceneObject> toggleMusic;
  engine::Handle<engine::SceneObject> toggleSound;
  engine::Handle<engine::SceneObject> toggleTextSize;
  engine::Handle<engine::SceneObject> toggleMotion;
  engine::Handle<engine::SceneObject> toggleMarks;
  void OpenLink(const char* what, const std::string& address);
  static void Toast(const char* textId, const std::string& arg);

  SettingLinks links_;
};
