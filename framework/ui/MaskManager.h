// The dimming mask behind modal views: one full-screen image ("UIMask" on the view layer) with
// its own sorted canvas, kept just under the top masked view (order − 1) so that it covers
// every view below and swallows their taps. A tap on it closes the top masked view when that
// view's row allows it. The mask fades in from a light tint to the settings' mask colour.
// Depends on BaseUI, the view table (through UIManager), BaseConfig and the engine's UI and tweens.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Button;
class Canvas;
class Image;
class SceneObject;
}  // namespace engine

namespace Mox {

class BaseUI;
class UIManager;

class MaskManager {
 public:
  static constexpr const char* kMaskName = "UIMask";
  // The tint the mask starts from when a masked view opens, and how long it fades to the
  // settings' colour.
  static constexpr engine::Color kFadeFrom{0, 0, 0, 0.2f};
  static constexpr float kFadeSeconds = 0.5f;

  explicit MaskManager(UIManager& owner) : owner_(owner) {}

  // ---- life ---------------------------------------------------------------------------------
  // Builds the hidden mask on the view layer.
  void InitMask();
  // Puts the mask just under this (newly opened) view and fades it in.
  void SetTarget(BaseUI* view);
  // After any view has closed: forgets it if it was masked, then hides the mask when no
  // masked view remains, or moves it back under the highest remaining masked view.
  void RemoveTarget(BaseUI* view);
  // A tap on the mask: closes the top masked view if its row says so.
  void OnClickMask();

  // ---- parts and state ----------------------------------------------------------------------
  engine::SceneObject* mask() const { return mask_.Get(); }
  engine::Canvas* maskCanvas() const { return maskCanvas_.Get(); }
  engine::Button* btnMask() const { return btnMask_.Get(); }
  engine::Image* imgMask() const { return imgMask_.Get(); }
  bool IsShown() const;
  // Open views that use the mask, in opening order (last = top).
  const std::vector<engine::Handle<BaseUI>>& uiPool() const { return uiPool_; }

 private:
  engine::Color MaskColor() const;
  void SetOrder(int order);

  UIManager& owner_;
  engine::Handle<engine::SceneObject> mask_;
  engine::Handle<engine::Canvas> maskCanvas_;
  engine::Handle<engine::Button> btnMask_;
  engine::Connection maskClick_;  // the mask's taps, for as long as this mask lives
  engine::Handle<engine::Image> imgMask_;
  engine::Tween fade_;
  std::vector<engine::Handle<BaseUI>> uiPool_;
};

}  // namespace Mox
