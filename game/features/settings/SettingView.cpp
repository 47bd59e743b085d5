// SettingView: the music and sound switches and the three links.
#include "game/features/settings/SettingView.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "game/features/ViewBinding.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/LanguagesTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

void SettingView::ReadProperties(engine::PropertyReader& props) {
  props.Read("privacyPolicyUrl", privacyPolicyUrl_);
  props.Read("userAgreementUrl", userAgreementUrl_);
}

void SettingView::OnAwake() {
  if (auto* o = engine::RequireChild(this, "Panel/Music/Toggle")) toggleMusic = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Panel/Sound/Toggle")) toggleSound = o->GetHandle();
  BindClick(this, "Panel/Music/Toggle", &SettingView::OnCheckMusic);
  BindClick(this, "Panel/Sound/Toggle", &SettingView::OnCheckSound);
  BindClick(this, "Panel/BtnClose", &SettingView::OnClickClose);
  BindClick(this, "Panel/BtnPrivacy", &SettingView::OnClickPrivacyPolicy);
  BindClick(this, "Panel/BtnAgreement", &SettingView::OnCkickUserAgreement);
  BindClick(this, "Panel/BtnContact", &SettingView::OnClickContactUs);
  BindClick(this, "Panel/Language/BtnLanguage", &SettingView::OnClickLanguage);
  const Mox::SoundManager& sound = Mox::SoundManager::Instance();
  SetToggle(toggleMusic.Get(), sound.EnableMusic());
  SetToggle(toggleSound.Get(), sound.EnableSound());
}

void SettingView::SetToggle(engine::SceneObject* target, bool isEnable) {
  if (target) {
    if (auto* on = target->Find("on")) on->SetActive(isEnable);
    if (auto* off = target->Find("off")) off->SetActive(!isEnable);
  }
  Mox::SoundManager::Instance().PlaySound(fmt::format(fmt::runtime(kSoundFormat), isEnable ? "click" : "shutdown"));
}

void SettingView::OnCheckMusic() {
  const bool enable = !Mox::SoundManager::Instance().EnableMusic();
  SetToggle(toggleMusic.Get(), enable);
  Mox::SoundManager::Instance().SetEnableMusic(enable);
}

void SettingView::OnCheckSound() {
  const bool enable = !Mox::SoundManager::Instance().EnableSound();
  SetToggle(toggleSound.Get(), enable);
  Mox::SoundManager::Instance().SetEnableSound(enable);
}

void SettingView::OnClickClose() { CloseView(); }

void SettingView::OnClickPrivacyPolicy() {
  if (privacyPolicyUrl_.empty()) {
    engine::Log::Error("SettingView: no privacy policy address is set");
    return;
  }
  Mox::SDK::NativePlatform::Instance().OpenUrl(privacyPolicyUrl_);
}

void SettingView::OnCkickUserAgreement() {
  if (userAgreementUrl_.empty()) {
    engine::Log::Error("SettingView: no user agreement address is set");
    return;
  }
  Mox::SDK::NativePlatform::Instance().OpenUrl(userAgreementUrl_);
}

void SettingView::OnClickContactUs() { Mox::SDK::NativePlatform::Instance().SendEmail(); }

std::string SettingView::NextLanguage(std::string_view current) {
  const Mox::LanguageManager& languages = Mox::LanguageManager::Instance();
  std::vector<std::string> order;
  for (const char* name : kLanguageOrder)
    if (languages.HasLanguage(name)) order.emplace_back(name);
  if (order.empty()) return std::string(current);
  const auto at = std::find(order.begin(), order.end(), current);
  if (at == order.end()) return order.front();
  return std::next(at) == order.end() ? order.front() : *std::next(at);
}

void SettingView::ChooseLanguage(const std::string& language) {
  if (!Mox::LanguageManager::Instance().ChooseLanguage(language)) return;
  Mox::SDK::LanguagesTool& sdk = Mox::SDK::LanguagesTool::Instance();
  if (sdk.languageType() != language) sdk.ChangeLanguage(language);
  engine::Preferences::Flush();
}

void SettingView::OnClickLanguage() { ChooseLanguage(NextLanguage(Mox::LanguageManager::Instance().languageType())); }
