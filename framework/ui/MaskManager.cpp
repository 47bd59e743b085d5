// The mask behind modal views: building it, following the top masked view, tap to close.
#include "framework/ui/MaskManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/UIManager.h"
#include "framework/utilities/SceneNodeExtension.h"

#include <algorithm>

namespace Mox {

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------
void MaskManager::InitMask() {
  engine::Canvas* layer = owner_.GetLayer(LayerType::ViewLayer);
  if (!layer) {
    engine::Log::Error("MaskManager: there is no view layer to put the mask on");
    return;
  }
  // A repeated call replaces the mask instead of stacking a second one on the layer.
  if (mask_) mask_->Destroy();
  engine::SceneObject* mask = engine::SceneObject::Create(kMaskName, layer->Owner());
  auto& t = mask->Transform();
  t.scale = {1, 1};
  t.SetStretch();
  t.pivot = {0.5f, 0.5f};
  SceneNodeExtension::SetLayer(mask, "UI", false);

  auto* canvas = mask->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  // Order 0 is only a starting value: the mask is inactive until SetTarget places it under a view.
  canvas->sortingOrder = 0;
  mask->AddComponent<engine::GraphicRaycaster>();
  auto* image = mask->AddComponent<engine::Image>();
  image->color = engine::Color::Clear();
  auto* button = mask->AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::None;  // the dimming colour stays as it is
  // The click listener holds a plain pointer, so it compares that pointer with the current manager
  // before using it. A tap that arrives when this manager is no longer the instance does nothing.
  UIManager* owner = &owner_;
  maskClick_ = button->onClick.Connect([owner] {
    if (UIManager::HasInstance() && &UIManager::Instance() == owner) owner->maskMgr.OnClickMask();
  });

  mask_ = mask->GetHandle();
  maskCanvas_ = canvas->GetHandleAs<engine::Canvas>();
  imgMask_ = image->GetHandleAs<engine::Image>();
  btnMask_ = button->GetHandleAs<engine::Button>();
  // The list of masked views starts empty with a new mask; views masked earlier are not carried
  // over to it.
  uiPool_.clear();
  mask->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Following the masked views
// ---------------------------------------------------------------------------------------------
engine::Color MaskManager::MaskColor() const {
  const BaseConfig* config = BaseConfig::Instance();
  // Without loaded settings the colour comes from a default-built BaseConfig, so the fade has a
  // target either way.
  return config ? config->maskColor : BaseConfig{}.maskColor;
}

bool MaskManager::IsShown() const {
  engine::SceneObject* mask = mask_.Get();
  return mask && mask->ActiveSelf();
}

void MaskManager::SetOrder(int order) {
  if (engine::Canvas* canvas = maskCanvas_.Get()) canvas->sortingOrder = order;
}

void MaskManager::SetTarget(BaseUI* view) {
  if (!view) return;
  // The view is recorded even when there is no mask object, and the last entry is the one a tap
  // addresses.
  uiPool_.push_back(view->GetHandleAs<BaseUI>());
  engine::SceneObject* mask = mask_.Get();
  if (!mask) return;
  mask->SetActive(true);
  // The view must have its order by now. With an unmasked view at 5 and this one at 10, the mask
  // goes to 9: over the first view, under the second.
  SetOrder(view->viewLayer() - 1);
  engine::Image* image = imgMask_.Get();
  if (!image) return;
  // An earlier fade is stopped first, or two tweens would write the same image colour. Each masked
  // view that opens restarts the fade from the light tint.
  fade_.Kill();
  image->color = kFadeFrom;
  const engine::Color to = MaskColor();
  // The tween's callback looks the image up through a handle at each step, so it writes nothing
  // once the image is gone.
  engine::Handle<engine::Image> target = image->GetHandleAs<engine::Image>();
  fade_ = engine::Tween::Value(0, 1, kFadeSeconds, [target, to](float t) {
            if (engine::Image* img = target.Get()) img->color = engine::Color::Lerp(kFadeFrom, to, t);
          }).SetLink(image);
}

void MaskManager::RemoveTarget(BaseUI* view) {
  const auto before = uiPool_.size();
  // Expired entries go along with the closed view, which is what lets the loop below dereference
  // the remaining handles without a check.
  std::erase_if(uiPool_, [view](const engine::Handle<BaseUI>& h) { return h.Is(view) || h.Expired(); });
  const bool wasMasked = uiPool_.size() != before;
  engine::SceneObject* mask = mask_.Get();
  if (!mask || !mask->ActiveSelf()) return;
  if (uiPool_.empty()) {
    fade_.Kill();
    mask->SetActive(false);
    return;
  }
  // The views above a closed one have just moved down, masked or not: follow the highest
  // masked view so that the mask never ends up above its own view.
  int highest = 0;
  // Example: masked views at 5 and 15 with an unmasked one at 10. When the middle one closes, the
  // top view has already moved down to 10, so the mask goes from 14 to 9.
  for (const auto& h : uiPool_) highest = std::max(highest, h->viewLayer());
  SetOrder(highest - 1);
  // A masked view that closes cuts the fade short and sets the full colour at once. When an
  // unmasked view closes, a running fade carries on.
  if (wasMasked) {
    fade_.Kill();
    if (engine::Image* image = imgMask_.Get()) image->color = MaskColor();
  }
}

void MaskManager::OnClickMask() {
  while (!uiPool_.empty() && uiPool_.back().Expired()) uiPool_.pop_back();
  if (uiPool_.empty()) return;
  // A closing view stays in the list until its removal, so a second tap during its close animation
  // reaches the same view, where CloseView ignores it, and not the masked view below.
  BaseUI* top = uiPool_.back().Get();
  const UIParam* row = owner_.GetUIParam(top->Owner()->Name());
  if (row && row->isMaskClickToClose) top->CloseView();
}

}  // namespace Mox
