// The game's view manager: owns the screen (the "GUI" tree: input dispatcher object, UI
// camera, the scaled root canvas "UIRoot" with five layers, the mask) and every open view.
// Views are opened by name from the view table ("Config/UIConfig"): the template is loaded
// asynchronously, instantiated on the view layer, given a sort order above the views already
// open, optionally put over the dimming mask, and registered; closing plays the view's close
// animation, then destroys it and restacks the rest. It also shows floating text toasts.
// Main thread only. Depends on BaseUI, LayerManager, MaskManager, UIConfig, Toast, the
// scheduler (routines), the event bus, BaseConfig and the engine's scene, templates and UI.
//
//   startup->...; Mox::UIManager::PlugInto(*startup);      // builds the screen during the start
//   Mox::UIManager::Instance().Show<ShopView>("ShopView", [](ShopView* v) { v->SetTab(1); });
//   Mox::UIManager::Instance().Close("ShopView");
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "framework/bootstrap/Singleton.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/LayerManager.h"
#include "framework/ui/LayerType.h"
#include "framework/ui/MaskManager.h"
#include "framework/ui/UIConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class InputDispatcher;
}  // namespace engine

namespace Mox {

class Startup;

class UIManager : public Singleton<UIManager> {
 public:
  // ---- types --------------------------------------------------------------------------------
  // Called once the view exists, with its scene object.
  using OpenedCallback = std::function<void(engine::SceneObject* view)>;

  static constexpr const char* kGuiName = "GUI";

  // ---- start-up -----------------------------------------------------------------------------
  // Builds "GUI" under root with its camera, canvases, layers and mask, then loads the view
  // table (asynchronously); the routine ends when the table is in (or failed to load).
  engine::Routine Initialize(engine::SceneObject* root);
  // True once the screen is built and the view table loaded.
  bool IsInitialized() const { return initialized_; }
  // Adds Initialize to the framework start as its view step; a missing view table stops the start.
  static void PlugInto(Startup& startup);

  // ---- views --------------------------------------------------------------------------------
  // Opens a view by name; once it exists, calls onOpened with its component of type T (none
  // when the view has no such component). Refused with a log line when it is loading, open,
  // or not in the table.
  template <class T = BaseUI>
  void Show(std::string_view viewName, std::type_identity_t<std::function<void(T*)>> onOpened = nullptr) {
    OpenedCallback opened;
    if (onOpened)
      opened = [cb = std::move(onOpened)](engine::SceneObject* view) { cb(view ? view->GetComponent<T>() : nullptr); };
    ShowView(viewName, std::move(opened));
  }
  void ShowView(std::string_view viewName, OpenedCallback onOpened);
  // Views that open by themselves (not in answer to a tap: the calendar, the lucky cards, the
  // settlement, the rating prompt) wait their turn: one at a time, the next when the last has
  // closed, never within kAfterTapSeconds of a press, and once open they take no press for
  // kInputGuardSeconds. A view already waiting is not queued twice. `stillWanted`, when given,
  // is asked at its turn; a view no longer wanted is dropped.
  static constexpr double kAfterTapSeconds = 0.5;
  static constexpr double kInputGuardSeconds = 0.3;
  void ShowByItself(std::string_view viewName, OpenedCallback onOpened = nullptr,
                    std::function<bool()> stillWanted = nullptr);
  // The same turn for something the manager does not open itself (a view of the SDK): `open`
  // runs at its turn and guards its own input; the turn ends when `othersShowing` says false.
  void QueueByItself(std::string_view name, std::function<void()> open);
  // Views shown by another manager (the SDK's): while it says true, no queued view opens.
  void SetOthersShowing(std::function<bool()> othersShowing) { othersShowing_ = std::move(othersShowing); }
  // Who takes the Back key while another manager's view is up (true when it did).
  void SetOthersBack(std::function<bool()> othersBack) { othersBack_ = std::move(othersBack); }
  // A view (or something queued) waits for its turn.
  bool IsQueued(std::string_view name) const;
  // Starts closing an open view (its close animation, then removal).
  void Close(std::string_view viewName);
  // Removes an open view at once (a view calls it at the end of closing).
  void DoClose(std::string_view viewName);

  // The Back key (Escape): the top view takes it (see BaseUI::OnBackKey); while a view of
  // another manager is up, that one lies on top and the key is its (SetOthersBack). False when
  // nothing took it.
  bool OnBackKey();

  // ---- questions ----------------------------------------------------------------------------
  // The view's row, or none.
  const UIParam* GetUIParam(std::string_view viewName) const;
  // The rows in table order.
  const std::vector<UIParam>& ViewTable() const { return rows_; }
  // The layer's canvas (none before Initialize).
  engine::Canvas* GetLayer(LayerType type) const;
  // The view is open (registered), not merely loading.
  bool IsOpen(std::string_view viewName) const;
  // The view is open and the last one opened.
  bool IsTop(std::string_view viewName) const;
  // Some open view's row says the game pauses while it is open.
  bool IsPause() const;
  // The view's template is being loaded.
  bool IsLoading(std::string_view viewName) const;
  // The open view's component, or none.
  BaseUI* GetView(std::string_view viewName) const;
  // Open views in opening order (last = top).
  std::vector<BaseUI*> OpenViews() const;

  // ---- toasts -------------------------------------------------------------------------------
  // A floating text toast on the toast layer; the toast (it removes itself), or none.
  engine::SceneObject* ShowToast(const std::string& content);

  // ---- the objects made at initialisation ---------------------------------------------------
  engine::InputDispatcher* eventSystem() const;
  engine::Camera* UICamera() const;
  engine::SceneObject* UIRoot() const { return uiRoot_.Get(); }
  engine::SceneObject* GUI() const { return gui_.Get(); }

  MaskManager maskMgr{*this};
  LayerManager layerMgr;

 private:
  friend class SingletonCreator;
  friend class BaseUI;
  UIManager() = default;

  struct SelfOpen {
    std::string name;
    std::function<void()> open;  // set for something opened elsewhere
    OpenedCallback onOpened;
    std::function<bool()> stillWanted;
  };
  static engine::Routine SelfOpenRoutine(engine::Handle<UIManager> self);
  bool SelfOpenBusy() const;
  void Enqueue(SelfOpen entry);
  static engine::Routine InitializeRoutine(engine::Handle<UIManager> self);
  static engine::Routine OpenRoutine(engine::Handle<UIManager> self, std::string viewName, UIParam row,
                                     OpenedCallback onOpened);
  void BuildScreen(engine::SceneObject* root);
  void LoadTable(const nlohmann::ordered_json* json);
  void Register(BaseUI* view, const UIParam& row, const OpenedCallback& onOpened);
  void RemoveLoading(const std::string& viewName);
  // A view destroyed without closing: forget it (no event, its scene is going away).
  void ForgetView(BaseUI& view);
  engine::Handle<UIManager> SelfHandle() { return {this, life_}; }

  engine::Handle<engine::SceneObject> gui_;
  engine::Handle<engine::SceneObject> eventSystemObject_;
  engine::Handle<engine::SceneObject> uiCamera_;
  engine::Handle<engine::SceneObject> uiRoot_;
  std::map<LayerType, engine::Handle<engine::Canvas>> layers;
  std::vector<UIParam> rows_;                           // the view table in its order
  std::map<std::string, size_t, std::less<>> uiConfig;  // view name → index in rows_
  std::vector<std::string> loading;
  std::map<std::string, engine::Handle<BaseUI>, std::less<>> viewMap;
  std::vector<engine::Handle<BaseUI>> viewList;
  std::vector<SelfOpen> selfOpenQueue_;
  std::string selfOpened_;  // the last view that opened by itself (its turn lasts while it is open)
  std::function<bool()> othersShowing_;
  std::function<bool()> othersBack_;
  bool selfOpenRunning_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  engine::LifeToken life_;
};

}  // namespace Mox
