// Selectable: the shared part of interactive controls (Button, Toggle, TextInput): whether
// it takes input (its own switch and the canvas groups above), and the colour-tint
// transition it applies to its target graphic for normal, pressed and disabled states.
#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

namespace engine {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };

  // ---- interaction ------------------------------------------------------------------------
  bool IsInteractable() const;
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // ---- transition -------------------------------------------------------------------------
  Transition transition = Transition::ColorTint;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // The graphic the tint goes to (default: the graphic on this object).
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  bool IsPressed() const { return pressed_; }

  PointerEvents HandledPointerEvents() const override {
    return PointerEvents::Down | PointerEvents::Up | PointerEvents::Click;
  }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void ReadProperties(PropertyReader& props) override;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  // Applies the tint of the current state to the target graphic.
  void RefreshTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  std::string targetGraphicPath_;
  Handle<Graphic> target_;
  bool targetResolved_ = false;
  mutable CanvasGroupChain groups_;  // asked on every frame's tint refresh
};

// The object at a path relative to `from`, or failing that, relative to each of its
// ancestors in turn ("" is `from` itself). Controls name their parts this way in templates.
SceneObject* FindRelative(SceneObject* from, std::string_view path);

}  // namespace engine
