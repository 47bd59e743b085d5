// Button: calls its onClick listeners when it is tapped (down and up on it) while it is
// interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Fires onClick as a tap would (ignored when not interactable or inactive).
  void Press();

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
