// The SDK's own view manager: at most one view per MoxSdkUIType, made from the template of
// its SDKResources row under "MoxSDK/Views" the first time it is shown, re-activated after
// that, deactivated by Hide and destroyed by Close (at the end of the frame, so a view may
// close itself from its own handler). Manager-wide open and close notifications let the game
// pause while an SDK view is up. Main thread only. Depends on: SDKResources, SDKUIView,
// engine templates, scene and UI canvases.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/MoxSDKViewListener.h"
#include "sdk/infra/SDKSignal.h"

#include <functional>
#include <map>
#include <memory>

namespace Mox::SDK {

class SDKUIManager {
 public:
  using OpenCallback = std::function<void(engine::SceneObject* view)>;

  static constexpr const char* kRootPath = "MoxSDK/Views";
  static constexpr const char* kCameraPath = "MoxSDK/SDKCamera";

  // The manager of the running application.
  static SDKUIManager& Instance();

  // ---- views --------------------------------------------------------------------------------
  // Shows the view of `type`: creates it (listener OnShow, OnOpen, then onOpen(view)) or
  // re-activates the existing one (the new listener replaces the old; OnOpen; onOpen isn't
  // called), then notifies the open subscribers. A type without a settings row fails with
  // OnFail("config is null") and a log line.
  void Show(MoxSdkUIType type, std::shared_ptr<MoxSDKViewListener> listener = nullptr, OpenCallback onOpen = nullptr);
  // Deactivates the view and keeps it; absent types are ignored.
  void Hide(MoxSdkUIType type);
  // Destroys the view at the end of the frame and forgets it; absent types are ignored.
  void Close(MoxSdkUIType type);
  engine::SceneObject* GetView(MoxSdkUIType type);
  // The view exists and is active.
  bool IsShow(MoxSdkUIType type);
  // Some SDK view exists and is active.
  bool HasShow();
  // The Back key (Escape): the top SDK view presses its close button ("Panel/BtnClose" or
  // "Top/BtnClose") when it is shown, past its opening guard, and takes input. False when
  // nothing took the key (a view without such a button keeps it from the views below).
  bool OnBackKey();

  // ---- notifications ------------------------------------------------------------------------
  // After every Show that finds or makes a view.
  [[nodiscard]] SDKConnection AddOpenCallback(std::function<void()> callback) {
    return openCallback.Subscribe(std::move(callback));
  }
  // After every Hide and Close of an existing view.
  [[nodiscard]] SDKConnection AddCloseCallback(std::function<void()> callback) {
    return closeCallback.Subscribe(std::move(callback));
  }

  // ---- scene parts --------------------------------------------------------------------------
  // The parent of all SDK views ("MoxSDK/Views"), found on first use.
  engine::SceneObject* UIRoot();
  // The SDK camera (set by the SDK root, else found at "MoxSDK/SDKCamera").
  engine::SceneObject* UICamera();
  void SetUICamera(engine::Handle<engine::SceneObject> camera) { uiCamera = std::move(camera); }

 private:
  engine::Handle<engine::SceneObject> uiRoot;
  engine::Handle<engine::SceneObject> uiCamera;
  std::map<MoxSdkUIType, engine::Handle<engine::SceneObject>> viewDic;
  SDKSignal openCallback;
  SDKSignal closeCallback;
};

}  // namespace Mox::SDK
