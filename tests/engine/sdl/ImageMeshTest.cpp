// Fill regions and nine-slice grids, checked as geometry (no drawing).
#include "engine/sdl/ImageMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace engine;

namespace {

// Checks fill shapes and image meshes by measuring their points. FillRegion gives a polygon in the
// unit square with y pointing up, which Covers probes with single points and Area measures; both
// split it into triangles from its first point and rest on this cross product, which is twice the
// signed area of a triangle. BuildImageMesh then places such a shape, or a nine-slice grid, on
// four corners given in the order lower-left, upper-left, upper-right, lower-right, with texture v
// growing downwards.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Whether p lies in the triangle fan of a star-shaped polygon (from its first point).
bool Covers(const std::vector<Vec2>& poly, Vec2 p) {
  // Writing i + 1 < size, not i < size - 1, matters for an empty polygon: the unsigned subtraction
  // would wrap round. Fewer than three points give no triangle and so cover nothing.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    const float d1 = Cross(poly[0], poly[i], p), d2 = Cross(poly[i], poly[i + 1], p), d3 = Cross(poly[i + 1], poly[0], p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // Mixed signs mean p is outside. Either winding is accepted, since clockwise and
    // counter-clockwise fills may list their points in opposite orders, and a point on an edge,
    // where a product is zero, counts as covered.
    if (!(neg && pos)) return true;
  }
  return false;
}

// Sums absolute triangle areas, so winding does not matter, but triangles that overlapped would be
// counted twice. The whole unit square is two triangles of 0.5 and gives 1.
float Area(const std::vector<Vec2>& poly) {
  float a = 0;
  for (size_t i = 1; i + 1 < poly.size(); ++i) a += std::fabs(Cross(poly[0], poly[i], poly[i + 1])) * 0.5f;
  return a;
}

struct FillCase {
  const char* what;
  FillMethod method;
  // Its meaning depends on the method: for the straight fills 0 is left or bottom and 1 is right
  // or top; for Radial360 0 to 3 are bottom, right, top and left; for Radial90 0 is the
  // bottom-left corner and 2 the top-right.
  int origin;
  bool clockwise;
  float amount;
  // Both probe points should stay clear of the fill's edge, because Covers counts the edge as
  // inside. A vertical fill of 0.3 from the bottom ends at y = 0.3, so 0.2 is inside and 0.4
  // outside.
  Vec2 inside;
  Vec2 outside;
};

}  // namespace

TEST(FillRegion, CoversTheSideTheFillStartsFrom) {
  const FillCase cases[] = {
      {"horizontal from left", FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {"horizontal from right", FillMethod::Horizontal, 1, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {"vertical from bottom", FillMethod::Vertical, 0, true, 0.3f, {0.5f, 0.2f}, {0.5f, 0.4f}},
      {"vertical from top", FillMethod::Vertical, 1, true, 0.3f, {0.5f, 0.8f}, {0.5f, 0.6f}},
      {"360 bottom clockwise half: left half", FillMethod::Radial360, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {"360 bottom counter-clockwise half: right half", FillMethod::Radial360, 0, false, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {"360 top clockwise quarter: upper right", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
      {"360 top clockwise quarter leaves lower right", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.75f, 0.25f}},
      {"360 right clockwise three quarters skips upper right", FillMethod::Radial360, 1, true, 0.75f, {0.25f, 0.75f}, {0.75f, 0.75f}},
      {"360 left counter-clockwise quarter: lower left", FillMethod::Radial360, 3, false, 0.25f, {0.25f, 0.25f}, {0.25f, 0.75f}},
      {"180 bottom clockwise half: left", FillMethod::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
      {"180 bottom counter-clockwise half: right", FillMethod::Radial180, 0, false, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {"180 top clockwise half: right", FillMethod::Radial180, 2, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {"180 left clockwise half: top", FillMethod::Radial180, 3, true, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
      {"90 bottom-left clockwise half: upper-left triangle", FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
      {"90 bottom-left counter-clockwise half: lower-right", FillMethod::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
      {"90 top-right clockwise half: lower-right triangle", FillMethod::Radial90, 2, true, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
  };
  for (const FillCase& c : cases) {
    const auto poly = FillRegion(c.method, c.origin, c.amount, c.clockwise);
    EXPECT_TRUE(Covers(poly, c.inside)) << c.what;
    EXPECT_FALSE(Covers(poly, c.outside)) << c.what;
  }
}

TEST(FillRegion, EmptyAtZeroWholeAtOneClampedBeyond) {
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                       FillMethod::Radial360}) {
    // All four origins are tried for the straight fills too, so an origin beyond their two sides
    // must still give an empty or a whole region.
    for (int origin = 0; origin < 4; ++origin) {
      for (bool cw : {true, false}) {
        EXPECT_TRUE(FillRegion(m, origin, 0, cw).empty());
        EXPECT_TRUE(FillRegion(m, origin, -0.5f, cw).empty());
        // NaN compares false with everything, so a plain "amount <= 0" test would let it through;
        // it has to count as empty.
        EXPECT_TRUE(FillRegion(m, origin, std::nanf(""), cw).empty());
        EXPECT_NEAR(Area(FillRegion(m, origin, 1, cw)), 1.f, 1e-4f) << static_cast<int>(m) << " origin " << origin;
        EXPECT_NEAR(Area(FillRegion(m, origin, 7, cw)), 1.f, 1e-4f);
      }
    }
  }
}

TEST(FillRegion, RadialAreaGrowsWithAmountAndMatchesEighths) {
  // From the centre of a square, each eighth of a turn that starts at an edge's midpoint
  // sweeps one eighth of the area.
  for (int k = 1; k <= 8; ++k)
    EXPECT_NEAR(Area(FillRegion(FillMethod::Radial360, 2, k / 8.f, true)), k / 8.f, 1e-4f) << k;
  // Starting from zero makes the first step also prove that a fill of 1/20 has some area.
  float last = 0;
  for (int i = 1; i <= 20; ++i) {
    const float a = Area(FillRegion(FillMethod::Radial180, 0, i / 20.f, true));
    EXPECT_GT(a, last);
    last = a;
  }
  // Half of a quarter turn about a corner ends on the square's diagonal, which cuts it into two
  // equal triangles.
  EXPECT_NEAR(Area(FillRegion(FillMethod::Radial90, 1, 0.5f, false)), 0.5f, 1e-4f);
}

TEST(ImageMesh, FilledMeshMapsOntoTheImageCorners) {
  DrawImage image;
  image.corners[0] = {100, 200};
  image.corners[1] = {100, 300};
  image.corners[2] = {300, 300};
  image.corners[3] = {300, 200};
  image.filled = true;
  image.fillMethod = FillMethod::Horizontal;
  image.fillAmount = 0.25f;
  const ImageMesh mesh = BuildImageMesh(image, {10, 10});
  ASSERT_EQ(mesh.indices.size(), 6u);
  float maxX = 0, maxU = 0;
  for (const MeshVertex& v : mesh.vertices) {
    maxX = std::max(maxX, v.position.x);
    maxU = std::max(maxU, v.uv.x);
  }
  // The quad runs from x = 100 to 300, so a quarter fill ends at 100 + 0.25 * 200 = 150.
  EXPECT_FLOAT_EQ(maxX, 150);
  EXPECT_FLOAT_EQ(maxU, 0.25f) << "the texture is cut, not squeezed";
}

TEST(ImageMesh, NineSliceKeepsBordersAtSpritePixels) {
  DrawImage image;
  image.corners[0] = {0, 0};
  image.corners[1] = {0, 60};
  image.corners[2] = {200, 60};
  image.corners[3] = {200, 0};
  image.sliced = true;
  image.border[0] = 10;  // left
  image.border[1] = 5;   // bottom
  image.border[2] = 20;  // right
  image.border[3] = 8;   // top
  const ImageMesh mesh = BuildImageMesh(image, {40, 40});
  // Nine cells of two triangles each, with three indices per triangle.
  EXPECT_EQ(mesh.indices.size(), 9u * 6u);
  std::set<float> xs, ys, us;
  for (const MeshVertex& v : mesh.vertices) {
    xs.insert(v.position.x);
    ys.insert(v.position.y);
    us.insert(v.uv.x);
  }
  // The inner lines lie at 0 + 10 and 200 - 20, and vertically at 0 + 5 and 60 - 8. In the 40
  // pixel texture the same borders give u = 10 / 40 = 0.25 and 1 - 20 / 40 = 0.5. The sets hold
  // exact floats, so cells that met at slightly different positions would show up as extra
  // entries.
  EXPECT_EQ(xs, (std::set<float>{0, 10, 180, 200}));
  EXPECT_EQ(ys, (std::set<float>{0, 5, 52, 60}));
  EXPECT_EQ(us, (std::set<float>{0, 0.25f, 0.5f, 1}));
}

TEST(ImageMesh, NineSliceShrinksBordersThatDoNotFit) {
  DrawImage image;
  image.corners[0] = {0, 0};
  image.corners[1] = {0, 100};
  image.corners[2] = {20, 100};
  image.corners[3] = {20, 0};
  image.sliced = true;
  image.border[0] = 30;
  image.border[2] = 10;
  const ImageMesh mesh = BuildImageMesh(image, {64, 64});
  std::set<float> xs;
  for (const MeshVertex& v : mesh.vertices) xs.insert(v.position.x);
  // The borders need 30 + 10 = 40 but only 20 is there, so both are halved to 15 and 5. The left
  // one ends at 15 and the right one starts at 20 - 5 = 15, which leaves three distinct values
  // instead of four.
  EXPECT_EQ(xs, (std::set<float>{0, 15, 20})) << "30:10 shrunk to fit 20, the middle column vanishes";
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, 0);
    EXPECT_LE(v.position.x, 20);
  }
}

TEST(ImageMesh, RotatedQuadFollowsItsCorners) {
  DrawImage image;
  // A square turned 90 degrees: its "lower-left" corner is at the lower right.
  image.corners[0] = {10, 0};
  image.corners[1] = {0, 0};
  image.corners[2] = {0, 10};
  image.corners[3] = {10, 10};
  const ImageMesh mesh = BuildImageMesh(image, {4, 4});
  // Must stop the test on failure, since the checks below index the vertices directly. They also
  // rely on vertex i belonging to corner i.
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].position, (Vec2{10, 0}));
  EXPECT_EQ(mesh.vertices[0].uv, (Vec2{0, 1})) << "lower-left takes the texture's bottom-left";
  EXPECT_EQ(mesh.vertices[2].position, (Vec2{0, 10}));
  EXPECT_EQ(mesh.vertices[2].uv, (Vec2{1, 0}));
}
