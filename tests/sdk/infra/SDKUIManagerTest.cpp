// The SDK view manager with test templates: one view per type, show / hide / close with the
// listener's calls and the open and close notifications, failures, a view closed from its
// own button, and the view components (adapter, opening animation, pressable button).
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSetup.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/infra/SDKUIView.h"
#include "sdk/infra/SDKViewComponents.h"
#include "tests/sdk/SdkTestFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace Mox::SDK;

namespace {

// Test component on the probe template: state that must survive hiding, and a close button
// that closes its own view from its click handler.
class ViewProbe : public engine::Component {
 public:
  int state = 0;
  int awakes = 0;
  int closes = 0;
  // True only if the view's object was still there and already marked for destruction when the
  // close call returned.
  bool existedAfterClose = false;

 protected:
  // Awake runs once for each instance, so awakes stays at 1 while a view is reused. The null check
  // lets the probe sit on a template without a CloseButton child.
  void Awake() override {
    ++awakes;
    if (auto* button = engine::RequireComponent<engine::Button>(this, "CloseButton")) {
      button->Listen(button->onClick, [this] {
        // Taken before the close call, because a handle can tell whether its object still exists.
        // The lines after that call write to this component, which works because destruction waits
        // for the end of the frame.
        engine::Handle<engine::SceneObject> self = Owner()->GetHandle();
        GetComponent<SDKUIView>()->OnClickCloseView();
        ++closes;
        existedAfterClose = static_cast<bool>(self) && self->IsDestroying();
      });
    }
  }
};

// Keeps the calls in order in one list, so a single comparison checks which calls came, how often
// and in what sequence.
struct RecordingListener : MoxSDKViewListener {
  std::vector<std::string> calls;
  void OnShow() override { calls.push_back("OnShow"); }
  void OnOpen() override { calls.push_back("OnOpen"); }
  // Name and error are joined by a colon, which is why the tests compare with strings such as
  // "OnFail:config is null".
  void OnFail(const std::string& error) override { calls.push_back("OnFail:" + error); }
  void OnHide() override { calls.push_back("OnHide"); }
  void OnDestroy() override { calls.push_back("OnDestroy"); }
};

class SDKUIManagerTest : public sdktest::SdkTest {
 protected:
  // Switches to the test data before SetUp runs. Templates and SDK resources are cached, so both
  // are dropped after the change of root; otherwise content read from the earlier root would still
  // be used.
  SDKUIManagerTest() {
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/tests/sdk/data");
    engine::Templates::ClearCache();
    SDKResources::Reload();
    engine::InstallUi(app);
    // The registry is global and outlives a single fixture, so from the second test on the type
    // may be registered already.
    if (!engine::ComponentRegistry::Global().Has("ViewProbe"))
      engine::ComponentRegistry::Global().Register<ViewProbe>("ViewProbe");
  }
  // The asset root is global as well: it's put back, and the caches are emptied again, so later
  // suites in the same process don't meet the test templates.
  ~SDKUIManagerTest() override {
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    engine::Templates::ClearCache();
    SDKResources::Reload();
  }
  void SetUp() override {
    SdkTest::SetUp();
    // The returned connections have to be stored, since a callback ends with its connection. A
    // discarded result would leave the counters at 0.
    openConnection = ui().AddOpenCallback([this] { ++opens; });
    closeConnection = ui().AddCloseCallback([this] { ++closes; });
  }
  static SDKUIManager& ui() { return SDKUIManager::Instance(); }
  // Finds the probe of a hidden view too, as GetView still returns that. Null if the type has no
  // view.
  static ViewProbe* Probe(MoxSdkUIType type) {
    engine::SceneObject* v = ui().GetView(type);
    return v ? v->GetComponent<ViewProbe>() : nullptr;
  }

  int opens = 0, closes = 0;
  SDKConnection openConnection, closeConnection;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(SDKUIManagerTest, ShowMakesTheViewOnceAndReactivatesItAfterwards) {
  auto first = std::make_shared<RecordingListener>();
  engine::SceneObject* opened = nullptr;
  // For a new view the listener gets OnShow and then OnOpen, the onOpen callback receives the
  // object, and the open notification goes out once.
  ui().Show(MoxSdkUIType::Withdraw, first, [&](engine::SceneObject* v) { opened = v; });
  engine::SceneObject* view = ui().GetView(MoxSdkUIType::Withdraw);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(opened, view);
  EXPECT_EQ(first->calls, (Calls{"OnShow", "OnOpen"}));
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(view->Name(), "ProbeView");
  EXPECT_EQ(view->Parent(), engine::SceneObject::FindPath("MoxSDK/Views"));
  auto* canvas = view->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 300) << "the settings row's sorting wins over the template's";
  EXPECT_EQ(canvas->sortingLayerName, "Default");
  EXPECT_EQ(view->GetComponent<SDKUIView>()->uiType, MoxSdkUIType::Withdraw);
  EXPECT_TRUE(ui().IsShow(MoxSdkUIType::Withdraw));
  EXPECT_TRUE(ui().HasShow());

  auto second = std::make_shared<RecordingListener>();
  bool secondOnOpen = false;
  // Showing a type that already has a view takes the shorter path: the listener is replaced, the
  // new one gets OnOpen without OnShow, and the callback is skipped. The open notification still
  // goes out, so opens reaches 2.
  ui().Show(MoxSdkUIType::Withdraw, second, [&](engine::SceneObject*) { secondOnOpen = true; });
  EXPECT_EQ(ui().GetView(MoxSdkUIType::Withdraw), view) << "at most one view per type";
  EXPECT_EQ(second->calls, (Calls{"OnOpen"}));
  EXPECT_FALSE(secondOnOpen) << "onOpen is for a new view only";
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(view->GetComponent<SDKUIView>()->listener, second);
  // The replaced listener hears nothing of the second Show.
  EXPECT_EQ(first->calls, (Calls{"OnShow", "OnOpen"}));

  // Neither listener nor callback is passed here; both are optional.
  ui().Show(MoxSdkUIType::RateUs);
  EXPECT_NE(ui().GetView(MoxSdkUIType::RateUs), view) << "another type gets its own view of the same template";
}

TEST_F(SDKUIManagerTest, HideKeepsTheViewAndItsStateForTheNextShow) {
  auto listener = std::make_shared<RecordingListener>();
  ui().Show(MoxSdkUIType::Withdraw, listener);
  engine::SceneObject* view = ui().GetView(MoxSdkUIType::Withdraw);
  // Differs from the initial 0, so finding 42 later proves that the same component instance came
  // back.
  Probe(MoxSdkUIType::Withdraw)->state = 42;
  // Hide only deactivates the object. IsShow and HasShow turn false while GetView keeps returning
  // the view, and the close notification goes out although nothing is destroyed.
  ui().Hide(MoxSdkUIType::Withdraw);
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_FALSE(ui().IsShow(MoxSdkUIType::Withdraw));
  EXPECT_FALSE(ui().HasShow());
  EXPECT_EQ(ui().GetView(MoxSdkUIType::Withdraw), view);
  EXPECT_EQ(closes, 1);
  app.Step(0.1);
  ui().Show(MoxSdkUIType::Withdraw, listener);
  EXPECT_EQ(ui().GetView(MoxSdkUIType::Withdraw), view);
  EXPECT_EQ(Probe(MoxSdkUIType::Withdraw)->state, 42);
  EXPECT_EQ(Probe(MoxSdkUIType::Withdraw)->awakes, 1);
  // The second OnOpen comes without another OnShow, which belongs to the making of a view.
  EXPECT_EQ(listener->calls, (Calls{"OnShow", "OnOpen", "OnHide", "OnOpen"}));
}

TEST_F(SDKUIManagerTest, CloseDestroysEvenAHiddenViewAtTheEndOfTheFrame) {
  auto listener = std::make_shared<RecordingListener>();
  ui().Show(MoxSdkUIType::Withdraw, listener);
  // Held as a handle and not as a pointer, because the test looks at the view again after it has
  // been destroyed, when a raw pointer would dangle.
  engine::Handle<engine::SceneObject> view = ui().GetView(MoxSdkUIType::Withdraw)->GetHandle();
  ui().Hide(MoxSdkUIType::Withdraw);
  ui().Close(MoxSdkUIType::Withdraw);
  EXPECT_EQ(listener->calls, (Calls{"OnShow", "OnOpen", "OnHide", "OnDestroy"}));
  // Hide and Close each send the close notification, so a view that is hidden and then closed
  // counts twice.
  EXPECT_EQ(closes, 2);
  // The manager lets go of the view at once, while the object itself lives on until the Step below
  // ends the frame.
  EXPECT_EQ(ui().GetView(MoxSdkUIType::Withdraw), nullptr);
  EXPECT_TRUE(view) << "destroyed at the end of the frame";
  app.Step(0.02);
  EXPECT_FALSE(view);
  // Absent types are ignored, without notifications.
  ui().Hide(MoxSdkUIType::Withdraw);
  ui().Close(MoxSdkUIType::Withdraw);
  ui().Close(MoxSdkUIType::RateUs);
  EXPECT_EQ(closes, 2);
  // A new Show makes a new view.
  ui().Show(MoxSdkUIType::Withdraw);
  // Each probe counts its own awakenings, so a new view starts again at 1.
  EXPECT_EQ(Probe(MoxSdkUIType::Withdraw)->awakes, 1);
}

TEST_F(SDKUIManagerTest, ViewsThatCannotBeShownFailWithoutNotifications) {
  struct Case {
    MoxSdkUIType type;
    const char* fail;
    const char* line;
  };
  // Three stages at which a Show can fail: no settings row for the type, a template that loads but
  // has no view component, and a template that isn't there. The last two share one error text and
  // differ in the path and the log line.
  const Case cases[] = {
      {MoxSdkUIType::Information, "OnFail:config is null",
       "<color=#FF0000>Information 打开失败，请检查 MoxSDK资源配置 </color>"},
      {MoxSdkUIType::Slot, "OnFail:view template failed: Views/NoViewComponent", "has no SDK view component"},
      {MoxSdkUIType::ScratchCard, "OnFail:view template failed: Views/Missing", "Views/Missing"},
  };
  for (const Case& c : cases) {
    auto listener = std::make_shared<RecordingListener>();
    engine::LogCapture log;
    bool onOpen = false;
    ui().Show(c.type, listener, [&](engine::SceneObject*) { onOpen = true; });
    // The failure is the listener's only call: neither OnShow nor OnOpen comes before it.
    EXPECT_EQ(listener->calls, (Calls{c.fail})) << ToString(c.type);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << ToString(c.type);
    EXPECT_FALSE(onOpen);
    EXPECT_EQ(ui().GetView(c.type), nullptr);
  }
  EXPECT_EQ(opens, 0);
  // Destruction takes effect at the end of a frame, so one has to pass before the children are
  // counted; a rejected object might otherwise still hang under Views.
  app.Step(0.02);
  EXPECT_EQ(engine::SceneObject::FindPath("MoxSDK/Views")->ChildCount(), 0) << "nothing half-made is left";
}

TEST_F(SDKUIManagerTest, WithoutResourceSettingsEveryShowFails) {
  const testsupport::TempDir folder("sdk-empty");
  const auto& empty = folder.Path();
  engine::Assets::SetRoot(empty);
  // The constructor has already loaded the settings from the test data. Without the reload the
  // empty folder would go unnoticed and the Show would succeed.
  SDKResources::Reload();
  auto listener = std::make_shared<RecordingListener>();
  engine::LogCapture log;
  ui().Show(MoxSdkUIType::Withdraw, listener);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "请先配置: Mox -> SDK/SDK Resource"));
  // Missing settings give the listener the same error as a missing row; the log line is what tells
  // the two apart.
  EXPECT_EQ(listener->calls, (Calls{"OnFail:config is null"}));
  EXPECT_EQ(SDKResources::Instance(), nullptr);
  std::filesystem::remove_all(empty);
}

TEST_F(SDKUIManagerTest, ResourceRowsAreReadAndBadOnesSkipped) {
  engine::LogCapture log;
  // Loaded again inside the capture, because the constructor's load, with its messages about
  // skipped rows, happened before it began.
  SDKResources::Reload();
  const SDKResources* r = SDKResources::Instance();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->uiConfig.size(), 4u);
  EXPECT_EQ(log.Count("row skipped"), 3) << "an unknown type, a row without type, an audio row without name";
  EXPECT_EQ(r->GetUIConfig(MoxSdkUIType::RateUs)->sortingLayer, "Default");
  EXPECT_EQ(r->GetUIConfig(MoxSdkUIType::RateUs)->sortingOrder, 301);
  // A type without a row gives null, not a default row, and Show turns that into its "config is
  // null" failure.
  EXPECT_EQ(r->GetUIConfig(MoxSdkUIType::Await), nullptr);
  ASSERT_NE(r->GetIcon(4), nullptr);
  EXPECT_EQ(r->GetIcon(4)->icon, "Icons/coin") << "the first row with the id";
  EXPECT_EQ(r->GetIcon(4)->scale, (engine::Vec3{0.5f, 0.5f, 1}));
  EXPECT_EQ(r->GetIcon(5), nullptr);
  // Only the row with a name is left, which shows that a bad row is dropped without taking its
  // neighbours along.
  ASSERT_EQ(r->audioConfig.size(), 1u);
  EXPECT_EQ(r->audioConfig[0].format, "ogg");
}

TEST_F(SDKUIManagerTest, AViewClosedFromItsOwnButtonGoesAtTheEndOfTheFrame) {
  ui().Show(MoxSdkUIType::Withdraw);
  engine::Handle<engine::SceneObject> view = ui().GetView(MoxSdkUIType::Withdraw)->GetHandle();
  app.Step(0.02);
  // Sends the tap through the input dispatcher to the object at this path, so the whole way from
  // pointer to click handler to Close is covered, and not just the handler.
  ASSERT_TRUE(app.Service<engine::InputDispatcher>().TapObject("MoxSDK/Views/ProbeView/CloseButton"));
  app.Step(0.02);
  EXPECT_FALSE(view) << "gone once the frame ended";
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(ui().IsShow(MoxSdkUIType::Withdraw));
}

TEST_F(SDKUIManagerTest, TheClosingHandlerRunsOnALiveView) {
  ui().Show(MoxSdkUIType::Withdraw);
  ViewProbe* probe = Probe(MoxSdkUIType::Withdraw);
  auto* button = engine::RequireComponent<engine::Button>(probe, "CloseButton");
  // Press() runs the handler directly and no frame ends afterwards, so probe can still be read
  // below. A Step at this point would destroy it.
  button->Press();
  EXPECT_EQ(probe->closes, 1);
  EXPECT_TRUE(probe->existedAfterClose) << "the view still exists (marked for destruction) inside its own handler";
  EXPECT_EQ(ui().GetView(MoxSdkUIType::Withdraw), nullptr);
}

TEST_F(SDKUIManagerTest, NotificationsEndWithTheirConnections) {
  int extra = 0;
  {
    // Ends with the block, so extra counts the first Show only, while the fixture's own connection
    // counts both.
    SDKConnection scoped = ui().AddOpenCallback([&] { ++extra; });
    ui().Show(MoxSdkUIType::Withdraw);
  }
  ui().Show(MoxSdkUIType::Withdraw);
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(opens, 2);
  // A callback that disconnects a later one keeps it from running in the same call.
  SDKConnection later;
  int laterCalls = 0;
  // Runs ahead of the other callback because it was added first. It captures later by reference,
  // as that connection is assigned on the next line.
  SDKConnection first = ui().AddCloseCallback([&] { later.Disconnect(); });
  later = ui().AddCloseCallback([&] { ++laterCalls; });
  ui().Hide(MoxSdkUIType::Withdraw);
  EXPECT_EQ(laterCalls, 0);
  // The fixture's own close callback is untouched by the disconnect and still counts the Hide.
  EXPECT_EQ(closes, 1);
}

TEST_F(SDKUIManagerTest, PressableButtonShrinksWhileHeld) {
  ui().Show(MoxSdkUIType::Withdraw);
  app.Step(0.02);
  engine::SceneObject* button = engine::SceneObject::FindPath("MoxSDK/Views/ProbeView/CloseButton");
  ASSERT_NE(button, nullptr);
  auto& input = app.Service<engine::InputDispatcher>();
  const auto point = engine::InputDispatcher::TapPoint(button);
  // TapPoint may give no point, so it's checked before being dereferenced below.
  ASSERT_TRUE(point);
  input.Dispatch({engine::PointerAction::Down, *point, 0});
  // The button shrinks from 1 to 0.5, so 0.75 after 0.125 s is half the way; the tolerance allows
  // for the animation's timing.
  app.Step(0.125);
  EXPECT_NEAR(button->Transform().scale.x, 0.75f, 0.02f) << "half way to the press scale";
  // Well past the end of the shrinking: the scale has to stop at 0.5 and stay there while the
  // pointer is down.
  app.RunFor(0.3);
  EXPECT_FLOAT_EQ(button->Transform().scale.x, 0.5f);
  // Released away from the button: no click (which would close the view), back to size.
  input.Dispatch({engine::PointerAction::Up, engine::Vec2{1, 1}, 0});
  app.RunFor(0.3);
  EXPECT_FLOAT_EQ(button->Transform().scale.x, 1.f);
  // A click would have closed the view, so its presence shows that the release elsewhere did not
  // count as one.
  EXPECT_NE(ui().GetView(MoxSdkUIType::Withdraw), nullptr);
}

TEST_F(SDKUIManagerTest, AdapterFollowsWidthOnNarrowScreens) {
  SDKViewAdapter adapter;
  struct Case {
    engine::Vec2 screen;
    float match;
  };
  // Width divided by height decides: 1080/2340 is 0.46 and 720/1440 is 0.5, both giving match 0,
  // which follows the width. 720/1280 and 750/1334 are about 0.56 and give 1, as do the wider
  // screens. The switch therefore lies between 0.5 and 0.56.
  const Case cases[] = {{{1080, 2340}, 0}, {{720, 1440}, 0},  {{720, 1280}, 1},
                        {{750, 1334}, 1},  {{1536, 2048}, 1}, {{2048, 1536}, 1}};
  // MatchFor is given the screen size, so the adapter can be tested without a view or a canvas.
  for (const Case& c : cases) EXPECT_EQ(adapter.MatchFor(c.screen), c.match) << c.screen.x << "x" << c.screen.y;
}
