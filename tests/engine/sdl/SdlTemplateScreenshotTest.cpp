// Whole frames through the UI: object templates built into scene objects, drawn by the UI
// render system through the SDL offscreen renderer, saved and read back. Coloured images
// land where their rect transforms put them under a canvas scaler; of two overlapping
// canvases the higher sort order draws on top whatever the hierarchy order; labels in Thai
// and Chinese show real glyphs.
#include "SdlTestSupport.h"

#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlInput.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiSetup.h"

#include <fmt/format.h>

using namespace engine;
using namespace sdltest;

namespace {

// Each test writes JSON templates into the scratch resources folder, instantiates them by path,
// and calls Frame(), which runs one application step, saves the picture and loads it back for
// pixel checks in y-up output coordinates. SetUp moves the renderer from the base fixture into the
// application, so it is reached through sdl_, and the base Shoot(), which draws through renderer_,
// has nothing to draw with here. The template cache is emptied before and after a test because it
// is keyed by path while the folder behind those paths changes.
class SdlTemplateScreenshotTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    app_ = std::make_unique<Application>(std::make_unique<SteppedClockSource>());
    // The application takes ownership, and the reset leaves the fixture's own pointer empty, so
    // the base TearDown has no renderer to free a second time.
    app_->InstallService<Renderer>(std::move(renderer_));
    renderer_.reset();
    // The service is registered under its base type. The cast gets back the SDL class, whose
    // SaveScreenshot() Frame() needs.
    sdl_ = dynamic_cast<SdlRenderer*>(app_->FindService<Renderer>());
    ASSERT_TRUE(SdlInput::Install(*app_));
    InstallUi(*app_);
    Templates::ClearCache();
  }
  void TearDown() override {
    // The application goes first, while the asset root and the scratch folder still exist. The
    // base TearDown then restores the root and deletes the folder.
    app_.reset();
    Templates::ClearCache();
    RendererFixture::TearDown();
  }
  // Takes the name without its extension: "Colours" becomes Views/Colours.json and is instantiated
  // as "Views/Colours". The temporary stream closes at the end of its statement, so the file is
  // complete before a test loads it.
  void WriteTemplate(const std::string& name, const std::string& json) {
    fs::create_directories(Resources() / "Views");
    std::ofstream(Resources() / "Views" / (name + ".json")) << json;
  }
  // Steps one frame of a sixtieth of a second, in which the UI draws, and then captures the
  // output. It checks with EXPECT because the fatal ASSERT forms cannot be used in a function that
  // returns a value. Shots with the same name overwrite one another.
  Picture Frame(const std::string& shot) {
    app_->Step(1.0 / 60);
    const std::string path = (ShotDir() / (shot + ".png")).string();
    EXPECT_TRUE(sdl_->SaveScreenshot(path));
    Picture p;
    EXPECT_TRUE(p.Load(path));
    return p;
  }

  std::unique_ptr<Application> app_;
  // Borrowed from app_, so it is valid only while the application lives.
  SdlRenderer* sdl_ = nullptr;
};

}  // namespace

TEST_F(SdlTemplateScreenshotTest, TemplateImagesLandWhereTheirRectsSay) {
  // The canvas lays out at 720x1280 and is scaled by one half onto the 360x640 output.
  WriteTemplate("Colours", R"({
    "name": "Colours",
    "components": [
      { "type": "Canvas" },
      { "type": "CanvasScaler", "properties": { "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280] } }
    ],
    "children": [
      { "name": "Back", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        "components": [ { "type": "Image", "properties": { "color": "#202020" } } ] },
      { "name": "Red", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                 "anchoredPosition": [40, 40], "sizeDelta": [200, 100] },
        "components": [ { "type": "Image", "properties": { "color": "#FF0000" } } ] },
      { "name": "Green", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                   "anchoredPosition": [-40, -40], "sizeDelta": [300, 200] },
        "components": [ { "type": "Image", "properties": { "color": "#00FF00" } } ] },
      { "name": "Bar", "rect": { "anchoredPosition": [0, 0], "sizeDelta": [400, 60] },
        "components": [ { "type": "Image", "properties": { "color": "#0000FF", "type": "Filled",
                          "fillMethod": "Horizontal", "fillAmount": 0.5 } } ] }
    ]
  })");
  // Width and height both scale by one half (360/720 and 640/1280), so the expected pixels do not
  // depend on which axis the scaler follows.
  ASSERT_NE(Templates::Instantiate("Views/Colours"), nullptr);
  const Picture p = Frame("template_colours");
  EXPECT_TRUE(Near(p.At(70, 45), {255, 0, 0})) << "red: canvas (40..240, 40..140) is output (20..120, 20..70)";
  // Two pixels inside the corner at (20, 20), while the next check is five pixels beyond the right
  // edge at 120. Together they pin down position and width, and 32 is the 0x20 of the backdrop.
  EXPECT_TRUE(Near(p.At(22, 22), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(125, 45), {32, 32, 32}));
  // Green spans canvas x 380..680 and y 1040..1240, since its top-right corner sits 40 in from
  // (720, 1280). On the output that is 190..340 by 520..620, so x 345 is already backdrop.
  EXPECT_TRUE(Near(p.At(250, 560), {0, 255, 0})) << "green hangs from the top-right corner";
  EXPECT_TRUE(Near(p.At(330, 560), {0, 255, 0}));
  EXPECT_TRUE(Near(p.At(345, 560), {32, 32, 32}));
  // The bar is 400 wide around canvas x 360, which is output 80..280. Half filled, it is blue up
  // to 180 and shows the backdrop from there on.
  EXPECT_TRUE(Near(p.At(100, 320), {0, 0, 255})) << "left half of the centred bar";
  EXPECT_TRUE(Near(p.At(260, 320), {32, 32, 32})) << "right half not filled";
}

TEST_F(SdlTemplateScreenshotTest, HigherSortOrderDrawsOnTop) {
  // "Top" comes first in the hierarchy but has the higher sort order.
  auto canvas = [](const char* name, int order, const char* colour, int x) {
    // Doubled braces come out as single ones in the JSON. The placeholders are filled in the order
    // name, order, x, colour, which differs from the lambda's parameter order.
    return fmt::format(R"({{ "name": "{}", "components": [ {{ "type": "Canvas", "properties": {{ "sortingOrder": {} }} }} ],
      "children": [ {{ "name": "Panel", "rect": {{ "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                       "anchoredPosition": [{}, 200], "sizeDelta": [200, 200] }},
                     "components": [ {{ "type": "Image", "properties": {{ "color": "{}" }} }} ] }} ] }})",
                       name, order, x, colour);
  };
  WriteTemplate("Top", canvas("Top", 10, "#FF0000", 60));
  WriteTemplate("Bottom", canvas("Bottom", 1, "#0000FF", 120));
  // Instantiation order sets the hierarchy order. Drawn in that order, Bottom would cover Top, so
  // the overlap check fails if sorting is lost.
  ASSERT_NE(Templates::Instantiate("Views/Top"), nullptr);
  ASSERT_NE(Templates::Instantiate("Views/Bottom"), nullptr);
  const Picture p = Frame("sort_order");
  // Without a scaler, canvas units are output pixels: red covers x 60..260 and blue 120..320, both
  // at y 200..400. They overlap in 120..260, where x 200 is sampled.
  EXPECT_TRUE(Near(p.At(80, 300), {255, 0, 0})) << "only the top canvas";
  EXPECT_TRUE(Near(p.At(300, 300), {0, 0, 255})) << "only the bottom canvas";
  EXPECT_TRUE(Near(p.At(200, 300), {255, 0, 0})) << "where they overlap, the higher sort order wins";
}

TEST_F(SdlTemplateScreenshotTest, ThaiAndChineseLabelsDrawTheirGlyphs) {
  WriteTemplate("Labels", R"({
    "name": "Labels",
    "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "Thai", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                  "anchoredPosition": [10, 400], "sizeDelta": [340, 60] },
        "components": [ { "type": "Label", "properties": { "text": "ยินดีต้อนรับ", "fontSize": 36, "alignment": "MiddleLeft" } } ] },
      { "name": "Chinese", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                     "anchoredPosition": [10, 300], "sizeDelta": [340, 60] },
        "components": [ { "type": "Label", "properties": { "text": "欢迎来玩宾果", "fontSize": 36, "alignment": "MiddleLeft" } } ] },
      { "name": "Boxes", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                   "anchoredPosition": [10, 200], "sizeDelta": [340, 60] },
        "components": [ { "type": "Label", "properties": { "text": "\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF", "fontSize": 36,
                                                            "alignment": "MiddleLeft" } } ] }
    ]
  })");
  ASSERT_NE(Templates::Instantiate("Views/Labels"), nullptr);
  const Picture p = Frame("template_labels");
  // Scans a label's 340x60 rect and returns which pixels are lit, row by row, with their count.
  // The three rects share their left edge and size, so equal indexes in two masks mean the same
  // place within the label.
  auto ink = [&](int y0) {
    std::vector<bool> mask;
    int count = 0;
    for (int y = y0; y < y0 + 60; ++y)
      for (int x = 10; x < 350; ++x) {
        const Rgba c = p.At(x, y);
        // The sum can reach 765, so a dark background and faint glyph edges stay below the limit
        // and do not count as ink.
        mask.push_back(c.r + c.g + c.b > 300);
        count += mask.back();
      }
    return std::make_pair(mask, count);
  };
  // U+FFFF is a noncharacter, so this row shows how missing glyphs look in this renderer and
  // serves as the reference for the other two.
  const auto [boxes, boxInk] = ink(200);
  ASSERT_GT(boxInk, 100) << "the row of missing-glyph boxes shows";
  for (int row : {400, 300}) {
    const auto [mask, count] = ink(row);
    // A blank label would differ from the boxes in every lit pixel and pass the comparison below,
    // so ink has to be proved first.
    ASSERT_GT(count, 100) << row;
    int differ = 0, either = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
      // differ counts pixels lit in just one of the masks, either those lit in at least one. A row
      // of the same boxes gives 0, and with 1000 pixels in either, more than 500 must differ.
      differ += mask[i] != boxes[i];
      either += mask[i] || boxes[i];
    }
    EXPECT_GT(differ, either / 2) << "the label at " << row << " looks like missing-glyph boxes";
  }
}
