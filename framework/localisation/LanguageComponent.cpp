// A localised label beside a text label.
#include "framework/localisation/LanguageComponent.h"

#include "engine/core/Log.h"
#include "engine/ui/Label.h"

namespace Mox {

// Keeps the label that Awake found showing the text of text_'s id. Each change of id or arguments
// ends in ChangeLanguage, which passes the label to LocalisedText::Refresh. OnEnable joins the
// language change event with the same method, and OnDisable leaves it.
void LanguageComponent::ChangeLanguage() { text_.Refresh(uiText()); }

void LanguageComponent::ChangeNormalId(std::string textId) {
  text_.normalID = std::move(textId);
  // The old arguments belonged to the previous id, so the new text is shown unformatted.
  text_.formatArgs.reset();
  ChangeLanguage();
}

void LanguageComponent::ChangeNormalId(std::string textId, FormatArgs args) {
  text_.normalID = std::move(textId);
  text_.formatArgs = std::move(args);
  ChangeLanguage();
}

void LanguageComponent::SetFormatText(FormatArgs args) {
  text_.formatArgs = std::move(args);
  ChangeLanguage();
}

void LanguageComponent::ReadProperties(engine::PropertyReader& props) { text_.ReadProperties(props); }

void LanguageComponent::Awake() {
  // Without a label uiText_ stays empty, and Refresh then only records the id.
  if (engine::Label* label = GetComponent<engine::Label>())
    uiText_ = label->GetHandleAs<engine::Label>();
  else
    engine::Log::Warningf("LanguageComponent on \"{}\": the object has no text label", Owner()->Path());
}

void LanguageComponent::OnEnable() {
  text_.Subscribe([this] { ChangeLanguage(); });
  ChangeLanguage();
}

void LanguageComponent::Start() { ChangeLanguage(); }

void LanguageComponent::OnDisable() { text_.Unsubscribe(); }

}  // namespace Mox
