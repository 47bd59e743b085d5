// Selectable state and tint transition.
#include "engine/ui/Selectable.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Keeps a control's pressed and interactable state and writes the matching colour into its target
// graphic's tint. The target is settled once, by SetTargetGraphic or else by Start, which looks up
// the template path through FindRelative, trying the owner first and then each ancestor. Until
// then RefreshTint does nothing. Afterwards LateUpdate repeats it, so a switch flipped on a canvas
// group above shows without any notification.
SceneObject* FindRelative(SceneObject* from, std::string_view path) {
  if (!from) return nullptr;
  if (path.empty()) return from;
  for (SceneObject* at = from; at; at = at->Parent())
    if (SceneObject* found = at->Find(path)) return found;
  return nullptr;
}

bool Selectable::IsInteractable() const { return interactable_ && Owner() && groups_.AllowInteraction(Owner()); }

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // A press does not survive switching off, so switching on again shows the normal colour.
  if (!on) pressed_ = false;
  RefreshTint();
}

Graphic* Selectable::TargetGraphic() const {
  if (targetResolved_) return target_.Get();
  Graphic* g = nullptr;
  if (targetGraphicPath_.empty()) {
    g = GetComponent<Graphic>();
  } else if (SceneObject* o = FindRelative(Owner(), targetGraphicPath_)) {
    g = o->GetComponent<Graphic>();
  }
  return g;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The old graphic would otherwise keep the last state's colour, since later refreshes reach only
  // the new one.
  if (Graphic* old = target_.Get()) old->tint = Color::White();
  target_ = graphic ? graphic->GetHandleAs<Graphic>() : Handle<Graphic>{};
  // Set even for a null graphic, so Start does not replace that choice with a lookup.
  targetResolved_ = true;
  RefreshTint();
}

void Selectable::Start() {
  if (!targetResolved_) {
    Graphic* g = TargetGraphic();
    if (!g && !targetGraphicPath_.empty())
      Log::Warningf("{}: target graphic '{}' not found", Owner()->Path(), targetGraphicPath_);
    target_ = g ? g->GetHandleAs<Graphic>() : Handle<Graphic>{};
    targetResolved_ = true;
  }
  RefreshTint();
}

void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = target_.Get()) g->tint = Color::White();
}

void Selectable::RefreshTint() {
  Graphic* g = targetResolved_ ? target_.Get() : nullptr;
  if (!g || transition != Transition::ColorTint) return;
  // Disabled is tested before pressed, so a control whose group refuses input during a press looks
  // disabled at once.
  if (!IsInteractable())
    g->tint = disabledColor;
  else if (pressed_)
    g->tint = pressedColor;
  else
    g->tint = normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Not guarded by IsInteractable, so a release still ends a press when the control was disabled
  // meanwhile.
  pressed_ = false;
  RefreshTint();
}

void Selectable::ReadProperties(PropertyReader& props) {
  props.Read("interactable", interactable_);
  int t = static_cast<int>(transition);
  if (props.ReadEnum("transition", t, {"None", "ColorTint"})) transition = static_cast<Transition>(t);
  props.Read("normalColor", normalColor);
  props.Read("pressedColor", pressedColor);
  props.Read("disabledColor", disabledColor);
  props.Read("targetGraphic", targetGraphicPath_);
}

}  // namespace engine
