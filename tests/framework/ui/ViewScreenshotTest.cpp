// A whole frame of the view manager through the SDL offscreen renderer: a full-screen view,
// a masked popup over it and a toast, saved as a PNG under the build folder
// (test-screenshots/framework/view_over_mask_with_toast.png) and read back: the mask dims the
// view below and nothing else, the popup and the toast draw above it.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSetup.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"
#include "tests/engine/sdl/SdlTestSupport.h"
#include "tests/support/TempDir.h"

#include <fmt/format.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using sdltest::Near;
using sdltest::Picture;
using sdltest::Rgba;

// Full-bleed blue with a yellow band 100 to 300 units above the bottom edge, which gives the test
// two known colours to find again under the mask.
const char* kBackdrop = R"({"template": "Mox/ViewRoot", "components": [{"type": "BaseUI"}], "children": [
  { "name": "Background", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
    "components": [{ "type": "Image", "properties": { "color": "#3FA0F0" } }] },
  { "name": "Band", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                              "anchoredPosition": [0, 100], "sizeDelta": [0, 200] },
    "components": [{ "type": "Image", "properties": { "color": "#F0C030" } }] },
  { "name": "Title", "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -120],
                               "sizeDelta": [640, 120] },
    "components": [{ "type": "Label", "properties": { "text": "Bingo", "fontSize": 96, "color": "#FFFFFF" } }] } ] })";

// On the 720 x 1280 canvas the centred panel covers x 120 to 600 and y 460 to 820, and the claim
// button x 230 to 490 and y 500 to 590. The pixel checks in the test depend on these numbers, so
// change them together.
const char* kPopup = R"({"template": "Mox/ViewRoot", "components": [{"type": "BaseUI"}], "children": [
  { "name": "Panel", "rect": { "sizeDelta": [480, 360] },
    "components": [{ "type": "Image", "properties": { "color": "#FFFFFF" } }],
    "children": [
      { "name": "Title", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                   "anchoredPosition": [0, -30], "sizeDelta": [-40, 80] },
        "components": [{ "type": "Label", "properties": { "text": "Daily reward", "fontSize": 40, "color": "#203040" } }] },
      { "name": "Claim", "rect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                   "anchoredPosition": [0, 40], "sizeDelta": [260, 90] },
        "components": [{ "type": "Image", "properties": { "color": "#30B050" } }, { "type": "Button" }],
        "children": [{ "name": "Text", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          "components": [{ "type": "Label", "properties": { "text": "Claim", "fontSize": 44, "raycastTarget": false } }] }] } ] } ] })";

class ViewScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the renderer is created, because SDL reads its driver choice when it initialises;
    // the dummy drivers need no display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = testsupport::MakeTempDir("bingo-view-shot");
    // Also creates dir_ itself, which the copy below needs since it does not make missing parents.
    fs::create_directories(dir_ / "Views");
    fs::create_directories(dir_ / "Config");
    fs::copy(fs::path(BINGO_SOURCE_DIR) / "resources" / "Mox", dir_ / "Mox", fs::copy_options::recursive);
    // Each stream is a temporary, so the file is flushed and closed at the end of its statement,
    // before anything loads it.
    std::ofstream(dir_ / "Views" / "Backdrop.json") << kBackdrop;
    std::ofstream(dir_ / "Views" / "Popup.json") << kPopup;
    std::ofstream(dir_ / "Config" / "UIConfig.json") << R"({"configs": [
      {"viewName": "Backdrop", "templatePath": "Views/Backdrop"},
      {"viewName": "Popup", "templatePath": "Views/Popup", "enableMask": true, "isMaskClickToClose": true}]})";
    // Saved ahead of the first assertion: TearDown runs even when SetUp fails and must have the
    // real root to put back.
    previousRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(dir_);
    engine::Templates::ClearCache();

    Mox::BaseConfig config;
    config.designResolution = {720, 1280};
    config.scaleMode = Mox::CanvasScaleMode::ScaleWithScreenSize;
    config.match = 0;
    config.maskColor = {0, 0, 0, 0.7f};
    Mox::BaseConfig::SetInstance(config);

    auto renderer = engine::SdlRenderer::Create({engine::SdlRendererOptions::Mode::Offscreen, {360, 640}});
    ASSERT_NE(renderer, nullptr);
    // Taken before the move, which leaves the local pointer empty; the application owns the
    // renderer from then on.
    sdl_ = renderer.get();
    app_.InstallService<engine::Renderer>(std::move(renderer));
    engine::InstallUi(app_);
    // Same size as the offscreen target, so the canvas scale is 360 / 720 = 0.5 and layout and
    // pixels agree.
    app_.GetScene().SetScreenSize({360, 640});
    engine::SceneObject* root = engine::SceneObject::Create("GameRoot");
    engine::SceneObject::Create("Schedule", root)->AddComponent<Mox::ScheduleManager>();
    Mox::RoutineHandle init = Mox::ScheduleManager::AddRoutine(Mox::UIManager::Instance().Initialize(root));
    ASSERT_TRUE(init);
    init.Forget();  // it runs on until the views are set up
    for (int i = 0; i < 5 && !Mox::UIManager::Instance().IsInitialized(); ++i) Step(1.0 / 60);
    ASSERT_TRUE(Mox::UIManager::Instance().IsInitialized());
  }
  void TearDown() override {
    engine::Templates::ClearCache();
    engine::Assets::SetRoot(previousRoot_);
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the test.
    fs::remove_all(dir_, ec);
  }
  // Simulated time from the stepped clock, so waiting for an animation costs no real delay.
  void Step(double seconds) { app_.RunFor(seconds); }

  engine::Application app_{std::make_unique<engine::SteppedClockSource>()};
  // Not owned; valid as long as app_ holds the renderer.
  engine::SdlRenderer* sdl_ = nullptr;
  fs::path dir_;
  fs::path previousRoot_;
};

Rgba Dimmed(Rgba c, float maskAlpha) {
  const float keep = 1 - maskAlpha;
  return {static_cast<int>(c.r * keep + 0.5f), static_cast<int>(c.g * keep + 0.5f), static_cast<int>(c.b * keep + 0.5f),
          255};
}

}  // namespace

TEST_F(ViewScreenshotTest, APopupOverTheMaskWithAToast) {
  auto& ui = Mox::UIManager::Instance();
  ui.Show("Backdrop");
  Step(0.5);
  ui.Show("Popup");
  // Long enough for the template to load but not for the opening to finish; the longer step below
  // covers the rest.
  Step(0.05);
  ASSERT_TRUE(ui.IsOpen("Popup"));
  ui.ShowToast("Reward saved!");
  Step(0.6);  // the popup's open animation and the mask's fade are over; the toast rises

  const std::string path =
      (fs::path(BINGO_BINARY_DIR) / "test-screenshots" / "framework" / "view_over_mask_with_toast.png").string();
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(sdl_->SaveScreenshot(path));
  Picture p;
  ASSERT_TRUE(p.Load(path));
  ASSERT_EQ(p.Width(), 360);

  // Output pixels are half the 720 x 1280 canvas units.
  const Rgba blue{0x3F, 0xA0, 0xF0, 255}, yellow{0xF0, 0xC0, 0x30, 255};
  // Picture rows count upwards from the bottom here. Pixel (20, 250) is unit (40, 500): above the
  // yellow band and left of the panel.
  EXPECT_TRUE(Near(p.At(20, 250), Dimmed(blue, 0.7f))) << "the backdrop under the mask is dimmed";
  // Unit y 200, the middle of the band.
  EXPECT_TRUE(Near(p.At(20, 100), Dimmed(yellow, 0.7f)));
  // Unit (140, 640), just inside the panel's left edge and clear of the button and title.
  EXPECT_TRUE(Near(p.At(70, 320), {255, 255, 255})) << "the popup's panel is above the mask";
  // Unit (480, 508), near the button's lower right corner, away from its centred text.
  EXPECT_TRUE(Near(p.At(240, 254), {0x30, 0xB0, 0x50})) << "its claim button";

  // The toast: 600 x 96 units centred 150..420 units above the middle, dark with white text.
  const float toastY = ui.GetLayer(Mox::LayerType::ToastLayer)->Owner()->Child(0)->Transform().anchoredPosition.y;
  // The canvas middle is unit 640, so a toastY of 300 gives (640 + 300) / 2 = pixel row 470.
  const int centreY = static_cast<int>((640 + toastY) / 2);
  EXPECT_GT(toastY, 150);
  // The toast spans pixels 30 to 330 across, so x 35 is inside its left end, before the text and
  // outside the popup's panel.
  const Rgba edge = p.At(35, centreY);
  // The dimmed blue alone sums to 19 + 48 + 72 = 139, so a sum under 120 shows that the toast
  // darkened it further.
  EXPECT_LT(edge.r + edge.g + edge.b, 120) << "the toast's dark background, drawn over the dimmed backdrop";
  int bright = 0;
  for (int x = 60; x < 300; ++x)
    for (int y = centreY - 15; y <= centreY + 15; ++y)
      if (p.At(x, y).r > 200 && p.At(x, y).g > 200 && p.At(x, y).b > 200) ++bright;
  EXPECT_GT(bright, 40) << "the toast's white text";
}
