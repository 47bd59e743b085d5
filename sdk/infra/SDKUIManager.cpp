// SDK views by type.
#include "sdk/infra/SDKUIManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIView.h"

#include <fmt/format.h>

namespace Mox::SDK {

namespace {
// PLACEHOLDER until object templates are merged.
engine::SceneObject* InstantiateTemplate(const std::string& path, engine::SceneObject* parent) {
  (void)parent;
  engine::Log::Errorf("SDKUIManager: cannot instantiate {} yet", path);
  return nullptr;
}
}  // namespace

SDKUIManager& SDKUIManager::Instance() {
  if (engine::Application* app = engine::Application::Current()) return app->Service<SDKUIManager>();
  static SDKUIManager detached;
  return detached;
}

engine::SceneObject* SDKUIManager::UIRoot() {
  if (!uiRoot) {
    if (engine::SceneObject* found = engine::SceneObject::FindPath(kRootPath)) uiRoot = found->GetHandle();
  }
  return uiRoot.Get();
}

engine::SceneObject* SDKUIManager::UICamera() {
  if (!uiCamera) {
    if (engine::SceneObject* found = engine::SceneObject::FindPath(kCameraPath)) uiCamera = found->GetHandle();
  }
  return uiCamera.Get();
}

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

bool SDKUIManager::IsShow(MoxSdkUIType type) {
  engine::SceneObject* view = GetView(type);
  return view && view->ActiveSelf();
}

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
    if (auto* view = existing->GetComponent<SDKUIView>()) view->listener = listener;
    if (listener) listener->OnOpen();
  } else {
    engine::SceneObject* object = InstantiateTemplate(config->view, UIRoot());
    if (!object) {
      if (listener) listener->OnFail("view template failed");
      return;
    }
    (void)onOpen;
  }
  openCallback.Emit();
}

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
  if (auto* v = view->GetComponent<SDKUIView>(); v && v->listener) v->listener->OnDestroy();
  view->Destroy();
  viewDic.erase(type);
  closeCallback.Emit();
}

}  // namespace Mox::SDK
