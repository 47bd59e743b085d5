// Keyboard text entry waiting for dispatch: backends (the SDL window's text events, tests,
// automation) push typed text and editing keys; the input dispatcher hands them to the
// focused text input in the frame's Input stage. WantsText() tells a backend whether a
// text input has focus (so it can open an on-screen keyboard or an input method).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextInputEvent {
  enum class Kind { Text, Backspace, Submit, Cancel };
  Kind kind = Kind::Text;
  std::string text;  // Kind::Text: UTF-8
};

class TextInputQueue {
 public:
  void PushText(std::string_view utf8) { events_.push_back({TextInputEvent::Kind::Text, std::string(utf8)}); }
  void PushBackspace() { events_.push_back({TextInputEvent::Kind::Backspace, {}}); }
  void PushSubmit() { events_.push_back({TextInputEvent::Kind::Submit, {}}); }
  void PushCancel() { events_.push_back({TextInputEvent::Kind::Cancel, {}}); }
  std::vector<TextInputEvent> Take() {
    std::vector<TextInputEvent> out;
    out.swap(events_);
    return out;
  }
  bool Empty() const { return events_.empty(); }

  bool WantsText() const { return wantsText_; }
  void SetWantsText(bool wants) { wantsText_ = wants; }

 private:
  std::vector<TextInputEvent> events_;
  bool wantsText_ = false;
};

}  // namespace engine
