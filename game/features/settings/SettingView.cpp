// SettingView: the music and sound switches, the language, the comfort switches and the three
// links.
#include "game/features/settings/SettingView.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/templates/ChildLookup.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/ui/UIManager.h"
#include "framework/widgets/ButtonBinding.h"
#include "game/features/settings/SettingsCtrl.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/LanguagesTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

// Binds the settings panel's buttons and keeps every switch's picture in step with the value it
// controls. Opening the view loads the links and shows the stored states; after that each tap
// reads the current value, inverts it, redraws the switch and hands the new value to its owner.
// Sound settings belong to SoundManager, comfort settings to SettingsCtrl and the language to the
// two language managers, so the view holds no copy of them. Links and mail go to the native side,
// with a toast on failure.
void SettingView::OnAwake() {
  links_ = SettingLinks::Load();
  if (auto* o = engine::RequireChild(this, "Panel/Music/Toggle")) toggleMusic = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Panel/Sound/Toggle")) toggleSound = o->GetHandle();
  Mox::BindClick(this, "Panel/Music/Toggle", &SettingView::OnCheckMusic);
  Mox::BindClick(this, "Panel/Sound/Toggle", &SettingView::OnCheckSound);
  Mox::BindClick(this, "Panel/BtnClose", &SettingView::OnClickClose);
  Mox::BindClick(this, "Panel/BtnPrivacy", &SettingView::OnClickPrivacyPolicy);
  Mox::BindClick(this, "Panel/BtnAgreement", &SettingView::OnCkickUserAgreement);
  Mox::BindClick(this, "Panel/BtnContact", &SettingView::OnClickContactUs);
  Mox::BindClick(this, "Panel/Language/BtnLanguage", &SettingView::OnClickLanguage);
  const Mox::SoundManager& sound = Mox::SoundManager::Instance();
  // SetToggle also plays a sound, so opening the view requests one for each of these two switches.
  SetToggle(toggleMusic.Get(), sound.EnableMusic());
  SetToggle(toggleSound.Get(), sound.EnableSound());

  if (auto* o = engine::RequireChild(this, "Panel/TextSize/Toggle")) toggleTextSize = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Panel/Motion/Toggle")) toggleMotion = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Panel/Marks/Toggle")) toggleMarks = o->GetHandle();
  Mox::BindClick(this, "Panel/TextSize/Toggle", &SettingView::OnCheckTextSize);
  Mox::BindClick(this, "Panel/Motion/Toggle", &SettingView::OnCheckMotion);
  Mox::BindClick(this, "Panel/Marks/Toggle", &SettingView::OnCheckMarks);
  // Without the controller the three switches keep the look their template gave them, and their
  // tap handlers return before changing anything.
  if (const SettingsCtrl* settings = SettingsCtrl::Get()) {
    ShowSwitch(toggleTextSize.Get(), settings->model().textSize() == TextSizeChoice::Large);
    ShowSwitch(toggleMotion.Get(), settings->model().reducedMotion());
    ShowSwitch(toggleMarks.Get(), settings->model().clearMarks());
  } else {
    engine::Log::Warning("SettingView: no settings controller; the comfort switches do nothing");
  }
}

// Either child may be absent; the one that exists is still set.
void SettingView::ShowSwitch(engine::SceneObject* target, bool isEnable) {
  if (!target) return;
  if (auto* on = target->Find("on")) on->SetActive(isEnable);
  if (auto* off = target->Find("off")) off->SetActive(!isEnable);
}

void SettingView::OnCheckTextSize() {
  SettingsCtrl* settings = SettingsCtrl::Get();
  if (!settings) return;
  // Anything other than Large counts as normal, so a tap from there goes to Large and the next tap
  // goes back.
  const bool large = settings->model().textSize() != TextSizeChoice::Large;
  SetToggle(toggleTextSize.Get(), large);
  settings->SetTextSize(large ? TextSizeChoice::Large : TextSizeChoice::Normal);
}

void SettingView::OnCheckMotion() {
  SettingsCtrl* settings = SettingsCtrl::Get();
  if (!settings) return;
  // The new state is worked out from the model, not from what the switch shows, so the two cannot
  // drift apart over repeated taps.
  const bool reduced = !settings->model().reducedMotion();
  SetToggle(toggleMotion.Get(), reduced);
  settings->SetReducedMotion(reduced);
}

void SettingView::OnCheckMarks() {
  SettingsCtrl* settings = SettingsCtrl::Get();
  if (!settings) return;
  const bool clear = !settings->model().clearMarks();
  SetToggle(toggleMarks.Get(), clear);
  settings->SetClearMarks(clear);
}

// The sound is requested even when the target is missing; only the picture depends on it.
void SettingView::SetToggle(engine::SceneObject* target, bool isEnable) {
  if (target) {
    if (auto* on = target->Find("on")) on->SetActive(isEnable);
    if (auto* off = target->Find("off")) off->SetActive(!isEnable);
  }
  // The state picks the file name: true gives "Audio/Sound/click", false gives
  // "Audio/Sound/shutdown". The runtime wrapper is there because the pattern is a plain pointer
  // constant, not a checked format literal.
  Mox::SoundManager::Instance().PlaySound(fmt::format(fmt::runtime(kSoundFormat), isEnable ? "click" : "shutdown"));
}

void SettingView::OnCheckMusic() {
  const bool enable = !Mox::SoundManager::Instance().EnableMusic();
  SetToggle(toggleMusic.Get(), enable);
  Mox::SoundManager::Instance().SetEnableMusic(enable);
}

void SettingView::OnCheckSound() {
  const bool enable = !Mox::SoundManager::Instance().EnableSound();
  // Comes before the setting changes, so switching off requests "shutdown" while sound effects are
  // still enabled.
  SetToggle(toggleSound.Get(), enable);
  Mox::SoundManager::Instance().SetEnableSound(enable);
}

void SettingView::OnClickClose() { CloseView(); }

void SettingView::OpenLink(const char* what, const std::string& address) {
  // An empty address, which is how SettingLinks marks an unusable link, never reaches the native
  // side but gets the same warning and toast.
  if (address.empty() || !Mox::SDK::NativePlatform::Instance().TryOpenUrl(address)) {
    engine::Log::Warning(fmt::format("SettingView: the {} could not be opened", what));
    Toast(kLinkFailedTextId, "");
  }
}

void SettingView::Toast(const char* textId, const std::string& arg) {
  // Both managers are needed, one for the text and one to show it; if either is absent the message
  // is dropped without a toast.
  if (!Mox::UIManager::HasInstance() || !Mox::LanguageManager::HasInstance()) return;
  Mox::LanguageManager& texts = Mox::LanguageManager::Instance();
  // An empty arg means the text has no placeholder to fill, so the plain lookup is used.
  Mox::UIManager::Instance().ShowToast(arg.empty() ? texts.GetText(textId) : texts.GetFormatText(textId, {arg}));
}

void SettingView::OnClickPrivacyPolicy() { OpenLink("privacy policy", links_.privacyPolicy); }

void SettingView::OnCkickUserAgreement() { OpenLink("user agreement", links_.userAgreement); }

void SettingView::OnClickContactUs() {
  if (links_.contactMail.empty() || !Mox::SDK::NativePlatform::Instance().SendEmailTo(links_.contactMail)) {
    engine::Log::Warning("SettingView: no mail draft could be opened");
    // The mail toast shows the address so that the player can write to it by hand; with no address
    // there is nothing to show, and the general link toast is used.
    if (links_.contactMail.empty())
      Toast(kLinkFailedTextId, "");
    else
      Toast(kMailFailedTextId, links_.contactMail);
  }
}

std::string SettingView::NextLanguage(std::string_view current) {
  const Mox::LanguageManager& languages = Mox::LanguageManager::Instance();
  std::vector<std::string> order;
  // Filtering first keeps the fixed order while skipping languages the table lacks. With only
  // English, Thai and Chinese present, English leads to Thai and Chinese wraps round to English.
  for (const char* name : kLanguageOrder)
    if (languages.HasLanguage(name)) order.emplace_back(name);
  // None of the listed languages is available, so the choice stays where it is.
  if (order.empty()) return std::string(current);
  const auto at = std::find(order.begin(), order.end(), current);
  // A current language outside the filtered list restarts the cycle at its first entry.
  if (at == order.end()) return order.front();
  return std::next(at) == order.end() ? order.front() : *std::next(at);
}

void SettingView::ChooseLanguage(const std::string& language) {
  // The game's side decides first: if it refuses the language, the SDK keeps its own and nothing
  // is flushed.
  if (!Mox::LanguageManager::Instance().ChooseLanguage(language)) return;
  Mox::SDK::LanguagesTool& sdk = Mox::SDK::LanguagesTool::Instance();
  // Skipped when the SDK already uses this language, so it is not made to change to the same one.
  if (sdk.languageType() != language) sdk.ChangeLanguage(language);
  // Writes the preferences out now, so the choice does not depend on a later save.
  engine::Preferences::Flush();
}

void SettingView::OnClickLanguage() { ChooseLanguage(NextLanguage(Mox::LanguageManager::Instance().languageType())); }
