// Offscreen screenshots of images: solid and sprite quads at known rects, tint and alpha,
// rotation, clip rects, nine-slice borders, fills, outlines, SVG and atlas sprites, and the
// scale from scene size to output size.
#include "engine/core/Log.h"

#include "SdlTestSupport.h"

#include <cmath>

using namespace engine;
using namespace sdltest;

namespace {

class SdlRendererImageTest : public RendererFixture {};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

}  // namespace

// Scene y runs up from the bottom, and the samples taken with `At` use the same coordinates, so a
// rect's numbers can be compared directly with the points checked.
TEST_F(SdlRendererImageTest, ImagesLandAtTheirRectsInSceneSpace) {
  WritePng(Resources() / "Sprites" / "green.png", 16, 16, {0, 255, 0, 255});
  WritePng(Resources() / "Sprites" / "white.png", 8, 8, {255, 255, 255, 255});
  DrawList list = List();
  list.commands.push_back(ImageAt({20, 20, 100, 60}, kRed));                       // solid colour
  list.commands.push_back(ImageAt({200, 20, 100, 100}, kWhite, "Sprites/green"));  // sprite
  list.commands.push_back(ImageAt({20, 200, 80, 80}, kBlue, "Sprites/white"));     // tinted sprite
  // Half alpha over the black background gives about 0.5 * 255 = 128 of red.
  list.commands.push_back(ImageAt({200, 200, 80, 80}, {1, 0, 0, 0.5f}));           // half alpha
  list.commands.push_back(ImageAt({20, 580, 100, 60}, kGreen));                    // near the top
  list.commands.push_back(ImageAt({150, 400, 100, 100}, kRed));
  list.commands.push_back(ImageAt({200, 400, 100, 100}, kBlue));  // drawn later: on top
  const Picture p = Shoot(list, "images_at_rects");
  ASSERT_EQ(p.Width(), kWidth);
  ASSERT_EQ(p.Height(), kHeight);

  EXPECT_TRUE(Near(p.At(70, 50), {255, 0, 0}));
  // This sample and the next are within two pixels of opposite corners, so a rect shifted or
  // shrunk by more than that fails.
  EXPECT_TRUE(Near(p.At(21, 21), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(118, 78), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(10, 50), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(70, 85), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(250, 70), {0, 255, 0}));
  EXPECT_TRUE(Near(p.At(60, 240), {0, 0, 255}));
  EXPECT_TRUE(Near(p.At(240, 240), {128, 0, 0}, 3));
  EXPECT_TRUE(Near(p.At(70, 630), {0, 255, 0})) << "scene y up: the top of the scene is the top of the picture";
  EXPECT_TRUE(Near(p.At(70, 570), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(170, 450), {255, 0, 0}));
  // x = 230 is in the strip from 200 to 250 that both squares cover, so it shows that the later
  // command wins; x = 170 is in the red one alone.
  EXPECT_TRUE(Near(p.At(230, 450), {0, 0, 255}));
}

TEST_F(SdlRendererImageTest, RotatedQuadsAndClipRects) {
  DrawList list = List();
  // A 70.7-pixel square turned 45 degrees around (180, 400): a diamond reaching 50 along each axis.
  DrawImage diamond = ImageAt({0, 0, 1, 1}, kGreen);
  // Corners go round from the image's own lower left: upper left, upper right, lower right. Here
  // they are the bottom, left, top and right tips, each 50 from the centre.
  diamond.corners[0] = {180, 350};
  diamond.corners[1] = {130, 400};
  diamond.corners[2] = {180, 450};
  diamond.corners[3] = {230, 400};
  list.commands.push_back(diamond);
  DrawImage clipped = ImageAt({20, 100, 200, 40}, kRed);
  clipped.hasClip = true;
  clipped.clip = {20, 100, 50, 40};
  list.commands.push_back(clipped);
  DrawImage hidden = ImageAt({20, 200, 200, 40}, kRed);
  hidden.hasClip = true;
  // A clip without area hides everything. It must not be mistaken for no clip, which is what
  // `hasClip` tells.
  hidden.clip = {300, 300, 0, 0};
  list.commands.push_back(hidden);
  list.commands.push_back(ImageAt({20, 260, 40, 40}, kBlue));  // after clipped draws: unclipped again
  const Picture p = Shoot(list, "rotated_and_clipped");

  EXPECT_TRUE(Near(p.At(180, 400), {0, 255, 0}));
  EXPECT_TRUE(Near(p.At(222, 400), {0, 255, 0}));
  EXPECT_TRUE(Near(p.At(180, 443), {0, 255, 0}));
  // A point is inside the diamond when its distances along x and y add up to at most 50. Here they
  // are 35 + 35 = 70, although the point is within the bounding box.
  EXPECT_TRUE(Near(p.At(215, 435), {0, 0, 0})) << "corner of the bounding box stays empty";
  EXPECT_TRUE(Near(p.At(40, 120), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(68, 120), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(80, 120), {0, 0, 0})) << "outside the clip rect";
  EXPECT_TRUE(Near(p.At(150, 120), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(100, 220), {0, 0, 0})) << "an empty clip shows nothing";
  EXPECT_TRUE(Near(p.At(40, 280), {0, 0, 255}));
}

// Slicing keeps the frame at 10 pixels while the middle stretches. The plain image is 240 / 30 = 8
// times as wide, so its frame grows to 80. At x = 55, 15 pixels in, the first is therefore white
// and the second still red.
TEST_F(SdlRendererImageTest, NineSliceKeepsItsBorderWidth) {
  // 30x30 sprite: 10-pixel red frame around white.
  WritePng(Resources() / "UI" / "frame.png", 30, 30, {255, 255, 255, 255}, 10, {255, 0, 0, 255});
  DrawList list = List();
  DrawImage sliced = ImageAt({40, 100, 240, 80}, kWhite, "UI/frame");
  sliced.sliced = true;
  for (float& b : sliced.border) b = 10;
  list.commands.push_back(sliced);
  list.commands.push_back(ImageAt({40, 300, 240, 80}, kWhite, "UI/frame"));  // stretched, for contrast
  const Picture p = Shoot(list, "nine_slice");

  // The tolerance of 40 is wide but still tells red from white, which differ by 255 in green and
  // blue.
  EXPECT_TRUE(Near(p.At(45, 140), {255, 0, 0}, 40)) << "left border";
  EXPECT_TRUE(Near(p.At(55, 140), {255, 255, 255}, 40)) << "border stays 10 pixels wide";
  EXPECT_TRUE(Near(p.At(160, 140), {255, 255, 255}, 40));
  EXPECT_TRUE(Near(p.At(160, 104), {255, 0, 0}, 40)) << "bottom border";
  EXPECT_TRUE(Near(p.At(160, 114), {255, 255, 255}, 40));
  // 6 pixels from the right edge and 5 from the top, so inside the corner piece, which is
  // stretched in neither direction.
  EXPECT_TRUE(Near(p.At(274, 175), {255, 0, 0}, 40)) << "top-right corner";
  EXPECT_TRUE(Near(p.At(55, 340), {255, 0, 0}, 40)) << "the plain stretch widens the frame";
}

// Each image leaves part of its rect empty, and the samples are taken on both sides of the cut.
// Fields not set here keep their defaults, so the test also fixes those: filling starts from
// origin 0 and radial fills run clockwise.
TEST_F(SdlRendererImageTest, FilledImagesAtHalf) {
  DrawList list = List();
  DrawImage horizontal = ImageAt({20, 500, 100, 100}, kGreen);
  horizontal.filled = true;
  horizontal.fillMethod = FillMethod::Horizontal;
  horizontal.fillAmount = 0.5f;
  list.commands.push_back(horizontal);
  // Copied after the fill is set up, so only the place and the starting side differ: it spans x
  // 220 to 320 and is filled from 270 on.
  DrawImage fromRight = horizontal;
  for (Vec2& c : fromRight.corners) c.x += 200;
  fromRight.fillOrigin = 1;
  list.commands.push_back(fromRight);
  DrawImage radial = ImageAt({20, 300, 100, 100}, kRed);
  radial.filled = true;
  radial.fillMethod = FillMethod::Radial360;
  // Clockwise from the bottom leads up the left side first, so half a turn covers the left half
  // and not the right.
  radial.fillOrigin = 0;  // bottom
  radial.fillAmount = 0.5f;
  radial.fillClockwise = true;
  list.commands.push_back(radial);
  DrawImage quarter = ImageAt({220, 300, 100, 100}, kBlue);
  quarter.filled = true;
  quarter.fillMethod = FillMethod::Radial360;
  quarter.fillOrigin = 2;  // top
  quarter.fillAmount = 0.25f;
  list.commands.push_back(quarter);
  DrawImage vertical = ImageAt({20, 100, 100, 100}, kWhite);
  vertical.filled = true;
  vertical.fillMethod = FillMethod::Vertical;
  // 0.3 of 100 pixels from the bottom fills y 100 to 130, so 120 is white and 140 is not.
  vertical.fillAmount = 0.3f;
  list.commands.push_back(vertical);
  DrawImage none = ImageAt({220, 100, 100, 100}, kWhite);
  none.filled = true;
  // An amount of zero draws nothing, not even a thin line and not the whole image.
  none.fillAmount = 0;
  list.commands.push_back(none);
  const Picture p = Shoot(list, "filled_half");

  EXPECT_TRUE(Near(p.At(40, 550), {0, 255, 0}));
  EXPECT_TRUE(Near(p.At(100, 550), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(240, 550), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(300, 550), {0, 255, 0}));
  // Radial from the bottom, clockwise, half way: the left half.
  EXPECT_TRUE(Near(p.At(40, 350), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(40, 310), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(100, 350), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(100, 390), {0, 0, 0}));
  // A quarter from the top, clockwise: the upper right.
  EXPECT_TRUE(Near(p.At(295, 375), {0, 0, 255}));
  EXPECT_TRUE(Near(p.At(245, 375), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(295, 325), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(70, 120), {255, 255, 255}));
  EXPECT_TRUE(Near(p.At(70, 140), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(270, 150), {0, 0, 0}));
}

// The outline lies outside the rect: x 96 to 100 on the left and y 200 to 204 above. The white
// background makes a missing outline and one that is too wide both visible.
TEST_F(SdlRendererImageTest, OutlineSurroundsTheImage) {
  DrawList list = List({1, 1, 1, 1});
  DrawImage image = ImageAt({100, 100, 100, 100}, kRed);
  image.outlineWidth = 4;
  image.outlineColor = kBlue;
  list.commands.push_back(image);
  const Picture p = Shoot(list, "image_outline");
  EXPECT_TRUE(Near(p.At(150, 150), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(97, 150), {0, 0, 255})) << "left of the image";
  EXPECT_TRUE(Near(p.At(150, 202), {0, 0, 255})) << "above the image";
  EXPECT_TRUE(Near(p.At(93, 150), {255, 255, 255}));
}

// References have no file extension, and the part after # names a file in the atlas's folder. The
// 6 x 6 size of `both` shows which file was chosen, since its SVG is 40 x 20. A sprite that is not
// there has no size, which is different from a size of zero.
TEST_F(SdlRendererImageTest, SvgAndAtlasSpritesAndTheirSizes) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
      "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#00ff00\"/>"
      "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";
  fs::create_directories(Resources() / "Icons");
  std::ofstream(Resources() / "Icons" / "pair.svg") << svg;
  WritePng(Resources() / "Atlas" / "Common" / "coin.png", 12, 10, {255, 255, 0, 255});
  WritePng(Resources() / "Icons" / "both.png", 6, 6, {255, 0, 0, 255});  // .png wins over .svg
  std::ofstream(Resources() / "Icons" / "both.svg") << svg;

  EXPECT_EQ(renderer_->SpriteSize("Icons/pair"), (Vec2{40, 20}));
  EXPECT_EQ(renderer_->SpriteSize("Atlas/Common#coin"), (Vec2{12, 10}));
  EXPECT_EQ(renderer_->SpriteSize("Icons/both"), (Vec2{6, 6}));
  EXPECT_EQ(renderer_->SpriteSize("Icons/none"), std::nullopt);

  DrawList list = List();
  // Drawn four times as large, so the border between green and blue falls at x = 100 and both
  // samples are 40 pixels away from it.
  list.commands.push_back(ImageAt({20, 20, 160, 80}, kWhite, "Icons/pair"));
  list.commands.push_back(ImageAt({200, 20, 60, 50}, kWhite, "Atlas/Common#coin"));
  const Picture p = Shoot(list, "svg_and_atlas");
  EXPECT_TRUE(Near(p.At(60, 60), {0, 255, 0}, 20));
  EXPECT_TRUE(Near(p.At(140, 60), {0, 0, 255}, 20));
  EXPECT_TRUE(Near(p.At(230, 45), {255, 255, 0}));
}

// The references fail in different ways: no such file, a file that is not an image, a path that
// leaves the resource folder, an atlas without a sprite name, and an absolute path. None of them
// may stop the rest of the list or fill the log frame after frame.
TEST_F(SdlRendererImageTest, BadSpritesAreLoggedOnceAndSkipped) {
  fs::create_directories(Resources() / "Broken");
  std::ofstream(Resources() / "Broken" / "junk.png") << "not a png at all";
  LogCapture log;
  DrawList list = List();
  for (const char* sprite : {"Missing/thing", "Broken/junk", "../outside", "Atlas#", "/etc/passwd"})
    list.commands.push_back(ImageAt({20, 20, 100, 100}, kWhite, sprite));
  list.commands.push_back(ImageAt({200, 20, 50, 50}, kGreen));
  renderer_->Draw(list);
  const Picture p = Shoot(list, "bad_sprites");
  // An image with no sprite is a solid rect in its colour, so falling back to that would show
  // white here.
  EXPECT_TRUE(Near(p.At(70, 70), {0, 0, 0})) << "nothing drawn for a sprite that cannot load";
  EXPECT_TRUE(Near(p.At(220, 40), {0, 255, 0})) << "later commands still draw";
  EXPECT_EQ(log.Count("Missing/thing"), 1);
  EXPECT_EQ(log.Count("Broken/junk"), 1);
  EXPECT_EQ(log.Count("../outside"), 1);
  EXPECT_TRUE(log.Contains("malformed sprite reference 'Atlas#'"));
}

// The scene is half the output in each direction, so everything doubles: the square from 10 to 50
// covers pixels 20 to 100. That puts 95 inside and 105 outside.
TEST_F(SdlRendererImageTest, SceneSizeScalesToTheOutput) {
  DrawList list = List();
  list.screenSize = {kWidth / 2.f, kHeight / 2.f};
  list.commands.push_back(ImageAt({10, 10, 40, 40}, kRed));
  list.commands.push_back(ImageAt({100, 280, 80, 40}, kBlue));  // the top right of the half-size scene
  const Picture p = Shoot(list, "scaled_scene");
  EXPECT_TRUE(Near(p.At(25, 25), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(95, 95), {255, 0, 0})) << "a 40-unit square covers 80 pixels";
  EXPECT_TRUE(Near(p.At(105, 105), {0, 0, 0}));
  EXPECT_TRUE(Near(p.At(350, 630), {0, 0, 255}));
}

TEST_F(SdlRendererImageTest, ScreenshotNeedsAFrameAndAWritablePath) {
  LogCapture log;
  // Asked before the first `Draw`, when there is no frame to save; it must fail and say so, not
  // write an empty picture.
  EXPECT_FALSE(renderer_->SaveScreenshot((dir_ / "early.png").string()));
  EXPECT_TRUE(log.Contains("no frame has been drawn yet"));
  renderer_->Draw(List());
  // The parent of the path is an ordinary file, so no folder can be made there. The nested path
  // further down lacks its folders too, but those can be created.
  const fs::path blocker = dir_ / "file";
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(renderer_->SaveScreenshot((blocker / "shot.png").string())) << "parent is a file";
  const fs::path nested = dir_ / "a" / "b" / "shot.png";
  EXPECT_TRUE(renderer_->SaveScreenshot(nested.string())) << "missing folders are made";
  EXPECT_TRUE(fs::exists(nested));
}

// Both quads are true rotations, so a mirrored or swapped texture corner shows at once: the white
// patch would land in another corner. Each is drawn four times as large, which makes the patch 40
// pixels along the image's width and 20 along its height.
TEST_F(SdlRendererImageTest, TurnedSpritesKeepTheirOrientation) {
  // Left half green, right half blue; upper-right corner white.
  fs::create_directories(Resources() / "Icons");
  std::ofstream(Resources() / "Icons" / "halves.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
         "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#00ff00\"/>"
         "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/>"
         "<rect x=\"30\" y=\"0\" width=\"10\" height=\"5\" fill=\"#ffffff\"/></svg>";
  DrawList list = List();
  // Turned a quarter counter-clockwise: the image's left (green) is at the bottom, its top
  // edge faces left, so the white corner lands at the top left.
  DrawImage turned = ImageAt({0, 0, 1, 1}, kWhite, "Icons/halves");
  // The image's lower left is at the right and its upper left 80 pixels further left, so its
  // height runs to the left and its width runs up the screen.
  turned.corners[0] = {200, 100};
  turned.corners[1] = {120, 100};
  turned.corners[2] = {120, 260};
  turned.corners[3] = {200, 260};
  list.commands.push_back(turned);
  // Turned half way round: upside down.
  DrawImage flipped = ImageAt({0, 0, 1, 1}, kWhite, "Icons/halves");
  // The lower left goes to the top right of the rect, so width runs left and height runs down. The
  // patch, at the image's upper right, ends at (160, 380).
  flipped.corners[0] = {320, 460};
  flipped.corners[1] = {320, 380};
  flipped.corners[2] = {160, 380};
  flipped.corners[3] = {160, 460};
  list.commands.push_back(flipped);
  const Picture p = Shoot(list, "turned_sprites");
  EXPECT_TRUE(Near(p.At(160, 130), {0, 255, 0}, 20)) << "quarter turn: green at the bottom";
  EXPECT_TRUE(Near(p.At(160, 230), {0, 0, 255}, 20));
  EXPECT_TRUE(Near(p.At(125, 255), {255, 255, 255}, 20)) << "quarter turn: white corner top left";
  EXPECT_TRUE(Near(p.At(300, 420), {0, 255, 0}, 20)) << "half turn: green on the right";
  EXPECT_TRUE(Near(p.At(180, 420), {0, 0, 255}, 20));
  EXPECT_TRUE(Near(p.At(165, 385), {255, 255, 255}, 20)) << "half turn: white corner bottom left";
}

TEST_F(SdlRendererImageTest, UprightShortcutsMatchTheGeneralPath) {
  // Upright images take copies baked at their size; a quad tilted by a hair takes the
  // triangle path. Inside their edges both must show the same pixels.
  WritePng(Resources() / "UI" / "frame.png", 30, 30, {40, 200, 255, 255}, 8, {255, 120, 0, 255});
  WritePng(Resources() / "UI" / "half.png", 4, 4, {255, 255, 255, 128});
  // Opaque inside a translucent frame: the upright copy splits it into a plain and a blended part.
  WritePng(Resources() / "UI" / "porthole.png", 40, 40, {250, 250, 60, 255}, 6, {0, 0, 255, 100});
  // Builds the same list twice. Moving only the two upper corners sideways makes each quad a
  // parallelogram instead of an upright rect, which rules out the upright copies, yet 0.05 of a
  // pixel is too little to change the picture visibly.
  auto build = [&](float tilt) {
    DrawList list = List({0.2f, 0.2f, 0.2f, 1});
    auto add = [&](DrawImage image) {
      image.corners[1].x += tilt;
      image.corners[2].x += tilt;
      list.commands.push_back(image);
    };
    DrawImage sliced = ImageAt({20, 400, 200, 120}, {1, 0.8f, 0.8f, 1}, "UI/frame");
    sliced.sliced = true;
    for (float& b : sliced.border) b = 8;
    add(sliced);
    DrawImage stretched = ImageAt({240, 400, 100, 200}, {1, 1, 1, 0.7f}, "UI/frame");
    add(stretched);
    // Every pixel of this sprite is half transparent and the image is tinted and cut, so blending,
    // tint and fill have to agree between the two paths together.
    DrawImage fill = ImageAt({20, 200, 300, 60}, {0, 1, 0.5f, 1}, "UI/half");
    fill.filled = true;
    fill.fillAmount = 0.4f;
    fill.fillOrigin = 1;
    add(fill);
    // Stretched by different factors, 3 across and 2.5 up, so its translucent frame has a
    // different width on the sides than at the top and bottom.
    add(ImageAt({200, 280, 120, 100}, kWhite, "UI/porthole"));
    DrawImage portholeFill = ImageAt({20, 280, 160, 100}, kWhite, "UI/porthole");
    portholeFill.filled = true;
    portholeFill.fillAmount = 0.6f;
    add(portholeFill);
    // At its own size and untinted, offscreen it is blitted from the sprite's own pixels:
    // whole, clipped, and partly filled.
    add(ImageAt({200, 150, 40, 40}, kWhite, "UI/porthole"));
    DrawImage portholeClipped = ImageAt({250, 150, 40, 40}, kWhite, "UI/porthole");
    portholeClipped.hasClip = true;
    portholeClipped.clip = {250, 160, 40, 20};
    add(portholeClipped);
    DrawImage portholeHalf = ImageAt({300, 150, 40, 40}, kWhite, "UI/porthole");
    portholeHalf.filled = true;
    portholeHalf.fillMethod = FillMethod::Vertical;
    portholeHalf.fillAmount = 0.5f;
    add(portholeHalf);
    DrawImage solid = ImageAt({20, 100, 150, 60}, {1, 0, 1, 0.5f});
    solid.outlineWidth = 3;
    solid.outlineColor = {1, 1, 0, 1};
    add(solid);
    return list;
  };
  const Picture fast = Shoot(build(0), "upright_fast");
  const Picture general = Shoot(build(0.05f), "upright_general");
  // The grid has 174 rows of 114 points, 19836 in all. Counting those really compared guards
  // against a test that passes because nearly every point was skipped as an edge.
  int compared = 0, differing = 0;
  for (int y = 90; y < 610; y += 3) {
    for (int x = 10; x < 350; x += 3) {
      // Skip pixels within two of any edge, where the two rasterisers may round differently.
      bool nearEdge = false;
      for (int dy = -2; dy <= 2 && !nearEdge; ++dy)
        for (int dx = -2; dx <= 2 && !nearEdge; ++dx) {
          // An edge is a change of more than 30, summed over the three channels, within the 5 x 5
          // pixels around the point. It is looked for in the upright picture alone.
          const Rgba a = fast.At(x + dx, y + dy), b = fast.At(x, y);
          nearEdge = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
      if (nearEdge) continue;
      ++compared;
      if (!Near(fast.At(x, y), general.At(x, y), 8)) ++differing;
    }
  }
  EXPECT_GT(compared, 5000);
  // Less than one in a hundred may differ by more than 8 in a channel, which leaves room for stray
  // rounding but not for a shifted or wrongly blended part.
  EXPECT_LT(differing, compared / 100) << differing << " of " << compared << " pixels differ";
}

// Frames are compared by their contents: the first draw renders and the two equal ones after it
// are skipped. A field left out of that comparison would keep a stale picture on the screen, so
// the table changes one thing at a time.
TEST_F(SdlRendererImageTest, AFrameLikeTheLastIsNotDrawnAgain) {
  DrawList list = List();
  list.commands.push_back(ImageAt({20, 20, 100, 100}, kRed));
  list.commands.push_back(TextAt({20, 200, 300, 60}, "Same"));
  renderer_->Draw(list);
  renderer_->Draw(list);
  renderer_->Draw(list);
  EXPECT_EQ(renderer_->FramesRendered(), 1);
  EXPECT_EQ(renderer_->FramesSkipped(), 2);
  struct Change {
    const char* what;
    void (*apply)(DrawList&);
  };
  // The changes add up in the same list, and each is compared with the frame before it, so one
  // differing field has to be enough. The entries run in order and rely on command 0 being the
  // image and command 1 the text.
  const Change changes[] = {
      {"colour", [](DrawList& l) { std::get<DrawImage>(l.commands[0]).color.g = 0.5f; }},
      {"corner", [](DrawList& l) { std::get<DrawImage>(l.commands[0]).corners[2].x += 1; }},
      {"fill", [](DrawList& l) { std::get<DrawImage>(l.commands[0]).fillAmount = 0.5f; }},
      {"text", [](DrawList& l) { std::get<DrawText>(l.commands[1]).runs[0].text = "Other"; }},
      {"run colour", [](DrawList& l) { std::get<DrawText>(l.commands[1]).runs[0].color.b = 0; }},
      {"clear colour", [](DrawList& l) { l.clearColor.r = 1; }},
      {"one more command",
       [](DrawList& l) {
         l.commands.push_back(ImageAt({0, 0, 5, 5}, kBlue));
       }},
  };
  // Raised by one for each change, so a change that renders twice fails just as one that is
  // skipped.
  int64_t rendered = renderer_->FramesRendered();
  for (const Change& c : changes) {
    c.apply(list);
    renderer_->Draw(list);
    EXPECT_EQ(renderer_->FramesRendered(), ++rendered) << c.what;
  }
  // The list is the same as before; only the call to `Invalidate` can make the next draw render.
  renderer_->Invalidate();
  renderer_->Draw(list);
  EXPECT_EQ(renderer_->FramesRendered(), ++rendered) << "a damaged target is drawn again";
  const Picture p = Shoot(list, "unchanged_frames");
  // The square has kept the first change, a green of 0.5 added to its red, and 0.5 * 255 is about
  // 128.
  EXPECT_TRUE(Near(p.At(70, 70), {255, 128, 0})) << "the screenshot holds the frame showing";
}

// What lies under an opaque image that covers the whole output is neither drawn nor loaded;
// anything that lets it show through (alpha, a transparent pixel, a clip, a smaller rect, a
// partial fill) draws it as before.
TEST_F(SdlRendererImageTest, WhatAnOpaqueFullScreenImageCoversIsNotDrawn) {
  WritePng(Resources() / "UI" / "wall.png", 90, 160, {20, 40, 200, 255});
  // Stretched over the output, its transparent frame of 10 pixels becomes 40 wide, so it lies over
  // the red square in the corner.
  WritePng(Resources() / "UI" / "window.png", 90, 160, {20, 40, 200, 255}, 10, {0, 0, 0, 0});
  const Rect all{0, 0, kWidth, kHeight};
  // The two flags are separate because of the partial fill: it covers the left nine tenths and so
  // hides the square, but the strip on the right is open, so what lies below must still be drawn.
  struct Case {
    const char* name;
    DrawImage cover;
    bool drawn;  // what lies under it is drawn
    bool shows;  // the red square in the lower left corner shows
  };
  DrawImage translucent = ImageAt(all, {1, 1, 1, 0.5f}, "UI/wall");
  DrawImage clipped = ImageAt(all, kWhite, "UI/wall");
  clipped.hasClip = true;
  // Clipped to the upper half, the cover is large enough but leaves the lower half open.
  clipped.clip = {0, kHeight / 2.f, kWidth, kHeight / 2.f};
  DrawImage filled = ImageAt(all, kWhite, "UI/wall");
  filled.filled = true;
  filled.fillMethod = FillMethod::Horizontal;
  filled.fillAmount = 0.9f;
  DrawImage clippedToAll = ImageAt(all, kWhite, "UI/wall");
  clippedToAll.hasClip = true;
  // A clip that reaches past the output on every side cuts nothing off, so having a clip is not by
  // itself a reason to draw what is below.
  clippedToAll.clip = {-10, -10, kWidth + 20.f, kHeight + 20.f};
  const Case cases[] = {
      {"opaque sprite", ImageAt(all, kWhite, "UI/wall"), false, false},
      {"opaque sprite past the edges", ImageAt({-20, -30, kWidth + 40.f, kHeight + 60.f}, kWhite, "UI/wall"), false,
       false},
      {"opaque sprite clipped to more than the output", clippedToAll, false, false},
      {"opaque fill", ImageAt(all, {20 / 255.f, 40 / 255.f, 200 / 255.f, 1}), false, false},
      {"translucent tint", translucent, true, true},
      {"sprite with transparent pixels", ImageAt(all, kWhite, "UI/window"), true, true},
      {"clipped to the top half", clipped, true, true},
      {"short of the bottom edge", ImageAt({0, 12, kWidth, kHeight - 12.f}, kWhite, "UI/wall"), true, true},
      {"partly filled", filled, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    DrawList list = List();
    // The square spans 2 to 10 on both axes, so the cover that starts 12 pixels above the bottom
    // edge leaves it in the open.
    list.commands.push_back(ImageAt({2, 2, 8, 8}, kRed));                // under every kind of edge
    // A missing sprite serves as a probe: its message appears when the renderer tries to load it.
    // The case's name makes the reference new each time, or the message from an earlier case would
    // hold back this one.
    const std::string missing = std::string("Missing/under ") + c.name;  // each is reported once
    list.commands.push_back(ImageAt({20, 20, 100, 100}, kWhite, missing));
    list.commands.push_back(c.cover);
    list.commands.push_back(ImageAt({200, 400, 50, 50}, kGreen));  // over it: always drawn
    const Picture p = Shoot(list, std::string("cover_") + c.name);
    EXPECT_EQ(log.Count(missing), c.drawn ? 1 : 0) << "a covered sprite is not even loaded";
    const Rgba corner = p.At(5, 5);
    // With the half transparent tint, red is 0.5 * 255 + 0.5 * 20, about 137; where the cover is
    // open it is the full 255. The cover's own red is only 20, so 100 separates the two.
    if (c.shows)
      EXPECT_GT(corner.r, 100) << "the red square shows through";
    else
      EXPECT_TRUE(Near(corner, {20, 40, 200}));
    EXPECT_TRUE(Near(p.At(220, 420), {0, 255, 0}));
  }
}

// Stills drawn on demand (one per screenshot) hold only what the last one used: sprites and
// baked copies of views that have gone are freed, and come back when drawn again.
TEST_F(SdlRendererImageTest, StillsDrawnOnDemandHoldOnlyWhatTheLastOneUsed) {
  WritePng(Resources() / "UI" / "a.png", 40, 30, {255, 0, 0, 255});
  WritePng(Resources() / "UI" / "b.png", 20, 20, {0, 255, 0, 255});
  SdlRendererOptions options{SdlRendererOptions::Mode::Offscreen, {kWidth, kHeight}};
  options.drawOnDemand = true;
  // A renderer of its own, because the mode is chosen at creation and the fixture's renderer does
  // not ask for it.
  auto still = SdlRenderer::Create(options);
  ASSERT_NE(still, nullptr);
  const fs::path shot = ShotDir() / "on_demand.png";
  DrawList both = List();
  both.commands.push_back(ImageAt({10, 10, 80, 60}, kWhite, "UI/a"));
  both.commands.push_back(ImageAt({200, 10, 40, 40}, kWhite, "UI/b"));
  DrawList onlyB = List();
  onlyB.commands.push_back(ImageAt({200, 10, 40, 40}, kWhite, "UI/b"));

  // The counts are read only after the screenshot is saved, since in this mode that is what needs
  // the frame. Both sprites are drawn at twice their size, so each has a scaled copy besides its
  // own pixels, which gives two and two.
  still->Draw(both);
  ASSERT_TRUE(still->SaveScreenshot(shot.string()));
  EXPECT_EQ(still->CachedSpriteCount(), 2u);
  EXPECT_EQ(still->BakedCopyCount(), 2u);
  still->Draw(onlyB);
  ASSERT_TRUE(still->SaveScreenshot(shot.string()));
  // The sprite still in use stays, and so does its copy; only what the last still did not need has
  // gone.
  EXPECT_EQ(still->CachedSpriteCount(), 1u);
  EXPECT_EQ(still->BakedCopyCount(), 1u);
  // Layout may ask for the size of a sprite that is not on screen, so the size outlives the
  // pixels. The count checked after it shows that the answer did not bring them back.
  EXPECT_EQ(still->SpriteSize("UI/a"), (Vec2{40, 30})) << "a freed sprite keeps its size";
  EXPECT_EQ(still->CachedSpriteCount(), 1u) << "without being loaded again";
  // Freeing must not mark a sprite as missing: it is loaded and scaled again as on its first use.
  still->Draw(both);
  ASSERT_TRUE(still->SaveScreenshot(shot.string()));
  Picture p;
  ASSERT_TRUE(p.Load(shot.string()));
  EXPECT_TRUE(Near(p.At(50, 40), {255, 0, 0})) << "drawn again after it was freed";
  EXPECT_TRUE(Near(p.At(220, 30), {0, 255, 0}));
}

// A sprite drawn at its own size, untinted, shows its pixels where they are: the opaque
// inside as it is, the translucent frame blended over what lies under it, nothing outside
// its clip.
TEST_F(SdlRendererImageTest, ASpriteAtItsOwnSizeShowsItsPixels) {
  WritePng(Resources() / "UI" / "porthole.png", 40, 40, {250, 250, 60, 255}, 6, {0, 0, 255, 100});
  // A red background, so that blending with the blue frame and anything drawn past the edges both
  // show.
  DrawList list = List({1, 0, 0, 1});
  list.commands.push_back(ImageAt({100, 100, 40, 40}, kWhite, "UI/porthole"));
  DrawImage clipped = ImageAt({200, 100, 40, 40}, kWhite, "UI/porthole");
  clipped.hasClip = true;
  // Scene y runs up, so y 100 to 120 is the lower half; (220, 110) shows the sprite and (220, 130)
  // the background.
  clipped.clip = {200, 100, 40, 20};  // the lower half
  list.commands.push_back(clipped);
  const Picture p = Shoot(list, "own_size");
  EXPECT_TRUE(Near(p.At(120, 120), {250, 250, 60}));
  // Alpha 100 of 255 leaves 255 - 100 = 155 of the red and adds 100 of blue. The point is 2 pixels
  // in, within the frame's 6; copied without blending, it would show no red at all.
  EXPECT_TRUE(Near(p.At(102, 120), {155, 0, 100})) << "the frame: blue at 100 over red";
  EXPECT_TRUE(Near(p.At(98, 120), {255, 0, 0})) << "nothing past the edge";
  EXPECT_TRUE(Near(p.At(220, 110), {250, 250, 60}));
  EXPECT_TRUE(Near(p.At(220, 130), {255, 0, 0})) << "cut off by its clip";
  EXPECT_TRUE(Near(p.At(120, 142), {255, 0, 0}));
}
