// LanguageText: a text label that shows the text of its id in the current language, with the
// same behaviour as LanguageComponent (refresh when enabled, at start and on language changes
// while enabled). Template type name "LanguageText", with the Label's properties plus
// "normalID" and "formatArgs"; its "text" stays shown while the id is empty.
// Depends on LocalisedText and the engine's Label.
#pragma once

#include "engine/ui/Label.h"
#include "framework/localisation/LocalisedText.h"

namespace Mox {

class LanguageText : public engine::Label {
 public:
  // ---- what it shows ------------------------------------------------------------------------
  // Shows the current language's text again.
  void ChangeLanguage();
  // A new id without arguments.
  void ChangeNormalId(std::string textId);
  // A new id used as a composite format with `args`.
  void ChangeNormalId(std::string textId, FormatArgs args);
  // New arguments for the current id.
  void SetFormatText(FormatArgs args);

  const std::string& normalID() const { return text_.normalID; }
  const std::optional<FormatArgs>& formatArgs() const { return text_.formatArgs; }
  const std::string& textId() const { return text_.textId; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  LocalisedText text_;
};

}  // namespace Mox
