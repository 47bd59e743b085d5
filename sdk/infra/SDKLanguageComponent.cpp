// Localised SDK labels.
#include "sdk/infra/SDKLanguageComponent.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"

namespace Mox::SDK {

// Keeps one label showing the text of normalID in the current language. Enabling subscribes to
// language changes and refreshes at once, which catches a change made while disabled; disabling
// ends the subscription. The setters store their values and go through the same ChangeLanguage,
// which leaves the label untouched when the id is empty or the label is gone.
void SDKLanguageComponent::ReadProperties(engine::PropertyReader& props) { props.Read("normalID", normalID); }

void SDKLanguageComponent::Awake() {
  if (engine::Label* label = GetComponent<engine::Label>())
    uiText_ = label->GetHandleAs<engine::Label>();
  else
    engine::Log::Warningf("SDKLanguageComponent: '{}' has no Label", Owner()->Path());
}

void SDKLanguageComponent::OnEnable() {
  languageChange_ = LanguagesTool::Instance().changeCallback().Connect([this] { ChangeLanguage(); });
  ChangeLanguage();
}

void SDKLanguageComponent::Start() { ChangeLanguage(); }

void SDKLanguageComponent::OnDisable() { languageChange_.Reset(); }

void SDKLanguageComponent::ChangeLanguage() {
  textId_ = normalID;
  if (textId_.empty()) return;
  engine::Label* label = uiText_.Get();
  if (!label) return;
  const std::string text = LanguagesTool::Instance().GetText(textId_);
  // Without arguments the text is shown as it stands, braces included.
  label->SetText(formatArgs ? FormatComposite(text, *formatArgs) : text);
}

void SDKLanguageComponent::ChangeNormalId(std::string textId) {
  normalID = std::move(textId);
  // The old arguments belong to the previous text and would otherwise be put into the new one.
  formatArgs.reset();
  ChangeLanguage();
}

void SDKLanguageComponent::ChangeNormalId(std::string textId, std::vector<FormatValue> args) {
  normalID = std::move(textId);
  formatArgs = std::move(args);
  ChangeLanguage();
}

void SDKLanguageComponent::SetFormatText(std::vector<FormatValue> args) {
  formatArgs = std::move(args);
  ChangeLanguage();
}

}  // namespace Mox::SDK
