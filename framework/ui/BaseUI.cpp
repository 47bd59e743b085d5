// A view's own life: parts found at awake, open and close animations, final removal.
#include "framework/ui/BaseUI.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/InputGuard.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/ui/UIManager.h"

namespace Mox {

// ---------------------------------------------------------------------------------------------
// Parts
// ---------------------------------------------------------------------------------------------
engine::Canvas* BaseUI::viewCanvas() const { return canvas_.Get(); }
engine::Animator* BaseUI::viewAnimator() const { return animator_.Get(); }
engine::GraphicRaycaster* BaseUI::gr() const { return gr_.Get(); }

int BaseUI::viewLayer() const {
  engine::Canvas* canvas = canvas_.Get();
  return canvas ? canvas->sortingOrder : 0;
}

void BaseUI::setViewLayer(int layer) {
  viewLayer_ = layer;
  if (engine::Canvas* canvas = canvas_.Get()) canvas->sortingOrder = layer;
}

void BaseUI::EnableGraphicRaycaster(bool enable) {
  if (engine::GraphicRaycaster* raycaster = gr_.Get()) raycaster->SetEnabled(enable);
}

// ---------------------------------------------------------------------------------------------
// Awake and start
// ---------------------------------------------------------------------------------------------
void BaseUI::Awake() {
  engine::SceneObject* owner = Owner();
  engine::Canvas* canvas = owner->GetComponent<engine::Canvas>();
  engine::GraphicRaycaster* raycaster = owner->GetComponent<engine::GraphicRaycaster>();
  if (!canvas || !raycaster) {
    // Without its own sorted canvas a view could not be stacked over the mask, and without
    // hit-testing its buttons would be dead: give it both.
    const std::string source = engine::Templates::SourceOf(owner);
    engine::Log::Warningf("BaseUI: view '{}' ({}) has no {}; one is added", owner->Name(),
                          source.empty() ? "no template" : source, canvas ? "GraphicRaycaster" : "Canvas");
    if (!canvas) canvas = owner->AddComponent<engine::Canvas>();
    if (!raycaster) raycaster = owner->AddComponent<engine::GraphicRaycaster>();
  }
  canvas->overrideSorting = true;
  canvas_ = canvas->GetHandleAs<engine::Canvas>();
  gr_ = raycaster->GetHandleAs<engine::GraphicRaycaster>();
  if (engine::Animator* animator = owner->GetComponent<engine::Animator>()) {
    animator_ = animator->GetHandleAs<engine::Animator>();
    engine::Handle<BaseUI> self = GetHandleAs<BaseUI>();
    animatorListener_ = animator->Connect([self](const engine::Animator::Event& e) {
      if (BaseUI* view = self.Get())
        view->OnAnimatorEvent(e.kind == engine::Animator::Event::Kind::End,
                              e.kind == engine::Animator::Event::Kind::End ? e.state : e.name);
    });
  }
  EnableGraphicRaycaster(false);
  OnAwake();
}

void BaseUI::Start() {
  if (phase_ != Phase::Created) return;  // closed before its first frame
  phase_ = Phase::Opening;
  onOpenEvent.Invoke();
  OnStart();
  if (phase_ != Phase::Opening) return;  // OnStart closed it
  engine::Animator* animator = animator_.Get();
  if (animator && animator->HasState(kOpenState)) {
    animator->Play(kOpenState);
    return;
  }
  Transform().scale = {1, 1};
  OnOpenComplete();
}

void BaseUI::OnAnimatorEvent(bool isEnd, const std::string& stateOrEvent) {
  if (isEnd ? stateOrEvent == kOpenState : stateOrEvent == kOpenCompleteEvent)
    OnOpenComplete();
  else if (isEnd ? stateOrEvent == kCloseState : stateOrEvent == kCloseCompleteEvent)
    OnCloseComplete();
}

void BaseUI::OnOpenComplete() {
  if (phase_ != Phase::Opening) return;
  phase_ = Phase::Opened;
  EnableGraphicRaycaster(true);
  OnOpen();
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------
void BaseUI::CloseView() {
  if (phase_ == Phase::Closing || phase_ == Phase::Closed) return;
  const bool shown = phase_ != Phase::Created;  // a view that never started was never seen
  phase_ = Phase::Closing;
  onCloseEvent.Invoke();
  if (phase_ != Phase::Closing) return;  // a listener removed it already
  EnableGraphicRaycaster(false);
  engine::Animator* animator = animator_.Get();
  if (shown && animator && animator->HasState(kCloseState) && animator->Play(kCloseState)) return;
  DoClose();
}

void BaseUI::OnCloseComplete() {
  if (phase_ != Phase::Closing) return;
  DoClose();
}

void BaseUI::DoClose() {
  phase_ = Phase::Closed;
  OnClose();
  UIManager::Instance().DoClose(Owner()->Name());
}

void BaseUI::OnDestroy() {
  animatorListener_.Reset();
  // A view destroyed by other means than closing (its scene torn down) leaves the manager's
  // lists too, so that nothing keeps a dead view open.
  if (UIManager::HasInstance()) UIManager::Instance().ForgetView(*this);
}

bool BaseUI::OnBackKey() {
  if (phase_ != Phase::Opened || !Owner() || engine::InputGuard::Blocks(Owner())) return false;
  const std::string path = BackButtonPath();
  if (path.empty()) return false;
  engine::SceneObject* object = Owner()->Find(path);
  if (!object || !object->ActiveInHierarchy()) return false;
  if (auto* button = object->GetComponent<engine::Button>()) {
    if (!button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    button->Press();
    return true;
  }
  // Another kind of control (an animated button): the tap a finger on it would give, when
  // nothing covers it, so the control's own rules (not interactable, a tap just taken) hold.
  engine::Application* app = engine::Application::Current();
  auto* input = app ? app->FindService<engine::InputDispatcher>() : nullptr;
  const std::optional<engine::Vec2> at = engine::InputDispatcher::TapPoint(object);
  engine::SceneObject* hit = input && at ? input->HitTest(*at) : nullptr;
  if (!hit || (hit != object && !hit->IsChildOf(object))) return false;
  input->TapAt(*at);
  return true;
}

}  // namespace Mox
