// LanguageComponent: sits beside a text label and shows the text of its id in the current
// language, optionally as a composite format with arguments. It refreshes when enabled, when it
// starts and whenever the language changes while it is enabled; a disabled one catches up when
// it is enabled again. Template type name "LanguageComponent", properties "normalID" and
// "formatArgs". Depends on LocalisedText and the engine's Label.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "framework/localisation/LocalisedText.h"

namespace Mox {

class LanguageComponent : public engine::Component {
 public:
  // ---- what it shows ------------------------------------------------------------------------
  // Shows the current language's text again.
  void ChangeLanguage();
  // A new id without arguments.
  void ChangeNormalId(std::string textId);
  // A new id used as a composite format with `args`.
  void ChangeNormalId(std::string textId, FormatArgs args);
  // New arguments for the current id (a task title's target count, say).
  void SetFormatText(FormatArgs args);

  const std::string& normalID() const { return text_.normalID; }
  const std::optional<FormatArgs>& formatArgs() const { return text_.formatArgs; }
  const std::string& textId() const { return text_.textId; }
  // The label on the same scene object (none when the object has no label).
  engine::Label* uiText() const { return uiText_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  LocalisedText text_;
  engine::Handle<engine::Label> uiText_;
};

}  // namespace Mox
