// A text label that localises itself.
#include "framework/localisation/LanguageText.h"

namespace Mox {

// A label that passes itself to LocalisedText::Refresh whenever its id, its arguments or the
// language change. The overrides run the base Label's step as well as their own, and the
// subscription made in OnEnable lasts until OnDisable.
void LanguageText::ChangeLanguage() { text_.Refresh(this); }

void LanguageText::ChangeNormalId(std::string textId) {
  text_.normalID = std::move(textId);
  text_.formatArgs.reset();
  ChangeLanguage();
}

void LanguageText::ChangeNormalId(std::string textId, FormatArgs args) {
  text_.normalID = std::move(textId);
  text_.formatArgs = std::move(args);
  ChangeLanguage();
}

void LanguageText::SetFormatText(FormatArgs args) {
  text_.formatArgs = std::move(args);
  ChangeLanguage();
}

void LanguageText::ReadProperties(engine::PropertyReader& props) {
  engine::Label::ReadProperties(props);
  text_.ReadProperties(props);
}

void LanguageText::OnEnable() {
  engine::Label::OnEnable();
  text_.Subscribe([this] { ChangeLanguage(); });
  // Picks up a language change missed while disabled, when there was no subscription.
  ChangeLanguage();
}

void LanguageText::Start() {
  engine::Label::Start();
  ChangeLanguage();
}

void LanguageText::OnDisable() {
  text_.Unsubscribe();
  engine::Label::OnDisable();
}

}  // namespace Mox
