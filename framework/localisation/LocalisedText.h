// The shared part of the two localised label components (LanguageComponent beside a label,
// LanguageText as a label): the authored text id, the optional format arguments, the id last
// shown, and the subscription to language changes that lives while the label is enabled.
// Depends on LanguageManager and the engine's Label.
#pragma once

#include "framework/localisation/CompositeFormat.h"
#include "framework/localisation/LanguageManager.h"

#include <optional>
#include <string>

namespace engine {
class Label;
class PropertyReader;
}  // namespace engine

namespace Mox {

class LocalisedText {
 public:
  // The authored text id; empty leaves the label's own text alone.
  std::string normalID;
  // Arguments of the text's composite format; none shows the text as it is.
  std::optional<FormatArgs> formatArgs;
  // The id last shown.
  std::string textId;

  // Shows the id's text (formatted with the arguments when set) on `label`.
  void Refresh(engine::Label* label);
  // Joins the language's change event with `refresh` (once), or leaves it.
  void Subscribe(std::function<void()> refresh);
  void Unsubscribe() { connection_.Disconnect(); }
  bool Subscribed() const { return connection_.Connected(); }

  // Reads "normalID" and "formatArgs" (an array of numbers, texts and truth values).
  void ReadProperties(engine::PropertyReader& props);

 private:
  LanguageManager::ChangeEvent::Connection connection_;
};

}  // namespace Mox
