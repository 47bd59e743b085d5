// Refreshing a localised label and reading its template properties.
#include "framework/localisation/LocalisedText.h"

#include "engine/templates/PropertyReader.h"
#include "engine/ui/Label.h"

#include <nlohmann/json.hpp>

namespace Mox {

void LocalisedText::Refresh(engine::Label* label) {
  // Recorded before the early return, so textId follows normalID even when the id is empty or
  // there is no label to write to.
  textId = normalID;
  if (textId.empty() || !label) return;
  const LanguageManager& languages = LanguageManager::Instance();
  if (formatArgs)
    label->SetText(languages.GetFormatText(textId, *formatArgs));
  else
    label->SetText(languages.GetText(textId));
}

void LocalisedText::Subscribe(std::function<void()> refresh) {
  // While a connection is live, a second call drops its callback and keeps the first; Unsubscribe
  // must come before a new one can take its place.
  if (Subscribed()) return;
  connection_ = LanguageManager::Instance().changeCallback.Connect(std::move(refresh));
}

void LocalisedText::ReadProperties(engine::PropertyReader& props) {
  props.Read("normalID", normalID);
  const nlohmann::ordered_json* args = props.Raw("formatArgs");
  if (!args || args->is_null()) return;
  if (!args->is_array()) {
    props.Error("property 'formatArgs' must be an array of numbers, texts and truth values");
    return;
  }
  // Collected in a local list, so an unsupported element, such as a nested array, leaves the
  // earlier formatArgs untouched.
  FormatArgs values;
  for (const auto& v : *args) {
    // The unsigned test must precede the integer test, which is true for unsigned values too:
    // 18446744073709551615 read as int64_t would become -1.
    if (v.is_boolean())
      values.emplace_back(v.get<bool>());
    else if (v.is_number_unsigned())
      values.emplace_back(v.get<uint64_t>());
    else if (v.is_number_integer())
      values.emplace_back(v.get<int64_t>());
    else if (v.is_number_float())
      values.emplace_back(v.get<double>());
    else if (v.is_string())
      values.emplace_back(v.get<std::string>());
    else {
      props.Error("property 'formatArgs' must be an array of numbers, texts and truth values");
      return;
    }
  }
  formatArgs = std::move(values);
}

}  // namespace Mox
