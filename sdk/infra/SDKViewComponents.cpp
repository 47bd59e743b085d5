// SDK view components and their registration.
#include "sdk/infra/SDKViewComponents.h"

#include "engine/app/Application.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "engine/tween/Motion.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSetup.h"
#include "sdk/infra/AdAwaitView.h"
#include "sdk/infra/AwaitView.h"
#include "sdk/infra/SDKUIView.h"

// Debian's tweeny needs <cstdint> ahead of it.
// clang-format off
#include <cstdint>
#include <tweeny/tweeny.h>
// clang-format on

#include <algorithm>

namespace Mox::SDK {

// Registers the SDK's view components under the names object templates use, and implements three
// of them: the aspect adapter, the opening animation and the shrinking button. ReadProperties()
// takes a component's settings from the template, and the lifecycle callbacks then act on them.
// The animation and the button work alike: one call stores a start state and raises a flag, and
// Update() moves the transform's scale by unscaled time until the flag drops. Both write the same
// scale, so on one object they would overwrite each other.
void RegisterSDKViewComponents() {
  engine::RegisterUiComponents();
  engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
  // SDKUIView stands for the whole group: once it is registered, the other five are taken as
  // registered too.
  if (r.Has("SDKUIView")) return;
  r.Register<SDKUIView>("SDKUIView");
  r.Register<AwaitView>("AwaitView");
  r.Register<AdAwaitView>("AdAwaitView");
  r.Register<SDKViewAdapter>("SDKViewAdapter");
  r.Register<SDKViewAnimation>("SDKViewAnimation");
  r.Register<ButtonCustom>("ButtonCustom");
}

// ---------------------------------------------------------------------------------------------
// SDKViewAdapter
// ---------------------------------------------------------------------------------------------
float SDKViewAdapter::MatchFor(engine::Vec2 screen) const {
  // Guards both divisions; a screen or design without height matches by height. Otherwise the
  // design aspect is 750 / 1334, about 0.562: a 1080 x 2400 screen (0.45) gives 0, a 1536 x 2048
  // one (0.75) gives 1. An equal aspect gives 1.
  if (screen.y <= 0 || standardHeight <= 0) return 1;
  return screen.x / screen.y < standardWidth / standardHeight ? 0.f : 1.f;
}

void SDKViewAdapter::ReadProperties(engine::PropertyReader& props) {
  props.Read("standardWidth", standardWidth);
  props.Read("standardHeight", standardHeight);
}

void SDKViewAdapter::Awake() {
  auto* scaler = GetComponent<engine::CanvasScaler>();
  engine::Application* app = engine::Application::Current();
  if (!scaler || !app) return;
  // Set once, on Awake; this component does not set it again if the screen size changes later.
  scaler->matchWidthOrHeight = MatchFor(app->GetScene().ScreenSize());
}

// ---------------------------------------------------------------------------------------------
// SDKViewAnimation
// ---------------------------------------------------------------------------------------------
void SDKViewAnimation::ReadProperties(engine::PropertyReader& props) {
  int type = static_cast<int>(viewType);
  // The names stand in the order of ViewAnimationType's values, because the number read is cast
  // straight to it.
  if (props.ReadEnum("viewType", type, {"None", "ScaleOutback"})) viewType = static_cast<ViewAnimationType>(type);
}

void SDKViewAnimation::OnEnable() {
  if (viewType != ViewAnimationType::ScaleOutback) return;
  if (engine::Motion::Reduced()) {  // opens at its full size, without the bounce
    Transform().scale = {1, 1};
    playing_ = false;
    return;
  }
  // Shrinks at once instead of waiting for the first Update(), and restarts the clock so that
  // enabling again replays the whole animation.
  Transform().scale = {kFromScale, kFromScale};
  elapsed_ = 0;
  playing_ = true;
}

void SDKViewAnimation::Update() {
  if (!playing_) return;
  elapsed_ += static_cast<float>(engine::Time::unscaledDeltaTime());
  // Capped at 1 so that a long frame can't run past the end of the curve; 0.2 s gives 0.4.
  const float t = std::min(1.f, elapsed_ / kDuration);
  const float s = tweeny::easing::backOut.run(t, kFromScale, 1.f);
  Transform().scale = {s, s};
  if (t >= 1.f) {
    // Lands on exactly 1, whatever rounding the curve leaves.
    Transform().scale = {1, 1};
    playing_ = false;
  }
}

// ---------------------------------------------------------------------------------------------
// ButtonCustom
// ---------------------------------------------------------------------------------------------
void ButtonCustom::ReadProperties(engine::PropertyReader& props) {
  engine::Button::ReadProperties(props);
  props.Read("isOpenClickScale", isOpenClickScale);
  std::vector<float> scale;
  if (props.Read("pressScale", scale)) {
    // A list of another length is reported and leaves pressScale as it was.
    if (scale.size() == 3)
      pressScale = {scale[0], scale[1], scale[2]};
    else
      props.Error("pressScale needs three numbers");
  }
  props.Read("scaleDuration", scaleDuration);
}

void ButtonCustom::OnPointerDown(const engine::PointerEventData& e) {
  engine::Button::OnPointerDown(e);
  if (isOpenClickScale && IsInteractable()) ScaleTo({pressScale.x, pressScale.y});
}

void ButtonCustom::OnPointerUp(const engine::PointerEventData& e) {
  engine::Button::OnPointerUp(e);
  // Doesn't ask IsInteractable(), so a button made inactive while held still grows back.
  if (isOpenClickScale) ScaleTo({1, 1});
}

void ButtonCustom::ScaleTo(engine::Vec2 target) {
  // Starts from the present scale, so a release halfway doesn't jump: after 0.1 s of 0.2 s the
  // button is at 0.9 and grows from there to 1, over the full 0.2 s again.
  from_ = Transform().scale;
  to_ = target;
  elapsed_ = 0;
  scaling_ = true;
  // Applied at once; this also keeps Update() from dividing by a zero duration.
  if (scaleDuration <= 0) {
    Transform().scale = to_;
    scaling_ = false;
  }
}

void ButtonCustom::Update() {
  if (!scaling_) return;
  elapsed_ += static_cast<float>(engine::Time::unscaledDeltaTime());
  const float t = std::min(1.f, elapsed_ / scaleDuration);
  Transform().scale = {tweeny::easing::linear.run(t, from_.x, to_.x), tweeny::easing::linear.run(t, from_.y, to_.y)};
  if (t >= 1.f) scaling_ = false;
}

void ButtonCustom::OnDisable() {
  engine::Button::OnDisable();
  // A button hidden while held comes back at its normal size.
  if (isOpenClickScale) Transform().scale = {1, 1};
  scaling_ = false;
}

}  // namespace Mox::SDK
