// The small components of SDK view templates: the screen-aspect adapter, the opening
// animation, and the button that shrinks while held; and the registration of every SDK view
// component under its class name for object templates. Depends on: engine UI (CanvasScaler,
// Button), tweeny (easing curves).
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace Mox::SDK {

// Registers SDKUIView, AwaitView, AdAwaitView, SDKViewAdapter, SDKViewAnimation and
// ButtonCustom (and the engine's UI components). Safe to call more than once.
void RegisterSDKViewComponents();

// On a view's root canvas: follows the screen's width on screens narrower than the design
// (750 x 1334), else its height.
class SDKViewAdapter : public engine::Component {
 public:
  float standardWidth = 750;
  float standardHeight = 1334;

  // The canvas scaler's match for a screen: 0 (width) below the design's aspect, else 1.
  float MatchFor(engine::Vec2 screen) const;
  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
};

enum class ViewAnimationType { None = 0, ScaleOutback = 1 };

// Plays a view's opening animation whenever it is enabled: ScaleOutback grows the object from
// 0.85 to 1 over 0.5 s with a slight overshoot.
class SDKViewAnimation : public engine::Component {
 public:
  static constexpr float kFromScale = 0.85f;
  static constexpr float kDuration = 0.5f;

  ViewAnimationType viewType = ViewAnimationType::None;
  bool Playing() const { return playing_; }
  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
};

// A button that shrinks to pressScale while the pointer is down on it and grows back when it
// goes up (over scaleDuration each way), and otherwise behaves as a button.
class ButtonCustom : public engine::Button {
 public:
  bool isOpenClickScale = true;
  engine::Vec3 pressScale{0.8f, 0.8f, 0.8f};
  float scaleDuration = 0.2f;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void ScaleTo(engine::Vec2 target);
  engine::Vec2 from_{1, 1};
  engine::Vec2 to_{1, 1};
  float elapsed_ = 0;
  bool scaling_ = false;
};

}  // namespace Mox::SDK
