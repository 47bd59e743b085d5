// What the render system hands the renderer: placement under canvas scalers, image fills,
// mask clips, group alpha, outlines and native sizes.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextRules.h"

#include "UiFixture.h"

#include <cmath>

using namespace engine;
using uitest::UiFixture;

namespace {
// Builds small canvases, runs a frame and inspects the commands the renderer receives. Commands
// come in draw order, so an index such as commands[1] stands for the second visible graphic
// created in that test, and std::get throws if the command is of another kind. Positions are
// checked through two opposite corners, the lower-left at index 0 and the upper-right at index 2,
// in screen units with y pointing up. A change to a component is visible only in the list of a
// later frame.
void ExpectCorners(const Vec2 (&c)[4], Rect r, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(c[0].x, r.x, 1e-3);
  EXPECT_NEAR(c[0].y, r.y, 1e-3);
  EXPECT_NEAR(c[2].x, r.x + r.width, 1e-3);
  EXPECT_NEAR(c[2].y, r.y + r.height, 1e-3);
}
}  // namespace

struct ScalerCase {
  const char* name;
  Vec2 screen;
  // 0 takes the scale from the width alone, 1 from the height alone, and values between blend the
  // two.
  float match;
  float expectedScale;
};

class CanvasScalerTest : public UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, ContentLaysOutAtReferenceSizeScaledToTheScreen) {
  const ScalerCase& c = GetParam();
  app.GetScene().SetScreenSize(c.screen);
  SceneObject* canvas = MakeCanvas("UIRoot", 0);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {750, 1334};
  scaler->matchWidthOrHeight = c.match;
  SceneObject* full = SceneObject::Create("Full", canvas);  // the background, under the badge
  full->Transform().SetStretch();
  full->AddComponent<Image>();
  // A 100x100 badge pinned 10 units in from the top-right corner.
  SceneObject* badge = SceneObject::Create("Badge", canvas);
  // Both anchors and the pivot are at the top-right, so the position is an offset from that
  // corner. The badge's upper-right corner lies 10 units in and its lower-left 100 further, hence
  // the 110 * s in the expected rect.
  badge->Transform().anchorMin = badge->Transform().anchorMax = {1, 1};
  badge->Transform().pivot = {1, 1};
  badge->Transform().anchoredPosition = {-10, -10};
  badge->Transform().sizeDelta = {100, 100};
  badge->AddComponent<Image>();

  const DrawList& list = Frame();
  const float s = c.expectedScale;
  EXPECT_NEAR(canvas->Transform().scale.x, s, 1e-4);
  const Rect canvasRect = canvas->LocalRect();
  // The canvas's own rect is in canvas units, so it grows as the scale shrinks. TallMatchWidth has
  // scale 1080 / 750 = 1.44 and so a rect of 750 x 1666.67, taller than the reference 1334.
  EXPECT_NEAR(canvasRect.width, c.screen.x / s, 1e-2);
  EXPECT_NEAR(canvasRect.height, c.screen.y / s, 1e-2);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.screenSize, c.screen);
  ExpectCorners(std::get<DrawImage>(list.commands[0]).corners, {0, 0, c.screen.x, c.screen.y}, "stretched");
  ExpectCorners(std::get<DrawImage>(list.commands[1]).corners,
                {c.screen.x - 110 * s, c.screen.y - 110 * s, 100 * s, 100 * s}, "badge");
  // A tap at the badge's centre on screen reaches it.
  EXPECT_EQ(HitAt({c.screen.x - 60 * s, c.screen.y - 60 * s}), badge);
}

// The blend is geometric. In the last case the width ratio is 1500 / 750 = 2 and the height ratio
// 1334 / 1334 = 1, and halfway between them is 2^0.5 * 1^0.5 = sqrt(2), not the average 1.5. The
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest,
                         ::testing::Values(ScalerCase{"HalfSizeMatchWidth", {375, 667}, 0, 0.5f},
                                           ScalerCase{"TallMatchHeight", {1080, 2400}, 1, 2400.f / 1334.f},
                                           ScalerCase{"TallMatchWidth", {1080, 2400}, 0, 1080.f / 750.f},
                                           ScalerCase{"Blend", {1500, 1334}, 0.5f, std::sqrt(2.f)}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiFixture, CanvasScalerFollowsAScreenResize) {
  SceneObject* canvas = MakeCanvas("UIRoot", 0);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  Frame();
  EXPECT_FLOAT_EQ(canvas->Transform().scale.x, 1);
  // Both sides halve, so the scale is 0.5 whatever the match setting is. The canvas stays 720
  // units wide, because 360 / 0.5 = 720.
  app.GetScene().SetScreenSize({360, 640});
  Frame();
  EXPECT_FLOAT_EQ(canvas->Transform().scale.x, 0.5f);
  EXPECT_FLOAT_EQ(canvas->LocalRect().width, 720);
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  // In this mode the reference resolution no longer counts: the screen's 360 pixels divided by the
  // factor 2 give a width of 180 units.
  scaler->scaleFactor = 2;
  Frame();
  EXPECT_FLOAT_EQ(canvas->LocalRect().width, 180);
}

TEST_F(UiFixture, RootCanvasUnderAnOffsetParentStillCoversTheScreen) {
  SceneObject* gui = SceneObject::Create("GUI");
  // A root canvas has to cancel its parent's offset when it is laid out; otherwise the stretched
  // image below would start at (37, -50) instead of (0, 0).
  gui->Transform().anchoredPosition = {37, -50};
  SceneObject* canvas = MakeCanvas("UIRoot", 0, nullptr);
  canvas->SetParent(gui);
  SceneObject* full = SceneObject::Create("Full", canvas);
  full->Transform().SetStretch();
  full->AddComponent<Image>();
  const DrawList& list = Frame();
  ASSERT_EQ(list.commands.size(), 1u);
  ExpectCorners(std::get<DrawImage>(list.commands[0]).corners, {0, 0, 720, 1280}, "full");
}

TEST_F(UiFixture, ImageFillValuesReachTheDrawList) {
  SceneObject* canvas = MakeCanvas("C", 0);
  Image* bar = MakeImage("Bar", canvas, {100, 100}, {200, 20});
  bar->sprite = "UI/progress";
  bar->type = Image::Type::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = 1;
  bar->SetFillAmount(0.25f);
  Image* dial = MakeImage("Dial", canvas, {300, 300}, {100, 100});
  dial->type = Image::Type::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillOrigin = 2;
  dial->fillClockwise = false;
  dial->SetFillAmount(1.7f);  // clamped
  Image* plain = MakeImage("Plain", canvas, {500, 500}, {10, 10});
  // Writing the field directly leaves the type as it is, and the type alone decides whether the
  // command is marked as filled.
  plain->fillAmount = 0.3f;  // ignored unless filled

  const DrawList& list = Frame();
  ASSERT_EQ(list.commands.size(), 3u);
  const auto& b = std::get<DrawImage>(list.commands[0]);
  EXPECT_TRUE(b.filled);
  EXPECT_EQ(b.sprite, "UI/progress");
  EXPECT_EQ(b.fillMethod, FillMethod::Horizontal);
  EXPECT_EQ(b.fillOrigin, 1);
  EXPECT_FLOAT_EQ(b.fillAmount, 0.25f);
  const auto& d = std::get<DrawImage>(list.commands[1]);
  EXPECT_EQ(d.fillMethod, FillMethod::Radial360);
  EXPECT_EQ(d.fillOrigin, 2);
  EXPECT_FALSE(d.fillClockwise);
  EXPECT_FLOAT_EQ(d.fillAmount, 1.f);
  EXPECT_FALSE(std::get<DrawImage>(list.commands[2]).filled);
  // A later change shows in the next frame (what a fill tween relies on).
  bar->SetFillAmount(0.75f);
  EXPECT_FLOAT_EQ(std::get<DrawImage>(Frame().commands[0]).fillAmount, 0.75f);
}

// Positions are given from the parent's lower-left corner. Outer spans 100..300, so Inner's local
// centre (150, 150) is scene (250, 250) and it spans 200..300. Both children are larger than their
// masks, and the commands keep the full graphic with the clip rect beside it.
TEST_F(UiFixture, MaskClipsItsChildrenAndNestedMasksIntersect) {
  SceneObject* canvas = MakeCanvas("C", 0);
  SceneObject* outer = MakeObject("Outer", canvas, {200, 200}, {200, 200});  // 100..300
  outer->AddComponent<Image>();
  // Without this the mask's image would come first in the list and shift every index below by one.
  outer->AddComponent<Mask>()->showMaskGraphic = false;
  Image* inOuter = MakeImage("InOuter", outer, {100, 100}, {400, 400});
  SceneObject* inner = MakeObject("Inner", outer, {150, 150}, {100, 100});  // scene 200..300
  inner->AddComponent<RectMask>();
  auto* text = MakeObject("Text", inner, {50, 50}, {300, 50})->AddComponent<Label>();
  text->SetText("clipped");
  MakeImage("Outside", canvas, {600, 600}, {10, 10});
  (void)inOuter;

  const DrawList& list = Frame();
  ASSERT_EQ(list.commands.size(), 3u) << "the mask's own graphic is hidden";
  const auto& img = std::get<DrawImage>(list.commands[0]);
  EXPECT_TRUE(img.hasClip);
  EXPECT_EQ(img.clip, (Rect{100, 100, 200, 200}));
  const auto& t = std::get<DrawText>(list.commands[1]);
  EXPECT_TRUE(t.hasClip);
  // The label is under both masks, so its clip is 100..300 cut with 200..300, which leaves Inner's
  // rect as x, y, width and height.
  EXPECT_EQ(t.clip, (Rect{200, 200, 100, 100}));
  // A sibling of the mask is not affected by it, even though it is drawn after the masked content.
  EXPECT_FALSE(std::get<DrawImage>(list.commands[2]).hasClip);
  // The hidden mask graphic still takes taps (it is what a scroll view is dragged by).
  EXPECT_EQ(HitAt({120, 290}), inOuter->Owner());
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesDownTheTree) {
  SceneObject* canvas = MakeCanvas("C", 0);
  auto* viewGroup = canvas->AddComponent<CanvasGroup>();
  viewGroup->SetAlpha(0.5f);
  Image* img = MakeImage("Img", canvas, {100, 100}, {10, 10});
  img->color = {1, 0, 0, 0.8f};
  SceneObject* panel = MakeObject("Panel", canvas, {200, 200}, {50, 50});
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* label = MakeObject("L", panel, {25, 25}, {50, 50})->AddComponent<Label>();
  // The colour tag splits the text into two runs, and its last two digits give the second run an
  // alpha of 0x80, that is 128 / 255.
  label->SetText("a<color=#00FF0080>b</color>");
  SceneObject* fresh = MakeObject("Fresh", panel, {25, 25}, {50, 50});
  auto* own = fresh->AddComponent<CanvasGroup>();
  // This cuts the chain of groups: the image gets 0.9 alone, not 0.9 * 0.5 * 0.5.
  own->ignoreParentGroups = true;
  own->SetAlpha(0.9f);
  fresh->AddComponent<Image>();

  const DrawList& list = Frame();
  ASSERT_EQ(list.commands.size(), 3u);
  // The graphic's own alpha times the canvas's group: 0.8 * 0.5 = 0.4. The colour channels are
  // left alone.
  EXPECT_FLOAT_EQ(std::get<DrawImage>(list.commands[0]).color.a, 0.4f);
  EXPECT_FLOAT_EQ(std::get<DrawImage>(list.commands[0]).color.r, 1.f);
  const auto& runs = std::get<DrawText>(list.commands[1]).runs;
  ASSERT_EQ(runs.size(), 2u);
  // Two groups lie above the label, so 0.5 * 0.5 = 0.25. The tagged run multiplies its own alpha
  // on top, about 0.125.
  EXPECT_FLOAT_EQ(runs[0].color.a, 0.25f);
  EXPECT_NEAR(runs[1].color.a, 0.25f * 128.f / 255.f, 1e-5);
  EXPECT_FLOAT_EQ(std::get<DrawImage>(list.commands[2]).color.a, 0.9f);
}

TEST_F(UiFixture, LabelAndOutlineReachTheDrawList) {
  SceneObject* canvas = MakeCanvas("C", 0);
  auto* label = MakeObject("Title", canvas, {360, 1200}, {600, 80})->AddComponent<Label>();
  label->SetText("Bingo");
  label->font = "Fonts/Title";
  label->fontSize = 48;
  // One alignment value on the label arrives as two separate ones, horizontal and vertical.
  label->alignment = Label::Alignment::LowerRight;
  label->wrap = false;
  auto* outline = label->Owner()->AddComponent<Outline>();
  outline->effectColor = {0, 0, 1, 1};
  outline->effectDistance = 2;
  const DrawList& list = Frame();
  ASSERT_EQ(list.commands.size(), 1u);
  const auto& t = std::get<DrawText>(list.commands[0]);
  EXPECT_EQ(t.font, "Fonts/Title");
  EXPECT_FLOAT_EQ(t.size, 48);
  EXPECT_EQ(t.alignH, TextAlignH::Right);
  EXPECT_EQ(t.alignV, TextAlignV::Bottom);
  EXPECT_FALSE(t.wrap);
  EXPECT_FLOAT_EQ(t.outlineWidth, 2);
  EXPECT_EQ(t.outlineColor, (Color{0, 0, 1, 1}));
  // The rect is centred on (360, 1200), so it starts at 360 - 300 = 60 and 1200 - 40 = 1160.
  ExpectCorners(t.corners, {60, 1160, 600, 80}, "label");
  // A disabled outline arrives as width 0, so the renderer needs no separate flag for it.
  outline->SetEnabled(false);
  EXPECT_FLOAT_EQ(std::get<DrawText>(Frame().commands[0]).outlineWidth, 0);
}

TEST_F(UiFixture, NativeSizeAndPreserveAspectUseTheRenderersSpriteSize) {
  // The sprite size comes from the renderer, here from the recording one's table, so it must be
  // filled in before SetNativeSize asks for it.
  renderer->sizes["UI/coin"] = {64, 32};
  SceneObject* canvas = MakeCanvas("C", 0);
  Image* coin = MakeImage("Coin", canvas, {100, 100}, {10, 10});
  coin->sprite = "UI/coin";
  EXPECT_TRUE(coin->SetNativeSize());
  EXPECT_EQ(coin->Owner()->LocalRect().Size(), (Vec2{64, 32}));
  // A stretched image keeps its anchors; only the size delta changes.
  SceneObject* strip = SceneObject::Create("Strip", canvas);
  strip->Transform().anchorMin = {0, 0};
  // The anchors stretch the strip across the canvas, so its width is the anchored span plus the
  // size delta. To end up 64 wide the delta has to make up the difference: a span of 720, for
  // instance, needs 64 - 720 = -656. The height has no span, so there the delta is the size
  // itself.
  strip->Transform().anchorMax = {1, 0};
  strip->Transform().sizeDelta = {0, 10};
  auto* stripImage = strip->AddComponent<Image>();
  stripImage->sprite = "UI/coin";
  EXPECT_TRUE(stripImage->SetNativeSize());
  EXPECT_EQ(strip->LocalRect().Size(), (Vec2{64, 32}));

  Image* missing = MakeImage("Missing", canvas, {300, 300}, {10, 10});
  missing->sprite = "UI/none";
  LogCapture log;
  // A sprite whose size is unknown makes the call return false and log the sprite's name. The
  // capture has to exist before the call to see that line.
  EXPECT_FALSE(missing->SetNativeSize());
  EXPECT_TRUE(log.Contains("UI/none"));

  Image* wide = MakeImage("Wide", canvas, {400, 400}, {200, 200});
  wide->sprite = "UI/coin";
  // The sprite is twice as wide as high, so in a 200x200 rect it is drawn 200x100 and centred: the
  // rect starts at y 300, and half of the spare 100 moves the image up to 350.
  wide->preserveAspect = true;
  const DrawList& list = Frame();
  const auto& w = std::get<DrawImage>(list.commands.back());
  ExpectCorners(w.corners, {300, 350, 200, 100}, "aspect kept inside the rect");
}

TEST_F(UiFixture, LabelTextScalesWithItsCanvasAndItsObject) {
  // The size is in the label's units, like its rect: half-size canvas, a view scaling in.
  struct Case {
    const char* name;
    Vec2 screen;
    float objectScale;
    float expectedSize;
  };
  SceneObject* canvas = MakeCanvas("UIRoot", 0);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  SceneObject* view = MakeObject("View", canvas, {360, 640}, {600, 400});
  auto* label = MakeObject("Text", view, {300, 200}, {600, 80})->AddComponent<Label>();
  label->SetText("Bingo");
  label->fontSize = 40;
  label->Owner()->AddComponent<Outline>()->effectDistance = 2;
  for (const Case& c : {Case{"reference screen", {720, 1280}, 1, 40}, Case{"half screen", {360, 640}, 1, 20},
                        Case{"view half scaled in", {720, 1280}, 0.5f, 20}, Case{"both", {360, 640}, 0.5f, 10}}) {
    SCOPED_TRACE(c.name);
    app.GetScene().SetScreenSize(c.screen);
    // Canvas scale and object scale multiply. In the last case the size is 40 * 0.5 * 0.5 = 10.
    view->Transform().scale = {c.objectScale, c.objectScale};
    Frame();
    const DrawList& list = Frame();
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& t = std::get<DrawText>(list.commands[0]);
    EXPECT_NEAR(t.size, c.expectedSize, 1e-3);
    // The outline shrinks by the same factor as the text, so it keeps its ratio of 2 to 40, one
    // twentieth of the size.
    EXPECT_NEAR(t.outlineWidth, c.expectedSize / 20, 1e-3);
  }
}

TEST_F(UiFixture, LabelsShrinkToFitNoSmallerThanTheReadableSize) {
  // Half the size by default, never below the smallest readable size unless the label is
  // smaller than that itself; an own lower bound is raised to it too. On a half-size screen
  // the bound scales with the text.
  struct Case {
    // A minFontSize of 0 means the label sets no bound of its own, and half the font size is used.
    float fontSize, minFontSize;
    float smallest;
  };
  // The rows follow one rule: take the own bound, or half the size if there is none, raise it to
  // the readable size, then cap it at the font size. The cap comes last, which is why a label of
  // 16 stays at 16 and a bound of 50 on a size of 40 gives 40.
  const Case cases[] = {
      {60, 0, 30},                                 // half
      {30, 0, TextRules::kSmallestReadableSize},   // half would be 15
      {16, 0, 16},                                 // a small label keeps its size
      {40, 10, TextRules::kSmallestReadableSize},  // an own bound below the readable size
      {40, 25, 25},
      {40, 50, 40},  // never above the size itself
  };
  SceneObject* canvas = MakeCanvas("C", 0);
  auto* label = MakeObject("Amount", canvas, {360, 640}, {200, 60})->AddComponent<Label>();
  label->SetText("16000000.00Rp");
  for (const Case& c : cases) {
    label->fontSize = c.fontSize;
    label->minFontSize = c.minFontSize;
    const DrawList& list = Frame();
    ASSERT_EQ(list.commands.size(), 1u);
    // minSize is the lower limit passed along for fitting, separate from the size the text would
    // like to have.
    EXPECT_FLOAT_EQ(std::get<DrawText>(list.commands[0]).minSize, c.smallest) << c.fontSize << " / " << c.minFontSize;
  }
}

// Sliced borders and image outlines follow the image's world scale, as label sizes do.
TEST_F(UiFixture, SlicedBorderAndOutlineFollowTheWorldScale) {
  SceneObject* canvas = MakeCanvas("UIRoot", 0);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  Image* panel = MakeImage("Panel", canvas, {360, 640}, {400, 300});
  panel->type = Image::Type::Sliced;
  panel->sprite = "Atlas/CommonUI#panel";
  panel->border[0] = panel->border[1] = panel->border[2] = panel->border[3] = 24;
  panel->Owner()->AddComponent<Outline>()->effectDistance = 4;
  for (float screenScale : {1.0f, 0.5f}) {
    SCOPED_TRACE(screenScale);
    // Both sides change by the same factor, so the canvas's scale equals screenScale exactly.
    app.GetScene().SetScreenSize({720 * screenScale, 1280 * screenScale});
    Frame();
    const auto& d = std::get<DrawImage>(Frame().commands[0]);
    // The border and its scale travel separately: on the half-size screen the command holds 24 and
    // 0.5, not 12. The outline has no such partner and arrives already scaled, as 4 * 0.5 = 2.
    EXPECT_FLOAT_EQ(d.border[0], 24) << "the sprite's own border stays in sprite pixels";
    EXPECT_NEAR(d.borderScale, screenScale, 1e-4);
    EXPECT_NEAR(d.outlineWidth, 4 * screenScale, 1e-4);
  }
}
