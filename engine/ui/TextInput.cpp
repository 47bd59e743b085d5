// Text input editing, focus and its label/placeholder view.
#include "engine/ui/TextInput.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputDispatcher.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Label.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------------------------
namespace {
// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t SequenceLength(std::string_view s, size_t i) { return DecodeUtf8At(s, i).length; }
}  // namespace

int TextInput::CharacterCount(std::string_view s) { return static_cast<int>(Utf8Length(s)); }

std::string TextInput::Sanitize(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceLength(s, i);
    if (n == 0) {
      // Skips a single byte, so that a valid sequence right after a bad byte is kept.
      ++i;
      continue;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    // Only one-byte sequences can be these control characters. Dropping them removes tabs and line
    // breaks, which keeps the text on one line: "a\nb" becomes "ab".
    if (!(n == 1 && (b < 0x20 || b == 0x7F))) out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Text and view
// ---------------------------------------------------------------------------------------------
void TextInput::Assign(std::string_view text, bool notify) {
  // Cleaning comes first so that every position the cut below visits starts a valid sequence and i
  // advances. It also makes a copy, which lets HandleTextEvent pass a view into text_ itself.
  std::string clean = Sanitize(text);
  if (characterLimit > 0 && CharacterCount(clean) > characterLimit) {
    // Walks whole characters to find the byte to cut at. With a limit of 2, "aéb" (1 + 2 + 1
    // bytes) moves i to 1, then 3, leaving "aé".
    size_t i = 0;
    for (int kept = 0; kept < characterLimit && i < clean.size(); ++kept) i += SequenceLength(clean, i);
    clean.resize(i);
  }
  // Compared after the cut, so typing into a full field changes nothing and raises no event.
  if (clean == text_) return;
  text_ = std::move(clean);
  // The view is updated before listeners run, so they see the label and placeholder already
  // matching the text.
  RefreshView();
  if (notify) onValueChanged.Invoke(text_);
}

void TextInput::SetTextComponent(Label* label) {
  label_ = label ? label->GetHandleAs<Label>() : Handle<Label>{};
  RefreshView();
}

void TextInput::SetPlaceholder(Graphic* graphic) {
  placeholder_ = graphic ? graphic->GetHandleAs<Graphic>() : Handle<Graphic>{};
  RefreshView();
}

void TextInput::RefreshView() {
  if (Label* l = label_.Get()) {
    l->richText = false;  // typed text is shown as typed
    l->SetText(text_);
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void TextInput::Start() {
  Selectable::Start();
  // A label set through SetTextComponent before Start wins over the template path; the placeholder
  // below follows the same rule.
  if (!textPath_.empty() && !label_) {
    SceneObject* o = FindRelative(Owner(), textPath_);
    Label* l = o ? o->GetComponent<Label>() : nullptr;
    if (!l)
      Log::Warningf("{}: text label '{}' not found", Owner()->Path(), textPath_);
    else
      label_ = l->GetHandleAs<Label>();
  }
  if (!placeholderPath_.empty() && !placeholder_) {
    SceneObject* o = FindRelative(Owner(), placeholderPath_);
    Graphic* g = o ? o->GetComponent<Graphic>() : nullptr;
    if (!g)
      Log::Warningf("{}: placeholder '{}' not found", Owner()->Path(), placeholderPath_);
    else
      placeholder_ = g->GetHandleAs<Graphic>();
  }
  // Needed even when nothing was looked up: text read from the template was assigned before these
  // handles were filled.
  RefreshView();
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------
void TextInput::Focus() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (focused_) return;
  // Set before the dispatcher is told, so a call back into Focus from there returns at the check
  // above.
  focused_ = true;
  if (Application* app = Application::Current())
    if (auto* dispatcher = app->FindService<InputDispatcher>()) dispatcher->SetFocus(this);
}

void TextInput::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls EndEdit or disables the field does not
  // raise onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void TextInput::OnDisable() {
  Selectable::OnDisable();
  // A focused field that is disabled still reports its end of editing; an unfocused one raises
  // nothing.
  EndEdit();
}

void TextInput::HandleTextEvent(const TextInputEvent& e) {
  if (!focused_) return;
  switch (e.kind) {
    case TextInputEvent::Kind::Text:
      // Text goes on the end, as there is no caret; Assign then applies the limit.
      Assign(text_ + Sanitize(e.text), true);
      break;
    case TextInputEvent::Kind::Backspace: {
      if (text_.empty()) break;
      // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For "aé" (61 C3 A9),
      // cut goes from 2 to 1 and "a" remains.
      size_t cut = text_.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
      Assign(std::string_view(text_).substr(0, cut), true);
      break;
    }
    case TextInputEvent::Kind::Submit:
    // Cancel keeps what was typed, just as Submit does; the earlier text is not restored.
    case TextInputEvent::Kind::Cancel:
      EndEdit();
      break;
  }
}

void TextInput::OnPointerClick(const PointerEventData&) { Focus(); }

void TextInput::ReadProperties(PropertyReader& props) {
  Selectable::ReadProperties(props);
  // Read before "text", so that the template's text is cut to the template's limit.
  if (props.Read("characterLimit", characterLimit) && characterLimit < 0)
    props.Error("property 'characterLimit' must not be negative");
  std::string text;
  if (props.Read("text", text)) SetTextWithoutNotify(text);
  props.Read("textComponent", textPath_);
  props.Read("placeholder", placeholderPath_);
}

}  // namespace engine
