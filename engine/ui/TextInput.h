// TextInput: an editable one-line text field. A tap focuses it; typed text (through the
// TextInputQueue) is appended up to the character limit (counted in characters, not
// bytes), backspace removes the last character, submit or a tap elsewhere ends editing.
// Its text shows in its text label, and its placeholder graphic shows while it is empty.
#pragma once

#include "engine/input/TextInputQueue.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class Label;
class Graphic;

class TextInput : public Selectable {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  int characterLimit = 0;  // 0: no limit

  const std::string& GetText() const { return text_; }
  // Sets the text (cut to the limit); listeners hear of a change.
  void SetText(std::string_view text) { Assign(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

  bool IsFocused() const { return focused_; }
  void SetTextComponent(Label* label);
  void SetPlaceholder(Graphic* graphic);

  // Called by the input dispatcher.
  void Focus();
  void EndEdit();
  void HandleTextEvent(const TextInputEvent& e);

  void OnPointerClick(const PointerEventData& e) override;
  void ReadProperties(PropertyReader& props) override;

  // UTF-8 helpers: the number of characters, and text cut to at most n characters
  // (invalid bytes and control characters are dropped by Sanitize).
  static int CharacterCount(std::string_view utf8);
  static std::string Sanitize(std::string_view utf8);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Assign(std::string_view text, bool notify);
  void RefreshView();

  std::string text_;
  bool focused_ = false;
  std::string textPath_;
  std::string placeholderPath_;
  Handle<Label> label_;
  Handle<Graphic> placeholder_;
};

}  // namespace engine
