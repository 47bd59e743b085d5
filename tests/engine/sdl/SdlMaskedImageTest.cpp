// Images drawn through an alpha mask: white mask parts hide the image, black ones show it, grey
// ones blend; a changed mask (a new version) is drawn anew although the list is the same;
// turned quads and solid colours are masked too.
#include "engine/render/AlphaMask.h"

#include "SdlTestSupport.h"

#include <memory>

using namespace engine;
using namespace sdltest;

namespace {

class SdlMaskedImageTest : public RendererFixture {
 protected:
  // A 4 x 2 mask: the left column white, the next grey, the right half black (bottom row first).
  static std::shared_ptr<AlphaMask> ColumnsMask() {
    auto m = std::make_shared<AlphaMask>(4, 2);
    for (int y = 0; y < 2; ++y) {
      m->values[static_cast<size_t>(y) * 4 + 0] = 255;
      m->values[static_cast<size_t>(y) * 4 + 1] = 128;
    }
    return m;
  }
  static DrawImage Masked(Rect r, Color color, std::string sprite, const std::shared_ptr<AlphaMask>& mask) {
    DrawImage d = ImageAt(r, color, std::move(sprite));
    d.mask = mask;
    d.maskVersion = mask->version;
    return d;
  }
};

}  // namespace

TEST_F(SdlMaskedImageTest, TheMaskHidesBlendsAndShowsTheSprite) {
  WritePng(Resources() / "Sprites" / "green.png", 16, 16, {0, 255, 0, 255});
  auto mask = ColumnsMask();
  DrawList list = List();
  list.commands.push_back(ImageAt({0, 0, 360, 640}, {0, 0, 1, 1}));  // blue behind
  list.commands.push_back(Masked({40, 100, 200, 100}, {1, 1, 1, 1}, "Sprites/green", mask));
  list.commands.push_back(Masked({40, 300, 200, 100}, {1, 0, 0, 1}, "", mask));  // a solid colour
  const Picture p = Shoot(list, "masked_columns");
  EXPECT_TRUE(Near(p.At(60, 150), {0, 0, 255})) << "white mask: the image is gone";
  EXPECT_TRUE(Near(p.At(110, 150), {0, 127, 128}, 8)) << "grey mask: half";
  EXPECT_TRUE(Near(p.At(200, 150), {0, 255, 0})) << "black mask: the image in full";
  EXPECT_TRUE(Near(p.At(60, 350), {0, 0, 255}));
  EXPECT_TRUE(Near(p.At(200, 350), {255, 0, 0}));
  EXPECT_TRUE(Near(p.At(300, 150), {0, 0, 255})) << "outside the quad";

  // Scratching more of the mask shows on the next frame of the same list.
  for (int y = 0; y < 2; ++y) mask->values[static_cast<size_t>(y) * 4 + 3] = 255;
  ++mask->version;
  DrawList again = List();
  again.commands.push_back(ImageAt({0, 0, 360, 640}, {0, 0, 1, 1}));
  again.commands.push_back(Masked({40, 100, 200, 100}, {1, 1, 1, 1}, "Sprites/green", mask));
  const Picture q = Shoot(again, "masked_columns_scratched");
  EXPECT_TRUE(Near(q.At(220, 150), {0, 0, 255})) << "the newly white column hides its part";
  EXPECT_TRUE(Near(q.At(170, 150), {0, 255, 0}));
}

TEST_F(SdlMaskedImageTest, ATurnedQuadIsMaskedAlongItsOwnAxes) {
  auto mask = std::make_shared<AlphaMask>(2, 2);
  mask->values = {0, 0, 255, 255};  // the upper row (in the quad's own frame) white
  DrawList list = List();
  // A 100 x 100 quad turned a quarter: its own "up" points left on the screen.
  DrawImage d = Masked({0, 0, 1, 1}, {0, 1, 0, 1}, "", mask);
  d.corners[0] = {200, 300};  // lower-left in its own frame
  d.corners[1] = {100, 300};  // upper-left
  d.corners[2] = {100, 400};
  d.corners[3] = {200, 400};
  list.commands.push_back(d);
  const Picture p = Shoot(list, "masked_turned");
  EXPECT_TRUE(Near(p.At(175, 350), {0, 255, 0})) << "its lower half shows";
  EXPECT_TRUE(Near(p.At(125, 350), {0, 0, 0})) << "its upper half is masked";
}
