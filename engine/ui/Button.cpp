// Button clicks.
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// Leaves the checks to Press(), so taps and direct calls behave alike.
void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
