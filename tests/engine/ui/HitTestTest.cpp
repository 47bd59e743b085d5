// Hit-testing across canvases and sort orders, the switches that let taps through, and
// which handler a tap reaches.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"

#include "UiFixture.h"

#include <functional>
#include <vector>

using namespace engine;
using uitest::UiFixture;

namespace {

// Finds out which graphic lies on top at a point, then sends pointer events through the input
// queue to see which handler they reach. Hit queries are answered at once from the current scene,
// whereas pushed events wait for the next step and are then handled in the order they were pushed,
// so a whole press, move and release can happen in one frame. A press first finds the top-most
// graphic and then looks for a handler from there up through its parents; the click and drag tests
// count or record what the handlers receive.
struct OrderCase {
  const char* name;
  int firstOrder, secondOrder;
  const char* expected;  // which overlapping image is on top
};

class HitOrderTest : public UiFixture, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

// A covers 50..150 and B 70..170 on both axes, so (110, 110) lies in both, (60, 60) only in A and
// (160, 160) only in B.
TEST_P(HitOrderTest, TopMostCanvasWins) {
  const OrderCase& c = GetParam();
  SceneObject* first = MakeCanvas("First", c.firstOrder);
  SceneObject* second = MakeCanvas("Second", c.secondOrder);
  MakeImage("A", first, {100, 100}, {100, 100});
  MakeImage("B", second, {120, 120}, {100, 100});
  SceneObject* hit = HitAt({110, 110});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), c.expected);
  // Outside the overlap each image is hit on its own.
  EXPECT_EQ(HitAt({60, 60})->Name(), "A");
  EXPECT_EQ(HitAt({160, 160})->Name(), "B");
  // The draw order agrees: the top-most is drawn last.
  const DrawList& list = Frame();
  ASSERT_EQ(list.commands.size(), 2u);
  const auto& lastDrawn = std::get<DrawImage>(list.commands[1]);
  // Draw commands carry no object name, so the left edge tells the images apart: 50 is A, 70 is B.
  const float expectedX = std::string(c.expected) == "A" ? 50.f : 70.f;
  EXPECT_FLOAT_EQ(lastDrawn.corners[0].x, expectedX);
}

// The higher order wins whichever canvas was made first, and -1 counts as higher than -2. Only a
// tie is settled by creation order, in favour of the later canvas.
INSTANTIATE_TEST_SUITE_P(Orders, HitOrderTest,
                         ::testing::Values(OrderCase{"HigherSecond", 0, 1, "B"}, OrderCase{"HigherFirst", 5, 1, "A"},
                                           OrderCase{"EqualLaterWins", 3, 3, "B"},
                                           OrderCase{"NegativeOrder", -1, -2, "A"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiFixture, WithinACanvasLaterSiblingsAndChildrenAreOnTop) {
  SceneObject* canvas = MakeCanvas("C", 0);
  // Back spans 0..200, so its lower-left corner is the scene's origin and its children's positions
  // equal scene positions. Front covers 75..125 and Child 10..30, which leaves (180, 180) to Back
  // alone.
  Image* back = MakeImage("Back", canvas, {100, 100}, {200, 200});
  MakeImage("Front", canvas, {100, 100}, {50, 50});
  MakeImage("Child", back->Owner(), {20, 20}, {20, 20});  // in Back's space: scene (20, 20)
  EXPECT_EQ(HitAt({100, 100})->Name(), "Front");
  EXPECT_EQ(HitAt({20, 20})->Name(), "Child");
  EXPECT_EQ(HitAt({180, 180})->Name(), "Back");
  EXPECT_EQ(HitAt({300, 300}), nullptr);
}

TEST_F(UiFixture, NestedCanvasSortsWithParentUnlessItOverrides) {
  SceneObject* low = MakeCanvas("Low", 0);
  SceneObject* high = MakeCanvas("High", 5);
  MakeImage("HighImage", high, {100, 100}, {100, 100});
  SceneObject* nested = MakeCanvas("Nested", 0, low);
  MakeImage("NestedImage", nested, {100, 100}, {100, 100});
  EXPECT_EQ(HitAt({100, 100})->Name(), "HighImage") << "a nested canvas draws with its parent";
  // sortingOrder has an effect on a nested canvas only with this set. Until then it shares its
  // parent's order 0 and stays below High; with it, 10 beats High's 5.
  nested->GetComponent<Canvas>()->overrideSorting = true;
  nested->GetComponent<Canvas>()->sortingOrder = 10;
  EXPECT_EQ(HitAt({100, 100})->Name(), "NestedImage") << "overriding, it draws at its own order";
}

// Each switch is put back before the next one is tried, so a hit on Low can only come from the
// switch under test. The last check confirms that everything was restored.
TEST_F(UiFixture, SwitchesThatLetTapsThrough) {
  SceneObject* under = MakeCanvas("Under", 0);
  SceneObject* over = MakeCanvas("Over", 1);
  MakeImage("Low", under, {100, 100}, {100, 100});
  Image* top = MakeImage("Top", over, {100, 100}, {100, 100});
  ASSERT_EQ(HitAt({100, 100})->Name(), "Top");

  top->raycastTarget = false;
  EXPECT_EQ(HitAt({100, 100})->Name(), "Low") << "raycastTarget off";
  top->raycastTarget = true;

  over->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitAt({100, 100})->Name(), "Low") << "the canvas's raycaster off";
  over->GetComponent<GraphicRaycaster>()->SetEnabled(true);

  auto* group = over->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(HitAt({100, 100})->Name(), "Low") << "canvas group does not block raycasts";
  group->blocksRaycasts = true;

  top->SetEnabled(false);
  EXPECT_EQ(HitAt({100, 100})->Name(), "Low") << "a disabled graphic";
  top->SetEnabled(true);

  top->Owner()->Transform().scale = {0, 0};
  EXPECT_EQ(HitAt({100, 100})->Name(), "Low") << "a graphic scaled to nothing";
  top->Owner()->Transform().scale = {1, 1};

  over->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitAt({100, 100})->Name(), "Low") << "a disabled canvas hides its content";
  over->GetComponent<Canvas>()->SetEnabled(true);
  EXPECT_EQ(HitAt({100, 100})->Name(), "Top");
}

TEST_F(UiFixture, NestedCanvasWithoutItsOwnRaycasterIsNotHit) {
  SceneObject* root = MakeCanvas("Root", 0);
  SceneObject* nested = MakeCanvas("Nested", 0, root);
  MakeImage("Inside", nested, {100, 100}, {100, 100});
  ASSERT_EQ(HitAt({100, 100})->Name(), "Inside");
  // Root's raycaster is still on, yet it does not take over the content of the nested canvas.
  nested->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitAt({100, 100}), nullptr) << "the nearest canvas decides";
}

TEST_F(UiFixture, RotatedGraphicIsHitInsideItsTurnedRect) {
  SceneObject* canvas = MakeCanvas("C", 0);
  // The bar spans x 100..300 and y 190..210. Turned by 90 degrees about its centre it spans x
  // 190..210 and y 100..300, so the two test points swap roles.
  Image* bar = MakeImage("Bar", canvas, {200, 200}, {200, 20});
  EXPECT_EQ(HitAt({290, 200}), bar->Owner());
  bar->Owner()->Transform().rotation = 90;
  EXPECT_EQ(HitAt({290, 200}), nullptr);
  EXPECT_EQ(HitAt({200, 290}), bar->Owner());
}

TEST_F(UiFixture, MaskedPartsAreNotHit) {
  SceneObject* canvas = MakeCanvas("C", 0);
  SceneObject* viewport = MakeObject("Viewport", canvas, {100, 100}, {100, 100});
  viewport->AddComponent<RectMask>();
  // The viewport spans 50..150 and the content -50..250, so (200, 200) is inside the content's
  // rect and only the mask keeps it from being hit.
  MakeImage("Content", viewport, {50, 50}, {300, 300});  // spills far outside the viewport
  EXPECT_EQ(HitAt({100, 100})->Name(), "Content");
  EXPECT_EQ(HitAt({200, 200}), nullptr) << "outside the mask";
}

// ---------------------------------------------------------------------------------------------
// Clicks
// ---------------------------------------------------------------------------------------------
namespace {
// Builds a 100x60 button that counts its clicks. The counter is held as a raw pointer, so it must
// live as long as the button can be clicked; the tests keep it in their own body.
Button* MakeButton(UiFixture* f, const char* name, SceneObject* canvas, Vec2 centre, int* clicks) {
  (void)f;
  // No target graphic is assigned to the button by hand; the tests that read TargetGraphic() rely
  // on it using the image on its own object.
  Image* img = UiFixture::MakeObject(name, canvas, centre, {100, 60})->AddComponent<Image>();
  auto* b = img->Owner()->AddComponent<Button>();
  b->Listen(b->onClick, [clicks] { ++*clicks; });
  return b;
}
}  // namespace

TEST_F(UiFixture, ButtonClickedByATapOnItOrItsLabel) {
  SceneObject* canvas = MakeCanvas("C", 0);
  int clicks = 0;
  Button* b = MakeButton(this, "Play", canvas, {200, 200}, &clicks);
  auto* label = MakeObject("Text", b->Owner(), {50, 30}, {80, 40})->AddComponent<Label>();
  label->SetText("Play");
  app.Step(1.0 / 60);
  Tap({200, 200});  // lands on the label, passes up to the button
  EXPECT_EQ(clicks, 1);
  // The recorded hit is the graphic under the finger, not the handler that took the click.
  EXPECT_EQ(app.Service<InputDispatcher>().LastPressHit().Get(), label->Owner());
  Tap({260, 200});  // just off its right edge
  EXPECT_EQ(clicks, 1);
  // This only queues a tap, so the count changes after the step that follows.
  EXPECT_TRUE(app.Service<InputDispatcher>().TapObject("C/Play"));
  app.Step(1.0 / 60);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, CoveredButtonDoesNotGetTheClick) {
  SceneObject* game = MakeCanvas("Game", 0);
  SceneObject* popup = MakeCanvas("Popup", 10);
  int clicks = 0;
  MakeButton(this, "Play", game, {200, 200}, &clicks);
  Image* blocker = MakeImage("Blocker", popup, {360, 640}, {720, 1280});
  app.Step(1.0 / 60);
  // The result is true although the button is covered: the tap is sent to the button's place on
  // screen and goes through ordinary hit-testing, so the popup's image gets it. That image has no
  // handler and still keeps the tap from the canvas below.
  EXPECT_TRUE(app.Service<InputDispatcher>().TapObject("Game/Play"));
  app.Step(1.0 / 60);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(app.Service<InputDispatcher>().LastPressHit().Get(), blocker->Owner());
  blocker->Owner()->SetActive(false);
  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ClickNeedsDownAndUpOnTheSameHandler) {
  SceneObject* canvas = MakeCanvas("C", 0);
  int a = 0, b = 0;
  MakeButton(this, "A", canvas, {100, 100}, &a);
  MakeButton(this, "B", canvas, {300, 100}, &b);
  app.Step(1.0 / 60);
  auto& q = app.Service<InputQueue>();
  // The press belongs to A and the release lands on B, so neither counts a click.
  q.Push({PointerAction::Down, {100, 100}, 0});
  q.Push({PointerAction::Up, {300, 100}, 0});
  app.Step(1.0 / 60);
  EXPECT_EQ(a + b, 0);
  // Down and up in different frames on the same button is a click.
  q.Push({PointerAction::Down, {300, 100}, 0});
  app.Step(1.0 / 60);
  // The release need not be at the same point: B spans x 250..350 and y 70..130, so (310, 105) is
  // still on it.
  q.Push({PointerAction::Up, {310, 105}, 0});
  app.Step(1.0 / 60);
  EXPECT_EQ(b, 1);
  // Two fingers are tracked apart.
  q.Push({PointerAction::Down, {100, 100}, 1});
  // The last field is the pointer's id. The two presses overlap in time, and each release is
  // matched with the press of its own id, so both buttons get a click.
  q.Push({PointerAction::Down, {300, 100}, 2});
  q.Push({PointerAction::Up, {300, 100}, 2});
  q.Push({PointerAction::Up, {100, 100}, 1});
  app.Step(1.0 / 60);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(UiFixture, APressWithoutItsReleaseIsCancelledByTheNextPress) {
  SceneObject* canvas = MakeCanvas("C", 0);
  int a = 0, b = 0;
  Button* first = MakeButton(this, "A", canvas, {100, 100}, &a);
  MakeButton(this, "B", canvas, {300, 100}, &b);
  app.Step(1.0 / 60);
  auto& q = app.Service<InputQueue>();
  q.Push({PointerAction::Down, {100, 100}, 0});  // its up is lost
  // The same id goes down again without an up, so A's press is dropped and B's begins. The release
  // on A then finds B as the pressed button. Had A's press been kept, this release would wrongly
  // complete a click on it.
  q.Push({PointerAction::Down, {300, 100}, 0});
  q.Push({PointerAction::Up, {100, 100}, 0});
  app.Step(1.0 / 60);
  EXPECT_EQ(a + b, 0) << "neither press was released on its own button";
  EXPECT_FALSE(first->IsPressed()) << "the first button is not left pressed";
}

TEST_F(UiFixture, NonInteractableButtonsIgnoreTaps) {
  SceneObject* canvas = MakeCanvas("C", 0);
  int clicks = 0;
  Button* b = MakeButton(this, "B", canvas, {100, 100}, &clicks);
  app.Step(1.0 / 60);
  b->SetInteractable(false);
  Tap({100, 100});
  EXPECT_EQ(clicks, 0);
  // Switching interaction off also changes the look: the tint goes to the graphic, apart from the
  // image's own colour.
  EXPECT_EQ(b->TargetGraphic()->tint, b->disabledColor);
  b->SetInteractable(true);
  auto* group = canvas->AddComponent<CanvasGroup>();
  // The button's own switch is on again here, so the refusal comes from the group alone.
  group->interactable = false;
  Tap({100, 100});
  EXPECT_EQ(clicks, 0) << "a canvas group above turns interaction off";
  group->interactable = true;
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

// A button remembers the canvas groups above it between frames; every change to the tree or
// to a group must still reach its interaction state and its tint in the next frame, exactly
// as a fresh walk up the tree decides.
TEST_F(UiFixture, ButtonFollowsCanvasGroupChangesFrameByFrame) {
  SceneObject* canvas = MakeCanvas("C", 0);
  // Left and Right cover the same area, so moving the button between them changes only which
  // groups are above it.
  SceneObject* left = MakeObject("Left", canvas, {200, 200}, {400, 400});
  SceneObject* right = MakeObject("Right", canvas, {200, 200}, {400, 400});
  int clicks = 0;
  Button* b = MakeButton(this, "B", left, {100, 100}, &clicks);
  // The steps below fill these in as they run, which is why their lambdas capture by reference.
  CanvasGroup* leftGroup = nullptr;
  CanvasGroup* rightGroup = nullptr;
  CanvasGroup* canvasGroup = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool interactable;
  };
  // The steps build on each other and cannot be reordered: each starts from the tree and the
  // groups its predecessors left behind. For example, the move under Left near the end is refused
  // only because leftGroup was set back to refusing several steps earlier.
  const std::vector<Step> steps{
      {"no groups", [] {}, true},
      {"a refusing group arrives above",
       [&] {
         leftGroup = left->AddComponent<CanvasGroup>();
         leftGroup->interactable = false;
       },
       false},
      {"that group switched off", [&] { leftGroup->SetEnabled(false); }, true},
      {"and on again", [&] { leftGroup->SetEnabled(true); }, false},
      {"its switch set directly", [&] { leftGroup->interactable = true; }, true},
      {"set back", [&] { leftGroup->interactable = false; }, false},
      {"the button moves to a branch without groups", [&] { b->Owner()->SetParent(right); }, true},
      {"a refusing group on the canvas above both",
       [&] {
         canvasGroup = canvas->AddComponent<CanvasGroup>();
         canvasGroup->interactable = false;
       },
       false},
      {"a group ignoring its parents between",
       [&] {
         rightGroup = right->AddComponent<CanvasGroup>();
         // This stops the search at Right, so the refusing group on the canvas no longer counts
         // for the button.
         rightGroup->ignoreParentGroups = true;
       },
       true},
      {"no longer ignoring them", [&] { rightGroup->ignoreParentGroups = false; }, false},
      {"the canvas group destroyed (gone at the end of its frame)",
       [&] {
         // The group still exists until the frame ends, so this change takes a step of its own;
         // the loop's step is then the first full frame without it. canvasGroup must not be used
         // after this.
         Component::Destroy(canvasGroup);
         app.Step(1.0 / 60);
       },
       true},
      {"the button's branch moves under the refusing one", [&] { right->SetParent(left); }, false},
      {"the refusing group switched off while its object is inactive",
       [&] {
         // The group changes while its whole branch is inactive. When the branch comes back, the
         // button must not go on using the answer it remembered from before.
         left->SetActive(false);
         leftGroup->SetEnabled(false);
         left->SetActive(true);
       },
       true},
  };
  for (const Step& step : steps) {
    step.change();
    app.Step(1.0 / 60);
    SCOPED_TRACE(step.what);
    // The walk up the tree works the answer out anew, while IsInteractable below may use what the
    // button remembers. Checking both against the same expectation shows whether a remembered
    // answer has gone stale.
    EXPECT_EQ(CanvasGroup::GroupsAllowInteraction(b->Owner()), step.interactable) << "the fresh walk";
    EXPECT_EQ(b->IsInteractable(), step.interactable);
    EXPECT_EQ(b->TargetGraphic()->tint, step.interactable ? b->normalColor : b->disabledColor);
  }
}

TEST_F(UiFixture, PressedButtonIsTinted) {
  SceneObject* canvas = MakeCanvas("C", 0);
  int clicks = 0;
  Button* b = MakeButton(this, "B", canvas, {100, 100}, &clicks);
  app.Step(1.0 / 60);
  app.Service<InputQueue>().Push({PointerAction::Down, {100, 100}, 0});
  // One frame handles the queued input before it collects the graphics, so the press is already
  // visible in the list of the same frame.
  const DrawList& pressed = Frame();
  EXPECT_EQ(std::get<DrawImage>(pressed.commands[0]).color, b->pressedColor);
  app.Service<InputQueue>().Push({PointerAction::Up, {100, 100}, 0});
  const DrawList& released = Frame();
  EXPECT_EQ(std::get<DrawImage>(released.commands[0]).color, b->normalColor);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ClickHandlerThatDestroysItsButtonIsSafe) {
  SceneObject* canvas = MakeCanvas("C", 0);
  Image* img = MakeImage("B", canvas, {100, 100}, {100, 100});
  auto* b = img->Owner()->AddComponent<Button>();
  SceneObject* owner = img->Owner();
  // The object is destroyed while its own click is still being delivered, so nothing after the
  // handler may assume that the button lives on.
  b->Listen(b->onClick, [owner] { owner->Destroy(); });
  app.Step(1.0 / 60);
  auto& q = app.Service<InputQueue>();
  q.PushTap({100, 100});
  q.PushTap({100, 100});  // a second tap in the same frame reaches a button being destroyed
  app.Step(1.0 / 60);
  app.Step(1.0 / 60);
  EXPECT_EQ(SceneObject::FindPath("C/B"), nullptr);
  // The place is empty now; the tap must not reach anything remembered from the earlier presses.
  Tap({100, 100});
}

// ---------------------------------------------------------------------------------------------
// Drags
// ---------------------------------------------------------------------------------------------
namespace {
class DragRecorder : public Component, public PointerHandler {
 public:
  std::vector<std::string> events;
  // Asking for the drag events only leaves clicks to the button inside the list, so a single press
  // can serve both until it is known which of the two it is.
  PointerEvents HandledPointerEvents() const override { return PointerEvents::AllDrag; }
  void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
  // The delta is the movement since the previous event, not since the press.
  void OnDrag(const PointerEventData& e) override { events.push_back(fmt::format("drag {}", e.delta.y)); }
  void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};
}  // namespace

TEST_F(UiFixture, DragPastTheThresholdGoesToTheDragHandlerAndCancelsTheClick) {
  SceneObject* canvas = MakeCanvas("C", 0);
  SceneObject* list = MakeObject("List", canvas, {200, 400}, {300, 600});
  list->AddComponent<Image>();
  auto* drag = list->AddComponent<DragRecorder>();
  int clicks = 0;
  // The list's lower-left corner is (50, 100), so the item's local (150, 300) gives the scene
  // point in the note beside it.
  MakeButton(this, "Item", list, {150, 300}, &clicks);  // scene (200, 400)
  app.Step(1.0 / 60);
  auto& q = app.Service<InputQueue>();
  // A small wobble is still a tap.
  q.Push({PointerAction::Down, {200, 400}, 0});
  // A move by (3, 4) is a distance of 5, which stays under the drag threshold, so the release
  // still clicks and the list hears nothing.
  q.Push({PointerAction::Move, {203, 404}, 0});
  q.Push({PointerAction::Up, {203, 404}, 0});
  app.Step(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(drag->events.empty());
  // A real drag scrolls the list and the item is not clicked.
  q.Push({PointerAction::Down, {200, 400}, 0});
  // The first move beyond the threshold produces both "begin" and a drag with the whole 30 since
  // the press, so no movement is lost. The next move from 430 to 450 adds 20.
  q.Push({PointerAction::Move, {200, 430}, 0});
  q.Push({PointerAction::Move, {200, 450}, 0});
  q.Push({PointerAction::Up, {200, 450}, 0});
  app.Step(1.0 / 60);
  // Once the drag has begun, the button's press is cancelled, and the count stays at the 1 from
  // the wobble.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(drag->events, (std::vector<std::string>{"begin", "drag 30", "drag 20", "end"}));
}
