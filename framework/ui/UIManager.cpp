// The view manager: building the screen, the view table, opening, closing and toasts.
#include "framework/ui/UIManager.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/InputGuard.h"
#include "engine/render/Camera.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiSetup.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/bootstrap/Startup.h"
#include "framework/events/EventManager.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/Toast.h"
#include "framework/utilities/SceneNodeExtension.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace Mox {

namespace {
// A routine that ends at once, so a caller can still co_await an Initialize that was refused.
engine::Routine Nothing() { co_return; }

engine::Routine ViewStep(Startup& startup) {
  UIManager& manager = UIManager::Instance();
  co_await manager.Initialize(startup.Owner());
  // Initialize returns no result; IsInitialized is the only sign of success. The manager is
  // fetched again because the wait may span many frames.
  if (!UIManager::Instance().IsInitialized())
    startup.Fail(fmt::format("the view table \"{}\" could not be loaded", UIConfig::kAssetPath));
}

void RegisterViewComponents() {
  engine::RegisterUiComponents();
  engine::RegisterAnimationComponents();
  // The Has check keeps a repeated start-up, or a registration made elsewhere, from registering
  // the name twice.
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // A plain view with no behaviour of its own (a notice, a sample).
  if (!registry.Has("BaseUI")) registry.Register<BaseUI>("BaseUI");
}

// Anchors (0,0)-(1,1), pivot in the middle, no offsets, at the parent's origin.
void StretchOver(engine::SceneObject* object) {
  auto& t = object->Transform();
  t.SetStretch();
  t.pivot = {0.5f, 0.5f};
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------
void UIManager::PlugInto(Startup& startup) {
  startup.AddInitStep(StartupStage::Views, "UIManager", [](Startup& s) { return ViewStep(s); });
}

engine::Routine UIManager::Initialize(engine::SceneObject* root) {
  // Two flags cover two spans: initializing_ while the table is loading, initialized_ once it has
  // been read.
  if (initialized_ || initializing_) {
    engine::Log::Warning("UIManager: already initialised; the screen is not built again");
    return Nothing();
  }
  if (!root || !engine::Application::Current()) {
    engine::Log::Error("UIManager: Initialize needs a root object and a running application");
    return Nothing();
  }
  RegisterViewComponents();
  // The screen is built before this call returns; only the table has to be waited for. The flag is
  // set here and not inside the routine, so a second call is refused from this point on.
  BuildScreen(root);
  initializing_ = true;
  return InitializeRoutine(SelfHandle());
}

void UIManager::BuildScreen(engine::SceneObject* root) {
  engine::Application& app = *engine::Application::Current();
  engine::InstallUi(app);  // the input dispatcher and drawing of canvases (no-op when installed)
  // The handler keeps a handle and not this, so a Back key that comes after the manager has gone
  // does nothing.
  app.Service<engine::InputDispatcher>().SetBackHandler([self = SelfHandle()] {
    if (UIManager* manager = self.Get()) (void)manager->OnBackKey();
  });
  // A copy of the settings, or the defaults when none are loaded, so the code below needs no null
  // checks.
  const BaseConfig config = BaseConfig::Instance() ? *BaseConfig::Instance() : BaseConfig{};

  // 1-2. "GUI" and the object of the input dispatcher (an application service of the engine).
  engine::SceneObject* gui = engine::SceneObject::Create(kGuiName, root);
  gui_ = gui->GetHandle();
  eventSystemObject_ = engine::SceneObject::Create("EventSystem", gui)->GetHandle();

  // 3. The UI camera: drawn after the scene's, shows only the UI layers.
  engine::SceneObject* cameraObject = engine::SceneObject::Create("UICamera", gui);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->depth = 2;
  camera->clearFlags = engine::Camera::ClearFlags::DepthOnly;
  camera->backgroundColor = engine::Color::Black();
  camera->farClipPlane = 20;
  camera->fieldOfView = 20;
  SceneNodeExtension::SetMask(*camera, {"UI", "UIModel"});
  camera->allowHDR = false;
  camera->useOcclusionCulling = false;
  uiCamera_ = cameraObject->GetHandle();

  // 4. The root canvas, scaled to the screen from the design resolution.
  engine::SceneObject* uiRoot = engine::SceneObject::Create("UIRoot", gui);
  SceneNodeExtension::SetLayer(uiRoot, "UI", false);
  uiRoot->AddComponent<engine::Canvas>();
  auto* scaler = uiRoot->AddComponent<engine::CanvasScaler>();
  switch (config.scaleMode) {
    case CanvasScaleMode::ScaleWithScreenSize:
      scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
      break;
    case CanvasScaleMode::ConstantPhysicalSize:
      // Desktop screens have no trustworthy physical size: keep one unit per pixel.
      engine::Log::Info("UIManager: constant physical size is drawn as constant pixel size");
      // Falls through on purpose: physical size shares the fixed scale factor of 1 set below.
      [[fallthrough]];
    case CanvasScaleMode::ConstantPixelSize:
      scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
      scaler->scaleFactor = 1;
      break;
  }
  scaler->referenceResolution = config.designResolution;
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = config.match;
  uiRoot->AddComponent<engine::GraphicRaycaster>();
  uiRoot_ = uiRoot->GetHandle();

  // 5. The five layers in value order.
  layers.clear();
  // Orders run 0, 2000, 4000, 6000, 8000. Views are sorted at 5, 10, 15 and so on by LayerManager.
  // The loop must finish before the mask is built, since InitMask looks up the view layer in this
  // map.
  for (LayerType type : kAllLayers) {
    engine::SceneObject* layer = engine::SceneObject::Create(LayerName(type), uiRoot);
    StretchOver(layer);
    SceneNodeExtension::SetLayer(layer, "UI", false);
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = LayerSortOrder(type);
    layer->AddComponent<engine::GraphicRaycaster>();
    layers[type] = canvas->GetHandleAs<engine::Canvas>();
  }

  // 6. The mask.
  maskMgr.InitMask();
}

engine::Routine UIManager::InitializeRoutine(engine::Handle<UIManager> self) {
  // 7. The view table, loaded asynchronously and checked once per frame.
  auto request = engine::Application::Current()->Service<engine::AssetLoader>().LoadJsonAsync(UIConfig::kAssetPath);
  while (!request->IsDone()) co_await engine::NextFrame();
  // The handle is resolved only after the wait, and the routine ends quietly if the manager went
  // away during the load.
  UIManager* manager = self.Get();
  if (!manager) co_return;
  // Cleared whether or not the load succeeded; LoadTable alone decides whether initialized_ is
  // set.
  manager->initializing_ = false;
  manager->LoadTable(request->Result() ? &*request->Result() : nullptr);
}

void UIManager::LoadTable(const nlohmann::ordered_json* json) {
  std::optional<UIConfig> config;
  if (json) config = UIConfig::FromJson(*json);
  // Covers both a failed load (json is null) and JSON that FromJson rejects. initialized_ stays
  // false, which ViewStep turns into a start-up failure.
  if (!config) {
    engine::Log::Errorf("UIManager: the view table \"{}\" is missing or has no \"configs\" list", UIConfig::kAssetPath);
    return;
  }
  for (UIParam& row : config->configs) {
    // The first row with a name wins; later ones are dropped with a warning.
    if (uiConfig.contains(row.viewName)) {
      engine::Log::Warningf("重复的视图名: [ {} ], 跳过", row.viewName);
      continue;
    }
    // The map stores an index into rows_, taken before the push: the first row gets 0, the second
    // 1. The name must also be read here, because the next line moves the row away.
    uiConfig.emplace(row.viewName, rows_.size());
    rows_.push_back(std::move(row));
  }
  initialized_ = true;
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------
void UIManager::ShowView(std::string_view viewName, OpenedCallback onOpened) {
  // A refused call drops onOpened without calling it; the same goes for the two checks below.
  if (IsLoading(viewName)) {
    engine::Log::Warningf("视图已加载中 - [ {} ]", viewName);
    return;
  }
  // A view whose close animation is still playing counts as open, since it leaves viewMap only in
  // DoClose. Showing it again before then is refused.
  if (IsOpen(viewName)) {
    engine::Log::Warningf("重复打开 - [ {} ]", viewName);
    return;
  }
  const UIParam* row = GetUIParam(viewName);
  if (!row) {
    engine::Log::Errorf("未找到对应视图配置 - [ {} ]", viewName);
    return;
  }
  // An owned copy, because the routine may run long after the caller's string_view has lost its
  // text.
  std::string name(viewName);
  // The name is listed before the routine is handed over: OpenRoutine gives up after its load if
  // it no longer finds the name here. The list also blocks a second ShowView in the meantime.
  loading.push_back(name);
  // The opening runs to its end on the scheduler (it finds the manager through its handle).
  RoutineHandle opening = ScheduleManager::AddRoutine(OpenRoutine(SelfHandle(), name, *row, std::move(onOpened)));
  if (!opening) {
    // Undoes the listing above; otherwise the name would count as loading and every later ShowView
    // of it would be refused.
    RemoveLoading(name);
    engine::Log::Errorf("UIManager: no scheduler runs frame routines; view [ {} ] not opened", name);
  }
  opening.Forget();
}

// ---------------------------------------------------------------------------------------------
// Views that open by themselves
// ---------------------------------------------------------------------------------------------
void UIManager::ShowByItself(std::string_view viewName, OpenedCallback onOpened, std::function<bool()> stillWanted) {
  // An entry without an open function stands for a view: SelfOpenRoutine then goes through
  // ShowView with the name.
  Enqueue({std::string(viewName), nullptr, std::move(onOpened), std::move(stillWanted)});
}

void UIManager::QueueByItself(std::string_view name, std::function<void()> open) {
  // An empty function must not be queued, as its entry would be taken for a view to show by name.
  if (!open) return;
  Enqueue({std::string(name), std::move(open), nullptr, nullptr});
}

bool UIManager::IsQueued(std::string_view name) const {
  // Only waiting entries count. One whose turn has come is already off the queue, so the same name
  // may be queued again while it is showing.
  return std::any_of(selfOpenQueue_.begin(), selfOpenQueue_.end(),
                     [name](const SelfOpen& e) { return e.name == name; });
}

void UIManager::Enqueue(SelfOpen entry) {
  // A repeated name keeps the entry already waiting, and the new one's callbacks are dropped.
  if (IsQueued(entry.name)) return;
  selfOpenQueue_.push_back(std::move(entry));
  // One walk serves the whole queue; a running one will reach the new entry by itself.
  if (selfOpenRunning_) return;
  // The queue's walk runs to its end on the scheduler (it finds the manager through its handle).
  RoutineHandle walk = ScheduleManager::AddRoutine(SelfOpenRoutine(SelfHandle()));
  if (!walk) {
    // With no walk to take them, entries left here would make IsQueued true and block the same
    // names later.
    selfOpenQueue_.clear();
    engine::Log::Error("UIManager: no scheduler runs frame routines; views that open by themselves wait for none");
    return;
  }
  walk.Forget();
  selfOpenRunning_ = true;
}

bool UIManager::SelfOpenBusy() const {
  // The last self-opened name blocks the queue while its view loads, shows or closes. For an entry
  // with its own open function the name need not be a view's; othersShowing_ below can then report
  // what is on screen.
  if (!selfOpened_.empty() && (IsOpen(selfOpened_) || IsLoading(selfOpened_))) return true;
  if (othersShowing_ && othersShowing_()) return true;
  engine::Application* app = engine::Application::Current();
  auto* input = app ? app->FindService<engine::InputDispatcher>() : nullptr;
  std::optional<double> pressed = input ? input->LastPressTime() : std::nullopt;
  // A recent press holds the queue back: after a press at 12.0 s it stays busy until 12.0 +
  // kAfterTapSeconds. Unscaled time keeps this wait independent of the game's time scale. With no
  // press recorded, nothing is held back.
  return pressed && engine::Time::unscaledTime() - *pressed < kAfterTapSeconds;
}

engine::Routine UIManager::SelfOpenRoutine(engine::Handle<UIManager> self) {
  for (;;) {
    // Looked up anew on every pass, because the manager may disappear during any of the waits
    // below.
    UIManager* manager = self.Get();
    if (!manager) co_return;
    if (manager->selfOpenQueue_.empty()) {
      // The flag falls in the same step that finds the queue empty, with no wait between, so the
      // next Enqueue knows that it has to start a new walk.
      manager->selfOpenRunning_ = false;
      co_return;
    }
    if (manager->SelfOpenBusy()) {
      co_await engine::NextFrame();
      continue;
    }
    // The entry is moved out and erased before any of its callbacks run, since these may queue
    // further entries and so change the vector.
    SelfOpen entry = std::move(manager->selfOpenQueue_.front());
    manager->selfOpenQueue_.erase(manager->selfOpenQueue_.begin());
    // Asked only when the turn comes, not when queued, so the answer is current. A refused entry
    // costs no frame: the loop goes straight on to the next.
    if (entry.stillWanted && !entry.stillWanted()) continue;
    // Set before opening, so that the next SelfOpenBusy sees this view as loading or open and
    // holds the rest back. If the view fails to load it is neither, and the queue moves on.
    manager->selfOpened_ = entry.name;
    if (entry.open) {
      entry.open();
    } else {
      manager->ShowView(entry.name, [cb = std::move(entry.onOpened)](engine::SceneObject* view) {
        // The guard is placed before the caller's callback runs. BaseUI::OnBackKey asks the same
        // guard, so the Back key is held off too, not only taps.
        engine::InputGuard::Guard(view, kInputGuardSeconds);
        if (cb) cb(view);
      });
    }
    // Let what was opened appear (and the other manager report it) before the next turn.
    co_await engine::NextFrame();
  }
}

// The name, the row and the callback are taken by value, because the routine lives on after
// ShowView has returned.
engine::Routine UIManager::OpenRoutine(engine::Handle<UIManager> self, std::string viewName, UIParam row,
                                       OpenedCallback onOpened) {
  // 1. The template, loaded asynchronously and checked once per frame.
  auto request = engine::Application::Current()->Service<engine::AssetLoader>().LoadTemplateAsync(row.templatePath);
  while (!request->IsDone()) co_await engine::NextFrame();
  UIManager* manager = self.Get();
  // The name in the loading list is the routine's permission to go on: once it has been removed,
  // the finished load is dropped and no view is made.
  if (!manager || !manager->IsLoading(viewName)) co_return;  // the manager was reset meanwhile

  // 2-3. Instantiated on the view layer, invisible until it starts, stretched over the layer.
  engine::Canvas* layer = manager->GetLayer(LayerType::ViewLayer);
  // Stays null when the template did not load, the view layer is missing or instantiating fails;
  // all three end in the one error path below.
  engine::SceneObject* object = nullptr;
  if (request->Result() && layer) object = engine::Templates::Instantiate(*request->Result(), layer->Owner());
  if (!object) {
    manager->RemoveLoading(viewName);
    engine::Log::Errorf("加载视图预设失败 - [{}]", row.templatePath);
    co_return;
  }
  // The name must equal the table's key: BaseUI::DoClose and the mask's click both find the view
  // by its object's name.
  object->SetName(viewName);
  StretchOver(object);
  // Scale 0 hides the view until BaseUI::Start, which sets it to 1 when there is no open animation
  // to play.
  object->Transform().scale = {0, 0};

  // 4. No longer loading; a template without a view component is refused whole.
  manager->RemoveLoading(viewName);
  BaseUI* view = object->GetComponent<BaseUI>();
  if (!view) {
    engine::Log::Errorf("视图预设缺少 BaseUI 组件 - [{}]", row.templatePath);
    // The whole object goes, as nothing could close it later without a view component.
    object->Destroy();
    co_return;
  }
  // 5-8.
  manager->Register(view, row, onOpened);
}

void UIManager::Register(BaseUI* view, const UIParam& row, const OpenedCallback& onOpened) {
  layerMgr.AssignLayer(view);  // the mask's order follows the view's, so the layer comes first
  if (row.enableMask) maskMgr.SetTarget(view);
  engine::Handle<BaseUI> handle = view->GetHandleAs<BaseUI>();
  // Registered before the callback runs, so that the callback can already find the view by name or
  // close it.
  viewMap[row.viewName] = handle;
  viewList.push_back(handle);
  // The callback gets the view's scene object, not the BaseUI.
  engine::Handle<engine::SceneObject> object = view->Owner()->GetHandle();
  if (onOpened) onOpened(object.Get());
  // A view that its own callback closed at once is not announced as opened after its close.
  auto it = viewMap.find(row.viewName);
  // Example: the callback calls CloseView on a view that has not started. No close animation
  // plays, DoClose erases the map entry at once, and the lookup finds nothing, so no open event
  // follows the close event. Comparing the handle also covers another view having taken the name.
  if (it == viewMap.end() || !it->second.Is(handle.Get())) return;
  EventManager::sendEvent(EventManager::EVENT_UI_OPEN);
}

void UIManager::RemoveLoading(const std::string& viewName) {
  auto it = std::find(loading.begin(), loading.end(), viewName);
  // A name that is not listed is ignored.
  if (it != loading.end()) loading.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------
void UIManager::Close(std::string_view viewName) {
  // This only begins the closing. The view remains open for IsOpen, IsTop and IsPause until its
  // animation ends and DoClose runs.
  BaseUI* view = GetView(viewName);
  if (!view) {
    engine::Log::Errorf("视图未打开 - [{}]", viewName);
    return;
  }
  view->CloseView();
}

void UIManager::DoClose(std::string_view viewName) {
  auto it = viewMap.find(viewName);
  BaseUI* view = it != viewMap.end() ? it->second.Get() : nullptr;
  if (!view) {
    engine::Log::Errorf("视图未打开 - [{}]", viewName);
    return;
  }
  // Set here as well for a direct call that skips BaseUI::DoClose. CloseView checks the phase
  // after its close event, so a listener that removes the view through here stops it from going
  // on.
  view->phase_ = BaseUI::Phase::Closed;
  // The order matters: UIClose first lowers the views above, then RemoveTarget reads their new
  // orders to place the mask. The other way round, the mask would be placed by the old orders.
  layerMgr.UIClose(view);
  maskMgr.RemoveTarget(view);
  view->Owner()->Destroy();
  viewMap.erase(it);
  std::erase_if(viewList, [view](const engine::Handle<BaseUI>& h) { return h.Is(view) || h.Expired(); });
  // Sent last, so listeners that ask the manager already find the view closed.
  EventManager::sendEvent(EventManager::EVENT_UI_CLOSE);
}

void UIManager::ForgetView(BaseUI& view) {
  // Searched by identity and not by name, so a different view registered under the same name is
  // left alone.
  auto it = std::find_if(viewMap.begin(), viewMap.end(), [&](const auto& entry) { return entry.second.Is(&view); });
  // A view that is not registered, for example because DoClose has already erased it, needs no
  // clean-up.
  if (it == viewMap.end()) return;
  // The same steps as in DoClose, but without Destroy, since the view is already being destroyed,
  // and without the close event.
  layerMgr.UIClose(&view);
  maskMgr.RemoveTarget(&view);
  viewMap.erase(it);
  std::erase_if(viewList, [&view](const engine::Handle<BaseUI>& h) { return h.Is(&view) || h.Expired(); });
}

bool UIManager::OnBackKey() {
  // While the other manager shows something, the key is its alone: even if othersBack_ declines,
  // the views here are not asked.
  if (othersShowing_ && othersShowing_()) return othersBack_ && othersBack_();
  std::vector<BaseUI*> open = OpenViews();
  // Only the view opened last is asked. If it declines, for instance while still opening, the key
  // does not pass to the view beneath.
  return !open.empty() && open.back()->OnBackKey();
}

// ---------------------------------------------------------------------------------------------
// Questions
// ---------------------------------------------------------------------------------------------
const UIParam* UIManager::GetUIParam(std::string_view viewName) const {
  auto it = uiConfig.find(viewName);
  // The pointer leads into rows_, so it holds only as long as no rows are added. OpenRoutine takes
  // its own copy of the row for its wait.
  return it == uiConfig.end() ? nullptr : &rows_[it->second];
}

engine::Canvas* UIManager::GetLayer(LayerType type) const {
  auto it = layers.find(type);
  // None both before the screen is built and after the layer's canvas has been destroyed.
  return it == layers.end() ? nullptr : it->second.Get();
}

bool UIManager::IsLoading(std::string_view viewName) const {
  return std::find(loading.begin(), loading.end(), viewName) != loading.end();
}

BaseUI* UIManager::GetView(std::string_view viewName) const {
  auto it = viewMap.find(viewName);
  // An entry whose view has been destroyed reads as not open, even if it is still in the map.
  return it == viewMap.end() ? nullptr : it->second.Get();
}

bool UIManager::IsOpen(std::string_view viewName) const { return GetView(viewName) != nullptr; }

bool UIManager::IsTop(std::string_view viewName) const {
  BaseUI* view = GetView(viewName);
  // viewList is in opening order, so the top view is its last entry.
  return view && !viewList.empty() && viewList.back().Is(view);
}

bool UIManager::IsPause() const {
  for (const auto& [name, view] : viewMap) {
    // Entries whose view is gone must not keep the game paused.
    if (!view) continue;
    const UIParam* row = GetUIParam(name);
    if (row && row->isPause) return true;
  }
  return false;
}

std::vector<BaseUI*> UIManager::OpenViews() const {
  std::vector<BaseUI*> out;
  // Keeps the opening order, which OnBackKey relies on when it takes the last one as the top.
  for (const auto& h : viewList)
    if (BaseUI* view = h.Get()) out.push_back(view);
  return out;
}

engine::InputDispatcher* UIManager::eventSystem() const {
  engine::Application* app = engine::Application::Current();
  // Gives the dispatcher only while this manager's GUI object exists, even if the application
  // already has the service.
  return gui_ && app ? app->FindService<engine::InputDispatcher>() : nullptr;
}

engine::Camera* UIManager::UICamera() const {
  engine::SceneObject* camera = uiCamera_.Get();
  return camera ? camera->GetComponent<engine::Camera>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Toasts
// ---------------------------------------------------------------------------------------------
engine::SceneObject* UIManager::ShowToast(const std::string& content) {
  engine::Canvas* layer = GetLayer(LayerType::ToastLayer);
  // A missing layer is passed on as null; Toast::Show then logs it and returns none.
  return Toast::Show(layer ? layer->Owner() : nullptr, content);
}

}  // namespace Mox
