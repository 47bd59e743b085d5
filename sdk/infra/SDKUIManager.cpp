// SDK views by type.
#include "sdk/infra/SDKUIManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputGuard.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIView.h"

#include <fmt/format.h>

#include <algorithm>

namespace Mox::SDK {

SDKUIManager& SDKUIManager::Instance() { return engine::ServiceInstance<SDKUIManager>(); }

// The path is searched only while the stored handle tests empty. A failed search stores nothing,
// so the next call searches again.
engine::SceneObject* SDKUIManager::UIRoot() {
  if (!uiRoot) {
    if (engine::SceneObject* found = engine::SceneObject::FindPath(kRootPath)) uiRoot = found->GetHandle();
  }
  return uiRoot.Get();
}

// A camera given through SetUICamera() fills the same handle and so takes precedence over the
// path.
engine::SceneObject* SDKUIManager::UICamera() {
  if (!uiCamera) {
    if (engine::SceneObject* found = engine::SceneObject::FindPath(kCameraPath)) uiCamera = found->GetHandle();
  }
  return uiCamera.Get();
}

// Lookups go through here so that a view on its way out counts as absent; its entry is dropped,
// and the next Show() makes a new view. That is why even the queries are not const.
engine::SceneObject* SDKUIManager::GetView(MoxSdkUIType type) {
  auto it = viewDic.find(type);
  if (it == viewDic.end()) return nullptr;
  engine::SceneObject* view = it->second.Get();
  if (!view || view->IsDestroying()) {
    viewDic.erase(it);  // destroyed by someone else (its parent, a scene clear)
    return nullptr;
  }
  return view;
}

// Looks at the view's own flag only, so a view under an inactive parent still counts as shown.
bool SDKUIManager::IsShow(MoxSdkUIType type) {
  engine::SceneObject* view = GetView(type);
  return view && view->ActiveSelf();
}

// Drops dead entries as it walks, but stops at the first active view, so later ones may remain
// until another lookup meets them.
bool SDKUIManager::HasShow() {
  for (auto it = viewDic.begin(); it != viewDic.end();) {
    engine::SceneObject* view = it->second.Get();
    if (!view || view->IsDestroying()) {
      it = viewDic.erase(it);
      continue;
    }
    if (view->ActiveSelf()) return true;
    ++it;
  }
  return false;
}

bool SDKUIManager::OnBackKey() {
  engine::SceneObject* root = UIRoot();
  if (!root) return false;
  // The last child counts as the top view; the sorting order of the canvases is not consulted.
  for (int i = root->ChildCount() - 1; i >= 0; --i) {
    engine::SceneObject* view = root->Child(i);
    if (!view || !view->ActiveInHierarchy() || view->IsDestroying()) continue;
    // Children of the root that are not recorded in viewDic are passed over and do not stop the
    // key from reaching a view below.
    const bool known =
        std::any_of(viewDic.begin(), viewDic.end(), [view](const auto& entry) { return entry.second.Get() == view; });
    if (!known) continue;
    if (engine::InputGuard::Blocks(view)) return false;
    for (const char* path : {"Panel/BtnClose", "Top/BtnClose"}) {
      engine::SceneObject* close = view->Find(path);
      auto* button = close && close->ActiveInHierarchy() ? close->GetComponent<engine::Button>() : nullptr;
      if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
      // The press may close the view and so change viewDic and the root's children; returning at
      // once keeps the loop from going on over them.
      button->Press();
      return true;
    }
    return false;
  }
  return false;
}

// Failures return early and therefore never reach the open notification at the end; they are
// reported to the listener, if there is one, through OnFail.
void SDKUIManager::Show(MoxSdkUIType type, std::shared_ptr<MoxSDKViewListener> listener, OpenCallback onOpen) {
  SDKResources* resources = SDKResources::Instance();
  const SDKUIConfig* config = resources ? resources->GetUIConfig(type) : nullptr;
  if (!config) {
    if (listener) listener->OnFail("config is null");
    engine::Log::Error(fmt::format("<color=#FF0000>{0} 打开失败，请检查 MoxSDK资源配置 </color>", ToString(type)));
    return;
  }
  if (engine::SceneObject* existing = GetView(type)) {
    existing->SetActive(true);
    // The listener is replaced even by null, so showing a view again without one detaches the
    // earlier listener.
    if (auto* view = existing->GetComponent<SDKUIView>()) view->listener = listener;
    if (listener) listener->OnOpen();
  } else {
    engine::SceneObject* object = engine::Templates::Instantiate(config->view, UIRoot());
    if (!object) {
      // The template logged what is wrong with it.
      if (listener) listener->OnFail("view template failed: " + config->view);
      return;
    }
    auto* view = object->GetComponent<SDKUIView>();
    // The object is destroyed without being recorded, so a later Show() of this type starts again
    // from the template.
    if (!view) {
      engine::Log::Errorf("SDKUIManager: template {} has no SDK view component on its root; not shown", config->view);
      object->Destroy();
      if (listener) listener->OnFail("view template failed: " + config->view);
      return;
    }
    // Listener and type are set before SetActive(true) below, so they are in place for whatever
    // activation triggers.
    view->listener = listener;
    view->uiType = type;
    if (listener) listener->OnShow();
    // Templates already name their root after the template. Views draw as their own canvas
    // layer at their row's sorting (the UI renders every canvas on the one screen camera).
    if (auto* canvas = object->GetComponent<engine::Canvas>()) {
      canvas->overrideSorting = true;
      canvas->sortingLayerName = config->sortingLayer;
      canvas->sortingOrder = config->sortingOrder;
    }
    object->Transform().anchoredPosition = {0, 0};
    object->Transform().scale = {1, 1};
    object->Transform().rotation = 0;
    object->SetActive(true);
    if (listener) listener->OnOpen();
    // Until this entry exists GetView() finds nothing for a new view, so Hide() or Close() has no
    // effect from within OnShow or OnOpen. From onOpen on, both work.
    viewDic[type] = object->GetHandle();
    if (onOpen) onOpen(object);
  }
  openCallback.Emit();
}

// An existing view that is already inactive still gets OnHide and the close notification. It is
// deactivated first, so IsShow() is false by the time they run.
void SDKUIManager::Hide(MoxSdkUIType type) {
  engine::SceneObject* view = GetView(type);
  if (!view) return;
  view->SetActive(false);
  if (auto* v = view->GetComponent<SDKUIView>(); v && v->listener) v->listener->OnHide();
  closeCallback.Emit();
}

void SDKUIManager::Close(MoxSdkUIType type) {
  engine::SceneObject* view = GetView(type);
  if (!view) return;
  // OnDestroy comes while the view is still whole and recorded. The entry is erased before the
  // notification, so subscribers asking HasShow() no longer count this view, and a Show() in the
  // same frame makes a fresh one.
  if (auto* v = view->GetComponent<SDKUIView>(); v && v->listener) v->listener->OnDestroy();
  view->Destroy();
  viewDic.erase(type);
  closeCallback.Emit();
}

}  // namespace Mox::SDK
