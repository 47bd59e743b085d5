// Localises the text label beside it with an SDK text id (LanguagesTool), optionally as a
// composite format with arguments, and follows language changes while it is enabled. An
// empty id leaves the label's authored text. Depends on LanguagesTool and the engine's Label.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"
#include "sdk/infra/LanguagesTool.h"

#include <optional>
#include <string>
#include <vector>

namespace Mox::SDK {

class SDKLanguageComponent : public engine::Component {
 public:
  // ---- what it shows --------------------------------------------------------------------------
  std::string normalID;                                  // SDK text id
  std::optional<std::vector<FormatValue>> formatArgs;    // none: the text as it stands
  const std::string& textId() const { return textId_; }  // the id last shown

  // ---- changes ------------------------------------------------------------------------------
  // Shows the text again (after a language change).
  void ChangeLanguage();
  // Another id, without arguments / with arguments.
  void ChangeNormalId(std::string textId);
  void ChangeNormalId(std::string textId, std::vector<FormatValue> args);
  // New arguments for the same id.
  void SetFormatText(std::vector<FormatValue> args);

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::Label> uiText_;
  std::string textId_;
  MoxSignal<>::Connection languageChange_;
};

}  // namespace Mox::SDK
