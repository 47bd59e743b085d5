// A stepped-clock application with the view manager built over a resources folder of its own:
// a view table and view templates written per test, beside the shipped "Mox/" templates (the
// view root with its open/close animations, the toast). ProbeView records its hooks in a
// journal so that tests can check their order.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/events/EventManager.h"
#include "framework/preload/PreloadManager.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace viewtest {

namespace fs = std::filesystem;

// What the probe views did, in order ("A:OnStart").
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
inline void Note(const std::string& what) { Journal().push_back(what); }

// A view that notes its hooks and counts taps on its optional "Panel/Button".
class ProbeView : public Mox::BaseUI {
 public:
  int clicks = 0;

 protected:
  void OnAwake() override {
    Note("OnAwake");  // before the manager names it
    if (engine::SceneObject* b = Owner()->Find("Panel/Button")) {
      engine::Handle<ProbeView> self = GetHandleAs<ProbeView>();
      b->GetComponent<engine::Button>()->Listen(b->GetComponent<engine::Button>()->onClick, [self] {
        if (ProbeView* v = self.Get()) ++v->clicks;
      });
    }
  }
  void OnStart() override { Note(Owner()->Name() + ":OnStart"); }
  void OnOpen() override { Note(Owner()->Name() + ":OnOpen"); }
  void OnClose() override { Note(Owner()->Name() + ":OnClose"); }
};

// A view template: the shipped view root (canvas, raycaster, open/close animations) unless
// `animated` is false, the view component (none when empty), and a 300 x 300 white panel in the
// middle with a 100 x 100 button.
inline std::string ViewTemplate(bool animated = true, const std::string& component = "ProbeView") {
  std::string components = component.empty() ? "" : fmt::format(R"(, {{"type": "{}"}})", component);
  std::string head =
      animated ? R"("template": "Mox/ViewRoot", "components": [)" + components.substr(components.empty() ? 0 : 2) + "],"
               : R"("components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"})" + components + "],";
  return "{" + head + R"(
    "children": [
      { "name": "Panel", "rect": { "sizeDelta": [300, 300] },
        "components": [ { "type": "Image", "properties": { "color": "#FFFFFF" } } ],
        "children": [
          { "name": "Button", "rect": { "sizeDelta": [100, 100] },
            "components": [ { "type": "Image", "properties": { "color": "#3366FF" } }, { "type": "Button" } ] } ] } ] })";
}

class ViewFixture : public uitest::UiFixture {
 protected:
  static constexpr engine::Vec2 kCentre{360, 640};  // the panel's button
  static constexpr engine::Vec2 kOutside{60, 100};  // on the mask, off every panel

  void SetUp() override {
    dir_ = testsupport::MakeTempDir("bingo-view-test");
    fs::create_directories(dir_);
    fs::copy(fs::path(BINGO_SOURCE_DIR) / "resources" / "Mox", dir_ / "Mox", fs::copy_options::recursive);
    previousRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(dir_);
    engine::Templates::ClearCache();
    engine::ComponentRegistry::Global().Register<ProbeView>("ProbeView");
    Journal().clear();

    Mox::BaseConfig config;
    config.designResolution = {720, 1280};
    config.scaleMode = Mox::CanvasScaleMode::ScaleWithScreenSize;
    config.match = 0;
    config.maskColor = {0, 0, 0, 0.7f};
    Mox::BaseConfig::SetInstance(config);

    root = engine::SceneObject::Create("GameRoot");
    engine::SceneObject::Create("Schedule", root)->AddComponent<Mox::ScheduleManager>();
    uiEvents_ += Mox::EventManager::addEventListener(Mox::EventManager::EVENT_UI_OPEN, [] { Note("EVENT_UI_OPEN"); });
    uiEvents_ += Mox::EventManager::addEventListener(Mox::EventManager::EVENT_UI_CLOSE, [] { Note("EVENT_UI_CLOSE"); });
  }

  void TearDown() override {
    uiEvents_.Clear();
    engine::Templates::ClearCache();
    engine::Assets::SetRoot(previousRoot_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // ---- resources ------------------------------------------------------------------------------
  void WriteFile(const std::string& assetPath, const std::string& text) {
    const fs::path file = dir_ / (assetPath + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A view table row.
  static std::string Row(const char* name, const char* templatePath, bool mask = false, bool clickClose = false,
                         bool pause = false) {
    return fmt::format(R"({{"viewName": "{}", "templatePath": "{}", "isPreload": true, "enableMask": {}, )"
                       R"("isMaskClickToClose": {}, "isPause": {}}})",
                       name, templatePath, mask, clickClose, pause);
  }
  void WriteTable(const std::vector<std::string>& rows) {
    std::string text = R"({"configs": [)";
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? ",\n" : "\n") + rows[i];
    WriteFile("Config/UIConfig", text + "]}");
  }

  // ---- the manager ----------------------------------------------------------------------------
  Mox::UIManager& Ui() { return Mox::UIManager::Instance(); }
  // Builds the screen and waits for the table.
  void Initialize() {
    Mox::RoutineHandle init = Mox::ScheduleManager::AddRoutine(Ui().Initialize(root));
    ASSERT_TRUE(init);
    init.Forget();  // it runs on until the views are set up
    for (int i = 0; i < 10 && !Ui().IsInitialized(); ++i) Step();
    ASSERT_TRUE(Ui().IsInitialized());
  }
  // Shows a view and lets its template load; it is open (registered) afterwards.
  ProbeView* Open(const char* name) {
    Ui().Show<ProbeView>(name);
    for (int i = 0; i < 5 && Ui().IsLoading(name); ++i) Step();
    return dynamic_cast<ProbeView*>(Ui().GetView(name));
  }
  // Opens a view and waits until its open animation has ended.
  ProbeView* OpenFully(const char* name) {
    ProbeView* view = Open(name);
    RunFor(0.5);
    return view;
  }
  int MaskOrder() { return Ui().maskMgr.maskCanvas()->sortingOrder; }
  bool MaskShown() { return Ui().maskMgr.IsShown(); }

  // ---- time -----------------------------------------------------------------------------------
  void Step() { app.Step(1.0 / 60.0); }
  void RunFor(double seconds) { app.RunFor(seconds); }
  void TapAt(engine::Vec2 p) { Tap(p); }

  engine::SceneObject* root = nullptr;
  engine::LogCapture log;

 private:
  fs::path dir_;
  fs::path previousRoot_;
  engine::ScopedConnections uiEvents_;
};

}  // namespace viewtest
