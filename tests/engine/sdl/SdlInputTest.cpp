// The SDL event pump on the dummy video driver: mouse and touch become scene-space pointer
// events, a real click reaches a UI button in the frame it arrives, typed text goes to the
// text queue, quit requests quit, and a resized window resizes the scene.
#include "engine/app/Application.h"
#include "engine/input/InputQueue.h"
#include "engine/input/TextInputQueue.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindowFit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSetup.h"
#include "tests/support/TempDir.h"

#include "SdlTestSupport.h"

#include <fstream>

using namespace engine;
using namespace sdltest;

namespace {

// SDL keeps motion and button data in different members of the event union, so the type decides
// which one is filled, and the button argument has no effect on a motion. The rest stays zero,
// including `which`, so these events count as a real mouse unless a test says otherwise.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

// SDL reports touches as fractions of the window with y down, not as pixels. In the 360 x 640
// output used here (0.5, 0.25) is window point (180, 160), which is scene point (180, 480).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // The order matters: SDL picks its video driver when it starts, so the variable is set before
  // the renderer is created, and the input installs only over an SDL renderer, so that service
  // goes in first.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto renderer = SdlRenderer::Create({SdlRendererOptions::Mode::Offscreen, {360, 640}});
    ASSERT_NE(renderer, nullptr);
    app.InstallService<Renderer>(std::move(renderer));
    ASSERT_TRUE(SdlInput::Install(app));
    input = app.FindService<SdlInput>();
    // Leave nothing of earlier tests in SDL's queue.
    SDL_PumpEvents();
    // Flushing removes only what is already queued, which is why pending events are pumped in just
    // before.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Reads what `Handle` has queued with no `Step` between, so these tests see the raw pointer
  // events before anything else in a frame could use them.
  std::vector<PointerEvent> Taken() { return app.Service<InputQueue>().Take(); }

  Application app{std::make_unique<SteppedClockSource>()};
  // Borrowed from `app`, which holds the service; it must not be used after `app` is gone.
  SdlInput* input = nullptr;
};

}  // namespace

// A refused install must leave no half-made service behind. The second part looks at the fixture's
// own app, whose scene has the output's size straight after `SetUp`, without a `Step`.
TEST_F(SdlInputTest, InstallsOnlyOverAnSdlRenderer) {
  Application other{std::make_unique<SteppedClockSource>()};
  other.InstallService<Renderer>(std::make_unique<NullRenderer>());
  EXPECT_FALSE(SdlInput::Install(other));
  EXPECT_EQ(other.FindService<SdlInput>(), nullptr);
  EXPECT_EQ(app.GetScene().ScreenSize(), (Vec2{360, 640})) << "the scene takes the output's size";
}

// Seven events go in and three come out. Scene y is 640 minus window y, so 40, 60 and 70 become
// 600, 580 and 570. The mouse is pointer 0, which keeps it apart from touches, numbered from 1.
TEST_F(SdlInputTest, MousePressesBecomeScenePointerEvents) {
  input->Handle(Mouse(SDL_MOUSEMOTION, 5, 5));  // hovering: no event
  input->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
  input->Handle(Mouse(SDL_MOUSEMOTION, 120, 60));
  // The left press is still held at this point, so the right button must neither start a second
  // press nor end the first.
  input->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));  // other buttons: ignored
  input->Handle(Mouse(SDL_MOUSEBUTTONUP, 130, 70));
  input->Handle(Mouse(SDL_MOUSEBUTTONUP, 130, 70));  // a second release: ignored
  SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // The left button is up again here, so only the touch mark can keep this press out. Without that
  // check one touch would press twice, once as a finger and once as a mouse.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: ignored
  input->Handle(fromTouch);
  const auto events = Taken();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].action, PointerAction::Down);
  EXPECT_EQ(events[0].position, (Vec2{100, 600})) << "window y down becomes scene y up";
  EXPECT_EQ(events[1].action, PointerAction::Move);
  EXPECT_EQ(events[1].position, (Vec2{120, 580}));
  EXPECT_EQ(events[2].action, PointerAction::Up);
  EXPECT_EQ(events[2].position, (Vec2{130, 570}));
  for (const auto& e : events) EXPECT_EQ(e.pointerId, 0);
}

// SDL's finger ids are arbitrary numbers, so they are mapped to small pointer ids: 71 becomes 1
// and 93 becomes 2. When 71 lifts, 1 is free while 2 is still held, so finger 55 gets 1.
TEST_F(SdlInputTest, TouchesGetTheirOwnPointerIds) {
  input->Handle(Finger(SDL_FINGERDOWN, 71, 0.5f, 0.25f));
  input->Handle(Finger(SDL_FINGERDOWN, 93, 0.1f, 0.9f));
  input->Handle(Finger(SDL_FINGERMOTION, 71, 0.5f, 0.5f));
  input->Handle(Finger(SDL_FINGERUP, 71, 0.5f, 0.5f));
  input->Handle(Finger(SDL_FINGERDOWN, 55, 0.2f, 0.2f));   // reuses the freed id
  input->Handle(Finger(SDL_FINGERUP, 12345, 0.2f, 0.2f));  // never pressed: ignored
  const auto e = Taken();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].pointerId, 1);
  EXPECT_EQ(e[0].position, (Vec2{180, 480}));
  EXPECT_EQ(e[1].pointerId, 2);
  EXPECT_EQ(e[2].action, PointerAction::Move);
  EXPECT_EQ(e[2].pointerId, 1);
  EXPECT_EQ(e[3].action, PointerAction::Up);
  EXPECT_EQ(e[4].action, PointerAction::Down);
  EXPECT_EQ(e[4].pointerId, 1);
}

// A window without focus may never see the releases, so each held press is ended with a cancel
// instead. Two downs and two cancels make four events; the late mouse release finds no press and
// adds none. Which pointer is cancelled first is left open.
TEST_F(SdlInputTest, LosingFocusCancelsPresses) {
  input->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
  input->Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input->Handle(focus);
  input->Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 40));  // the press is over: no up
  const auto e = Taken();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[2].action, PointerAction::Cancel);
  EXPECT_EQ(e[3].action, PointerAction::Cancel);
}

TEST_F(SdlInputTest, QueuedClickReachesAButtonInTheSameFrame) {
  InstallUi(app);  // the dispatcher comes after the pump in the Input stage
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<GraphicRaycaster>();
  SceneObject* b = SceneObject::Create("Play", canvas);
  // With both anchors at the canvas's lower-left corner, the anchored position can be read as a
  // scene position: (100, 600) is where a click at window point (100, 40) lands.
  b->Transform().anchorMin = b->Transform().anchorMax = {0, 0};
  b->Transform().anchoredPosition = {100, 600};
  b->Transform().sizeDelta = {80, 40};
  b->AddComponent<Image>();
  int clicks = 0;
  auto* button = b->AddComponent<Button>();
  button->Listen(button->onClick, [&] { ++clicks; });
  // The button lives through one whole frame before the click, so the next step measures only the
  // way of the input.
  app.Step(1.0 / 60);

  // The release is at scene point (102, 599), slightly off the press but still on the button, so a
  // small slip of the hand remains a click.
  SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 100, 40), up = Mouse(SDL_MOUSEBUTTONUP, 102, 41);
  // Pushed to SDL's queue instead of given to `Handle`, so that the pump has to fetch both within
  // the one `Step` below. SDL returns 1 when an event was queued.
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  ASSERT_EQ(SDL_PushEvent(&up), 1);
  app.Step(1.0 / 60);
  EXPECT_EQ(clicks, 1);
}

// Characters come only from SDL's text events, while key presses give the editing actions. One
// text event and four keys therefore make four entries: the A key adds none, or typed letters
// would appear twice.
TEST_F(SdlInputTest, TextGoesToTheTextQueueWhileWanted) {
  auto& text = app.Service<TextInputQueue>();
  text.SetWantsText(true);
  // Wanting text is only a wish until a frame runs; the step is what turns SDL's text input on,
  // and further down another one turns it off.
  app.Step(1.0 / 60);
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // SDL's text buffer has a fixed size, so the copy is bounded. The three Thai letters take nine
  // bytes in UTF-8, which shows that text arrives whole and not byte by byte.
  std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "ไทย");
  input->Handle(typed);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_a}) {
    key.key.keysym.sym = k;
    input->Handle(key);
  }
  const auto events = text.Take();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].text, "ไทย");
  EXPECT_EQ(events[1].kind, TextInputEvent::Kind::Backspace);
  EXPECT_EQ(events[2].kind, TextInputEvent::Kind::Submit);
  EXPECT_EQ(events[3].kind, TextInputEvent::Kind::Cancel);
  text.SetWantsText(false);
  app.Step(1.0 / 60);
  EXPECT_FALSE(SDL_IsTextInputActive());
  input->Handle(key);
  EXPECT_TRUE(text.Empty()) << "keys mean nothing to text while nothing is edited";
}

// A queued quit has no effect until a step pumps it, hence the check on both sides of the `Step`.
// Closing the window is a normal end, so the exit code is 0.
TEST_F(SdlInputTest, QuitRequestQuitsTheApplication) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(app.QuitRequested());
  app.Step(1.0 / 60);
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.ExitCode(), 0);
}

TEST(SdlWindow, PortraitWindowFitsTheDesktopAndItsCanvasIsLetterboxed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Application app{std::make_unique<SteppedClockSource>()};
  auto made = SdlRenderer::Create({SdlRendererOptions::Mode::Window, {720, 1280}, "test"});
  ASSERT_NE(made, nullptr);
  // The app owns the renderer from here on and `made` is empty; the reference is valid as long as
  // `app` is.
  SdlRenderer& renderer = app.InstallService<Renderer>(std::move(made));
  ASSERT_TRUE(renderer.Windowed());
  ASSERT_TRUE(SdlInput::Install(app));
  SDL_Rect desktop{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desktop), 0);
  const Vec2 size = renderer.WindowSize();
  EXPECT_LE(size.y, desktop.h);
  EXPECT_LE(size.x, desktop.w);
  // A window too large for the desktop must shrink in both directions together, so the ratio stays
  // 720 / 1280 = 0.5625.
  EXPECT_NEAR(size.x / size.y, 720.f / 1280.f, 0.01f) << "phone-shaped";
  EXPECT_EQ(app.GetScene().ScreenSize(), renderer.OutputSize());

  // Wider than the design, taller than it: the canvas keeps its aspect between bars.
  struct Case {
    int w, h;
    PixelRect canvas;
  };
  // At 500 x 500 the height is the limit: 500 * 720 / 1280 = 281 wide, with (500 - 281) / 2 = 109
  // to the left. At 300 x 800 the width is: 300 * 1280 / 720 = 533 high, with (800 - 533) / 2 =
  // 133 above.
  for (const Case& c : {Case{500, 500, {109, 0, 281, 500}}, Case{300, 800, {0, 133, 300, 533}}}) {
    SDL_SetWindowSize(renderer.Window(), c.w, c.h);
    SDL_Event resized{};
    // Pushed by hand so that the step sees a resize whatever the video driver reports by itself.
    // It carries no size, so the new one has to be asked of the window.
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&resized);
    app.Step(1.0 / 60);
    EXPECT_EQ(renderer.CanvasRect(), c.canvas) << c.w << "x" << c.h;
    EXPECT_EQ(app.GetScene().ScreenSize(), (Vec2{static_cast<float>(c.canvas.w), static_cast<float>(c.canvas.h)}));
    // The mouse finds the canvas where it is drawn: its corners, and nothing on the bars.
    const Vec2 screen = app.GetScene().ScreenSize();
    // Window y runs down and scene y up, so the canvas's top left is (0, screen.y) and its bottom
    // right is (screen.x, 0).
    const Vec2 topLeft = renderer.WindowToScene({float(c.canvas.x), float(c.canvas.y)}, screen);
    const Vec2 bottomRight =
        renderer.WindowToScene({float(c.canvas.x + c.canvas.w), float(c.canvas.y + c.canvas.h)}, screen);
    EXPECT_NEAR(topLeft.x, 0, 0.01f);
    EXPECT_NEAR(topLeft.y, screen.y, 0.01f);
    EXPECT_NEAR(bottomRight.x, screen.x, 0.01f);
    EXPECT_NEAR(bottomRight.y, 0, 0.01f);
    // In the wide window this point is left of the canvas, so x is negative; in the tall one it is
    // above the canvas, so y exceeds the scene's height. Either is enough to miss everything in
    // the scene.
    const Vec2 bar = renderer.WindowToScene({1, 1}, screen);
    EXPECT_TRUE(bar.x < 0 || bar.y > screen.y) << "a point on a bar lies outside the scene";
  }

  // The window's last frame can be saved too (drawn again off screen): the canvas alone.
  SDL_SetWindowSize(renderer.Window(), 500, 500);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_PushEvent(&resized);
  app.Step(1.0 / 60);
  DrawList list;
  list.screenSize = app.GetScene().ScreenSize();
  list.clearColor = {0, 0, 1, 1};
  // Red covers the left 140 of the 281 columns and the blue clear colour stays on the right. If
  // the 109-pixel bars were saved too, the sample at x = 50 would be on a bar and not red.
  list.commands.push_back(ImageAt({0, 0, 140, 500}, {1, 0, 0, 1}));
  renderer.Draw(list);
  const auto shot = fs::path(BINGO_BINARY_DIR) / "test-screenshots" / "sdl" / "window_frame.png";
  ASSERT_TRUE(renderer.SaveScreenshot(shot.string()));
  Picture p;
  ASSERT_TRUE(p.Load(shot.string()));
  EXPECT_EQ(p.Width(), 281);
  EXPECT_EQ(p.Height(), 500);
  EXPECT_TRUE(Near(p.At(50, 250), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(250, 250), {0, 0, 255}));
}

// Two renderers run one after the other as two launches would. The inner block destroys the first
// before the file is read, so the result holds whether the size is written when noted or at the
// end.
TEST(SdlWindow, TheWindowOpensAtTheSizeItWasLeftAt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  testsupport::TempDir dir("window-size");
  SdlRendererOptions options{SdlRendererOptions::Mode::Window, {720, 1280}, "test"};
  options.windowSizeFile = dir.Path() / "window-size";
  {
    auto renderer = SdlRenderer::Create(options);
    ASSERT_NE(renderer, nullptr);
    SDL_SetWindowSize(renderer->Window(), 400, 600);
    renderer->NoteWindowSize();
    // A spell in full screen neither changes the size kept nor the window's size after it.
    renderer->ToggleFullscreen();
    // Noted while in full screen, where the window's size is not the user's choice; 400 x 600 must
    // survive this call.
    renderer->NoteWindowSize();
    renderer->ToggleFullscreen();
    EXPECT_EQ(renderer->WindowSize(), (Vec2{400, 600}));
  }
  // The second argument is the smallest size accepted; 1 x 1 keeps that limit out of this check.
  EXPECT_EQ(ReadWindowSize(options.windowSizeFile, {1, 1}), (WindowExtent{400, 600}));
  auto again = SdlRenderer::Create(options);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->WindowSize(), (Vec2{400, 600}));
}

// Sizes are rounded to whole pixels: 1080 * 720 / 1280 = 607.5 gives 608, centred at (1920 - 608)
// / 2 = 656. A 1 x 1 output would get a width of 0.56, which rounds to 1 and not to nothing, and
// an empty output gives an empty rect.
TEST(SdlWindowFit, TheCanvasKeepsItsAspectCentredInAnyOutput) {
  struct Case {
    int w, h;
    PixelRect want;
  };
  for (const Case& c : {Case{720, 1280, {0, 0, 720, 1280}}, Case{1920, 1080, {656, 0, 608, 1080}},
                        Case{720, 1600, {0, 160, 720, 1280}}, Case{1, 1, {0, 0, 1, 1}}, Case{0, 0, {0, 0, 0, 0}}})
    EXPECT_EQ(LetterboxRect(c.w, c.h, {720, 1280}), c.want) << c.w << "x" << c.h;
}

TEST(SdlWindowFit, AKeptSizeIsReadOnlyWhenItIsTwoSizesInRange) {
  testsupport::TempDir dir("window-size");
  // The folder `sub` does not exist yet, so writing has to make it.
  const fs::path file = dir.Path() / "sub" / "window-size";
  EXPECT_EQ(ReadWindowSize(file, {180, 320}), std::nullopt) << "no file yet";
  ASSERT_TRUE(WriteWindowSize(file, {540, 960}));
  EXPECT_EQ(ReadWindowSize(file, {180, 320}), (WindowExtent{540, 960}));
  // Each text breaks one rule: too few numbers, not a number, below the least width 180 or height
  // 320, negative, too large, something after the second number, or a number too big for an
  // integer. A bad file counts as no file, never as half a size.
  for (const char* text : {"", "540", "540 x", "abc def", "100 960", "540 100", "-540 960", "99999 960", "540 960 7",
                           "540 99999999999999999999"}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_EQ(ReadWindowSize(file, {180, 320}), std::nullopt) << "'" << text << "'";
  }
}
