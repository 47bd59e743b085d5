// The view manager on a stepped clock: the screen it builds, the view table, opening (hook
// order, loading, refusals, broken templates), closing with the close animation, sort orders
// and their restack, the pause flag, and the start-up step.
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/bootstrap/Startup.h"
#include "framework/utilities/SceneNodeExtension.h"
#include "tests/framework/ui/ViewFixture.h"

using namespace viewtest;
using Mox::BaseUI;
using Mox::LayerType;

namespace {

// Opens and closes views through the view manager on a stepped clock and checks the screen, the
// log and a journal of hooks and events. The fixture writes view templates and a view table to
// files, and Initialize then builds the screen and reads the table, so a test that needs other
// rows must write them before it calls Initialize. Show loads a template over later frames, and
// the view starts a frame after it has opened. Close plays the closing animation first, while
// DoClose removes the view at once. Sort orders go up by 5 per open view and close up when one
// leaves.
class UIManagerTest : public ViewFixture {
 protected:
  // Probe views animate and Still does not. NoView is a template without a view component, and
  // Missing is a row whose file is never written, for the failure tests. Initialize is left to
  // each test so that it can replace the table first.
  void SetUp() override {
    ViewFixture::SetUp();
    WriteFile("Views/Probe", ViewTemplate());
    WriteFile("Views/Still", ViewTemplate(false));
    WriteFile("Views/NoView", ViewTemplate(true, ""));
    WriteTable({Row("A", "Views/Probe"), Row("B", "Views/Probe"), Row("C", "Views/Probe"), Row("D", "Views/Probe"),
                Row("Still", "Views/Still"), Row("Pauser", "Views/Probe", true, false, true),
                Row("NoView", "Views/NoView"), Row("Missing", "Views/Missing")});
  }
  // The scene objects under the view layer named `name`.
  int ObjectsNamed(const char* name) {
    // Counts objects in the scene rather than entries in the manager's lists, so an object left
    // behind by a failed load is seen even if the manager has forgotten it. Those being destroyed
    // remain children for a while and are left out.
    engine::SceneObject* layer = Ui().GetLayer(LayerType::ViewLayer)->Owner();
    int n = 0;
    for (int i = 0; i < layer->ChildCount(); ++i)
      if (layer->Child(i)->Name() == name && !layer->Child(i)->IsDestroying()) ++n;
    return n;
  }
  // Gives -1 for a view that is not open, so a missing view shows up as a wrong number in the
  // comparison instead of a null access.
  std::vector<int> Orders(std::initializer_list<const char*> names) {
    std::vector<int> out;
    for (const char* n : names) out.push_back(Ui().GetView(n) ? Ui().GetView(n)->viewLayer() : -1);
    return out;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The screen and the table
// ---------------------------------------------------------------------------------------------
TEST_F(UIManagerTest, InitializeBuildsTheCameraTheScaledRootAndFiveSortedLayers) {
  Initialize();
  const int uiLayer = Mox::SceneNodeExtension::NameToLayer("UI");
  ASSERT_NE(engine::SceneObject::FindPath("GameRoot/GUI/EventSystem"), nullptr);
  EXPECT_NE(Ui().eventSystem(), nullptr);

  engine::Camera* camera = Ui().UICamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->Owner()->Path(), "GameRoot/GUI/UICamera");
  EXPECT_EQ(camera->depth, 2);
  EXPECT_EQ(camera->clearFlags, engine::Camera::ClearFlags::DepthOnly);
  EXPECT_EQ(camera->farClipPlane, 20);
  EXPECT_EQ(camera->fieldOfView, 20);
  // The camera must draw exactly these two layers; an exact match also catches a layer too many.
  EXPECT_EQ(camera->cullingMask, Mox::SceneNodeExtension::LayerMask({"UI", "UIModel"}));
  EXPECT_FALSE(camera->allowHDR);

  engine::SceneObject* uiRoot = Ui().UIRoot();
  ASSERT_NE(uiRoot, nullptr);
  EXPECT_EQ(uiRoot->Path(), "GameRoot/GUI/UIRoot");
  EXPECT_EQ(uiRoot->Layer(), uiLayer);
  auto* scaler = uiRoot->GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution, (engine::Vec2{720, 1280}));
  EXPECT_EQ(scaler->matchWidthOrHeight, 0);

  // The order has to match the values of LayerType, because the loop turns the index into the
  // enum.
  const char* names[] = {"MainUI", "ViewLayer", "ViewEffect", "RequestLayer", "ToastLayer"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    engine::Canvas* layer = Ui().GetLayer(static_cast<LayerType>(i));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Owner()->Parent(), uiRoot);
    EXPECT_EQ(layer->Owner()->SiblingIndex(), i);
    EXPECT_EQ(layer->Owner()->Name(), names[i]);
    EXPECT_TRUE(layer->overrideSorting);
    // Layers are 2000 apart, from 0 for MainUI to 8000 for ToastLayer, which leaves room for
    // orders in between.
    EXPECT_EQ(layer->sortingOrder, i * 2000);
    EXPECT_EQ(layer->Owner()->Layer(), uiLayer);
    EXPECT_NE(layer->Owner()->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(layer->Owner()->Transform().anchorMax, (engine::Vec2{1, 1}));
  }
  // The mask is built together with the screen and stays hidden until a masked view needs it.
  engine::SceneObject* mask = Ui().maskMgr.mask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Path(), "GameRoot/GUI/UIRoot/ViewLayer/UIMask");
  EXPECT_FALSE(MaskShown());
}

TEST_F(UIManagerTest, TheTableKeepsTheFirstOfTwoRowsWithOneNameAndSkipsBadRows) {
  // Replaces the fixture's table before Initialize reads it. The two A rows differ in path and
  // mask flag, so the checks can tell which one was kept. The bad rows are a name with a slash, a
  // missing path, a flag that is text and an entry that is not an object; B comes last to show
  // that reading goes on past them.
  WriteTable({Row("A", "Views/First", true), Row("A", "Views/Second"),
              R"({"viewName": "Bad/Name", "templatePath": "x"})", R"({"viewName": "NoPath"})",
              R"({"viewName": "Flag", "templatePath": "x", "enableMask": "yes"})", "42", Row("B", "Views/Probe")});
  Initialize();
  EXPECT_EQ(log.Count("重复的视图名: [ A ], 跳过"), 1);
  ASSERT_NE(Ui().GetUIParam("A"), nullptr);
  EXPECT_EQ(Ui().GetUIParam("A")->templatePath, "Views/First");
  EXPECT_TRUE(Ui().GetUIParam("A")->enableMask);
  for (const char* skipped : {"Bad/Name", "NoPath", "Flag"}) EXPECT_EQ(Ui().GetUIParam(skipped), nullptr) << skipped;
  // Two rows are left of the seven written: the first A, and B.
  ASSERT_EQ(Ui().ViewTable().size(), 2u);
  EXPECT_EQ(Ui().ViewTable()[1].viewName, "B");
}

TEST_F(UIManagerTest, TheShippedTableHasARowForEveryViewTheGameOpens) {
  // Points the assets at the game's own resources instead of the fixture's files. It must come
  // before Initialize, which loads the table from there.
  engine::Assets::SetRoot(fs::path(BINGO_SOURCE_DIR) / "resources");
  Initialize();
  for (const char* name : {"LoadingView", "BrokenNetwork", "MainView", "LevelView", "SettleView", "BigWinView",
                           "ExitLevelView", "GuideView", "ShopView", "SigninView", "TaskView", "TurntableView",
                           "LuckCardView", "LuckSlotView", "SlotRewardView", "FlyBoxRewardView", "SettingView"}) {
    const Mox::UIParam* row = Ui().GetUIParam(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_TRUE(engine::Assets::IsSafePath(row->templatePath)) << name;
  }
  // Full-screen views must not count as pausing: the level pauses whenever a pausing view is open.
  for (const char* name : {"LoadingView", "MainView", "LevelView"})
    EXPECT_FALSE(Ui().GetUIParam(name)->isPause) << name;
  // Skipped rows would not show in the lookups above if their names were not in the list, so the
  // log is checked for complaints about the table as well.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "UIConfig"));
}

TEST_F(UIManagerTest, TheStartUpStepBuildsTheScreenAndAMissingTableStopsTheStart) {
  WriteFile("Config/BaseConfig", R"({"designResolution": [720, 1280], "scaleMode": 1})");
  // The pass with the table runs first because the second one deletes the file.
  for (bool withTable : {true, false}) {
    SCOPED_TRACE(withTable ? "with a table" : "without a table");
    if (!withTable) {
      // The manager from the first pass is already initialized. It has to go, or the second pass
      // would find it ready and the missing table would not matter.
      engine::Services::Current().Drop<Mox::UIManager>();
      fs::remove(engine::Assets::Root() / "Config" / "UIConfig.json");
    }
    engine::SceneObject* startRoot = engine::SceneObject::Create("Root");
    auto* startup = startRoot->AddComponent<Mox::Startup>();
    // Adds the manager's step before any frame runs, so that it is part of this start.
    Mox::UIManager::PlugInto(*startup);
    int completions = 0;
    startup->Listen(startup->completed, [&] { ++completions; });
    RunFor(0.2);
    // A failed step must leave the start unfinished: `completed` is not raised and HasFailed is
    // set.
    EXPECT_EQ(completions, withTable ? 1 : 0);
    EXPECT_EQ(startup->HasFailed(), !withTable);
    EXPECT_EQ(Ui().IsInitialized(), withTable);
    EXPECT_NE(Ui().GetLayer(LayerType::ToastLayer), nullptr) << "the screen is built before the table loads";
    // Takes the finished start-up object away, and the step lets it go before the next pass
    // creates its own.
    startRoot->Destroy();
    Step();
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/UIConfig"));
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------
TEST_F(UIManagerTest, AViewOpensInOrderCallbackEventStartThenInputAfterItsOpenAnimation) {
  Initialize();
  ProbeView* seen = nullptr;
  // The callback notes its place in the same journal as the hooks and events, which makes the
  // order between them checkable.
  Ui().Show<ProbeView>("A", [&](ProbeView* v) {
    seen = v;
    Note("onOpened");
  });
  EXPECT_TRUE(Ui().IsLoading("A"));
  EXPECT_FALSE(Ui().IsOpen("A")) << "not open while its template loads";
  // The number of frames a load takes is not fixed here, but the loop gives up after five, so a
  // template that never arrives fails the check below instead of hanging the test.
  for (int i = 0; i < 5 && Ui().IsLoading("A"); ++i) {
    EXPECT_FALSE(Ui().IsOpen("A"));
    Step();
  }
  ASSERT_TRUE(Ui().IsOpen("A"));
  ProbeView* view = dynamic_cast<ProbeView*>(Ui().GetView("A"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(seen, view);
  EXPECT_EQ(view->Owner()->Path(), "GameRoot/GUI/UIRoot/ViewLayer/A");
  EXPECT_EQ(view->Owner()->Transform().scale, (engine::Vec2{0, 0})) << "invisible until it starts";
  EXPECT_EQ(view->Owner()->Transform().anchorMax, (engine::Vec2{1, 1}));
  // The callback comes before the open event, so the caller can prepare the view, or even close
  // it, before others hear of it. OnStart is not there yet: it belongs to the next frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnAwake", "onOpened", "EVENT_UI_OPEN"}));
  EXPECT_EQ(view->phase(), BaseUI::Phase::Created);

  Step();  // it starts: open animation from scale 0
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnAwake", "onOpened", "EVENT_UI_OPEN", "A:OnStart"}));
  EXPECT_EQ(view->phase(), BaseUI::Phase::Opening);
  EXPECT_FALSE(view->gr()->Enabled()) << "no taps while it animates";
  // Partway through the animation: the view has grown visibly but still takes no taps. Another 0.2
  // s, 0.35 s in all, is past its end.
  RunFor(0.15);
  EXPECT_GT(view->Owner()->Transform().scale.x, 0.3f);
  EXPECT_FALSE(view->gr()->Enabled());
  RunFor(0.2);
  EXPECT_EQ(view->Owner()->Transform().scale, (engine::Vec2{1, 1}));
  EXPECT_EQ(view->phase(), BaseUI::Phase::Opened);
  EXPECT_TRUE(view->gr()->Enabled());
  EXPECT_EQ(Journal().back(), "A:OnOpen");
  // Finding OnOpen last in the journal would not reveal a second call, so the calls are counted
  // too.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A:OnOpen"), 1);
}

TEST_F(UIManagerTest, AViewWithoutAnimatorOpensAtOnceWhenItStarts) {
  Initialize();
  ProbeView* view = Open("Still");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->viewAnimator(), nullptr);
  // One frame is enough: with no animator there is nothing to wait for, so the view goes straight
  // to its full scale and takes taps.
  Step();
  EXPECT_EQ(view->Owner()->Transform().scale, (engine::Vec2{1, 1}));
  EXPECT_TRUE(view->gr()->Enabled());
  EXPECT_EQ(Journal().back(), "Still:OnOpen");
  TapAt(kCentre);
  EXPECT_EQ(view->clicks, 1) << "its button takes taps";
}

TEST_F(UIManagerTest, AViewTemplateWithoutCanvasGetsOneSoItStacksAndTakesTaps) {
  // The root has a view component but no Canvas, which the other templates bring with them.
  WriteFile("Views/Bare", R"({"components": [{"type": "ProbeView"}], "children": [
    { "name": "Panel", "rect": { "sizeDelta": [300, 300] },
      "components": [ { "type": "Image", "properties": { "color": "#FFFFFF" } } ],
      "children": [ { "name": "Button", "rect": { "sizeDelta": [100, 100] },
        "components": [ { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
  WriteTable({Row("A", "Views/Probe"), Row("Bare", "Views/Bare")});
  Initialize();
  Open("A");
  ProbeView* bare = Open("Bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "view 'Bare' (Views/Bare) has no Canvas"));
  ASSERT_NE(bare->viewCanvas(), nullptr);
  EXPECT_TRUE(bare->viewCanvas()->overrideSorting);
  // Second in the stack after A at 5. An added canvas that did not sort on its own would not take
  // part in this order.
  EXPECT_EQ(bare->viewLayer(), 10);
  // Lets A finish its animation too, so that both views could take the tap and the sort order
  // decides that Bare gets it.
  RunFor(0.5);
  TapAt(kCentre);
  EXPECT_EQ(bare->clicks, 1);
}

TEST_F(UIManagerTest, ShowIsRefusedWhileLoadingWhenOpenAndForUnknownNames) {
  Initialize();
  int callbacks = 0;
  Ui().Show<ProbeView>("A", [&](ProbeView*) { ++callbacks; });
  // Refused because the first request is still loading. Its callback is dropped, not queued, so
  // the count is 1 once the view opens.
  Ui().Show<ProbeView>("A", [&](ProbeView*) { ++callbacks; });  // the same frame
  EXPECT_EQ(log.Count("视图已加载中 - [ A ]"), 1);
  RunFor(0.1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(ObjectsNamed("A"), 1);

  // Now the view is open, which is a different refusal with its own message; this callback must
  // not run either.
  Ui().Show<ProbeView>("A", [&](ProbeView*) { ++callbacks; });
  EXPECT_EQ(log.Count("重复打开 - [ A ]"), 1);
  // An unknown name fails before any load begins, so it must not be left marked as loading.
  Ui().Show("Nope");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未找到对应视图配置 - [ Nope ]"));
  RunFor(0.1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(ObjectsNamed("A"), 1);
  EXPECT_FALSE(Ui().IsLoading("Nope"));
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "EVENT_UI_OPEN"), 1);
}

TEST_F(UIManagerTest, OnOpenedGetsNoneWhenTheViewIsNotOfTheAskedType) {
  Initialize();
  // A sibling type: the template carries a ProbeView, so the cast to OtherView gives null. The
  // view itself is fine and stays open.
  struct OtherView : BaseUI {};
  // Without this flag, a callback that never ran would pass unnoticed, because the null check sits
  // inside it.
  bool called = false;
  Ui().Show<OtherView>("A", [&](OtherView* v) {
    called = true;
    EXPECT_EQ(v, nullptr);
  });
  RunFor(0.1);
  EXPECT_TRUE(called);
  EXPECT_TRUE(Ui().IsOpen("A"));
}

TEST_F(UIManagerTest, BrokenTemplatesAreRefusedAndLeaveNothingBehind) {
  Initialize();
  struct Case {
    const char* view;
    const char* message;
  };
  // The two failures come at different stages: one has no file to load, the other loads and then
  // turns out to have no view component, so an object may already exist and must be removed.
  for (const Case& c : {Case{"Missing", "加载视图预设失败 - [Views/Missing]"},
                        Case{"NoView", "视图预设缺少 BaseUI 组件 - [Views/NoView]"}}) {
    SCOPED_TRACE(c.view);
    // Starts each case from an empty log and journal, so a message from the case before cannot
    // satisfy the checks.
    log.Clear();
    Journal().clear();
    Ui().Show(c.view);
    RunFor(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
    EXPECT_FALSE(Ui().IsLoading(c.view));
    EXPECT_FALSE(Ui().IsOpen(c.view));
    EXPECT_EQ(ObjectsNamed(c.view), 0);
    EXPECT_TRUE(Ui().layerMgr.uiPool().empty());
    EXPECT_TRUE(Journal().empty()) << "no open event";
    // Not stuck as loading: asking again tries again.
    log.Clear();
    // A name still marked as loading would be turned away with the loading message, and the
    // failure message would not appear a second time.
    Ui().Show(c.view);
    RunFor(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
  }
  // The first view to open gets 5. A higher number would mean that a failed view had kept its
  // place in the stack.
  ProbeView* a = Open("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->viewLayer(), 5) << "the failures took no sort order";
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------
TEST_F(UIManagerTest, CloseplaysTheCloseAnimationThenRemovesTheViewOnce) {
  Initialize();
  ProbeView* view = OpenFully("A");
  ASSERT_NE(view, nullptr);
  // The view is destroyed further down, so its object is followed through a handle that turns
  // empty, and `view` is not used after that.
  engine::Handle<engine::SceneObject> object = view->Owner()->GetHandle();
  int closeEvents = 0;
  view->Listen(view->onCloseEvent, [&] { ++closeEvents; });
  // Drops the entries made while opening, so the journal below holds the closing alone.
  Journal().clear();

  Ui().Close("A");
  EXPECT_EQ(view->phase(), BaseUI::Phase::Closing);
  EXPECT_FALSE(view->gr()->Enabled());
  EXPECT_TRUE(Ui().IsOpen("A")) << "open until its close animation ends";
  // Both ways of closing are tried again during the animation. Neither may restart it, send the
  // events twice or complain that the view is not open; the single close event and the log check
  // further down depend on this.
  view->CloseView();  // a second tap while it closes changes nothing
  Ui().Close("A");
  RunFor(0.1);
  EXPECT_TRUE(Ui().IsOpen("A"));
  EXPECT_LT(object->Transform().scale.x, 1.0f);
  // 0.3 s in all since Close, enough for the animation to end and the object to be destroyed.
  RunFor(0.2);
  EXPECT_FALSE(Ui().IsOpen("A"));
  EXPECT_FALSE(object) << "destroyed at the end of the frame it closed in";
  EXPECT_EQ(closeEvents, 1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:OnClose", "EVENT_UI_CLOSE"}));
  EXPECT_FALSE(log.Contains("视图未打开"));

  // By now the view is really gone, so Close and DoClose each log the message, which makes two,
  // and no further close event is sent.
  Ui().Close("A");
  Ui().DoClose("A");
  EXPECT_EQ(log.Count("视图未打开 - [A]"), 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "EVENT_UI_CLOSE"), 1);
  ProbeView* again = Open("A");
  EXPECT_NE(again, nullptr) << "it can be opened again";
}

TEST_F(UIManagerTest, AViewClosedBeforeItStartedGoesAtOnceAndNeverOpens) {
  Initialize();
  // Closes the view from inside its own opening callback, before its first frame. It has no opened
  // state to animate from, so it leaves at once, and the manager must notice this on return and
  // hold back the open event.
  Ui().Show<ProbeView>("A", [](ProbeView* v) { v->CloseView(); });
  RunFor(0.5);
  EXPECT_FALSE(Ui().IsOpen("A"));
  EXPECT_EQ(ObjectsNamed("A"), 0);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnAwake", "A:OnClose", "EVENT_UI_CLOSE"}))
      << "no open event after its close, no start";
}

TEST_F(UIManagerTest, AViewDestroyedWithoutClosingLeavesTheLists) {
  Initialize();
  Open("A");
  ProbeView* b = Open("B");
  Open("C");
  // Goes round the manager completely, as when other code destroys the object. The manager has to
  // drop the view by itself, and C then moves down from 15 to 10.
  b->Owner()->Destroy();
  Step();
  EXPECT_FALSE(Ui().IsOpen("B"));
  EXPECT_EQ(Orders({"A", "C"}), (std::vector<int>{5, 10}));
  EXPECT_EQ(Ui().OpenViews().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Sort orders, top and pause
// ---------------------------------------------------------------------------------------------
TEST_F(UIManagerTest, OrdersFollowOpeningAndCloseUpWhenAViewLeaves) {
  Initialize();
  Open("A");
  Open("B");
  Open("C");
  EXPECT_EQ(Orders({"A", "B", "C"}), (std::vector<int>{5, 10, 15}));
  EXPECT_TRUE(Ui().IsTop("C"));
  EXPECT_FALSE(Ui().IsTop("A"));
  // DoClose works without a frame in between, so the orders are checked straight away: C takes
  // over 10, and D, opened next, gets 15 rather than 20.
  Ui().DoClose("B");
  EXPECT_EQ(Orders({"A", "C"}), (std::vector<int>{5, 10}));
  Open("D");
  EXPECT_EQ(Orders({"A", "C", "D"}), (std::vector<int>{5, 10, 15}));
  EXPECT_TRUE(Ui().IsTop("D"));
  Ui().DoClose("D");
  // The top is worked out from the views still open, so it falls back to C as soon as D leaves.
  EXPECT_TRUE(Ui().IsTop("C"));
  EXPECT_FALSE(Ui().IsTop("D")) << "a closed view is never the top";
  // The number the view reports and the order its canvas is drawn with must move together, or the
  // restack would have no effect on the screen.
  EXPECT_EQ(Ui().GetView("C")->viewCanvas()->sortingOrder, 10);
}

TEST_F(UIManagerTest, IsPauseHoldsWhileAPausingViewIsOpen) {
  Initialize();
  Open("A");
  EXPECT_FALSE(Ui().IsPause());
  // The only row in the fixture's table with the pause flag set. A stays open throughout, so the
  // flag must come from the views now open and clear when this one leaves.
  Open("Pauser");
  EXPECT_TRUE(Ui().IsPause());
  Ui().DoClose("Pauser");
  EXPECT_FALSE(Ui().IsPause());
}
