// Quad, nine-slice and fill geometry for images.
#include "engine/sdl/ImageMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Treats tiny direction parts as zero. The cosine of 90 degrees comes out near 6e-17, and from a
// pivot at x = 1 it would otherwise end the ray at length 0.
constexpr double kEps = 1e-6;

void AddQuad(ImageMesh& mesh, const Vec2 corners[4], Vec2 posMin, Vec2 posMax, Vec2 uvMin, Vec2 uvMax) {
  // Cells without area are dropped, so a nine-slice with no left border simply lacks its left
  // column.
  if (posMax.x - posMin.x <= 0 || posMax.y - posMin.y <= 0) return;
  const int base = static_cast<int>(mesh.vertices.size());
  // Lower-left, upper-left, upper-right, lower-right; texture v runs downwards.
  mesh.vertices.push_back({QuadPoint(corners, {posMin.x, posMin.y}), {uvMin.x, 1 - uvMin.y}});
  mesh.vertices.push_back({QuadPoint(corners, {posMin.x, posMax.y}), {uvMin.x, 1 - uvMax.y}});
  mesh.vertices.push_back({QuadPoint(corners, {posMax.x, posMax.y}), {uvMax.x, 1 - uvMax.y}});
  mesh.vertices.push_back({QuadPoint(corners, {posMax.x, posMin.y}), {uvMax.x, 1 - uvMin.y}});
  // Two triangles share the diagonal from lower-left to upper-right; for a second quad, base 4
  // gives 4 5 6 and 4 6 7.
  for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(base + i);
}

// Where a ray from c (inside or on the unit square) leaves the square.
Vec2 RayToSquareEdge(double cx, double cy, double angle) {
  const double dx = std::cos(angle), dy = std::sin(angle);
  // The ray ends at the nearest side it heads for. From (0, 0) at 45 degrees both sides give t =
  // 1.414, which lands on (1, 1).
  double t = 1e9;
  if (dx > kEps) t = std::min(t, (1 - cx) / dx);
  if (dx < -kEps) t = std::min(t, -cx / dx);
  if (dy > kEps) t = std::min(t, (1 - cy) / dy);
  if (dy < -kEps) t = std::min(t, -cy / dy);
  return {static_cast<float>(std::clamp(cx + dx * t, 0.0, 1.0)), static_cast<float>(std::clamp(cy + dy * t, 0.0, 1.0))};
}

double Degrees(double d) { return d * kPi / 180.0; }

}  // namespace

Vec2 QuadPoint(const Vec2 corners[4], Vec2 uv) {
  const float u = uv.x, v = uv.y;
  const Vec2 bottom = Vec2::Lerp(corners[0], corners[3], u);
  const Vec2 top = Vec2::Lerp(corners[1], corners[2], u);
  return Vec2::Lerp(bottom, top, v);
}

// ---------------------------------------------------------------------------------------------
// Fill regions
// ---------------------------------------------------------------------------------------------
std::vector<Vec2> FillRegion(FillMethod method, int origin, float amount, bool clockwise) {
  if (!(amount > 0)) return {};  // also refuses NaN
  const float a = std::min(amount, 1.f);
  // The remainder keeps its sign in C++, so the second step brings -1 to 3; 6 becomes 2.
  origin = ((origin % 4) + 4) % 4;

  if (method == FillMethod::Horizontal) {
    // With amount 0.25, origin 1 covers x from 0.75 to 1, and other origins cover 0 to 0.25.
    const float x0 = origin == 1 ? 1 - a : 0, x1 = origin == 1 ? 1 : a;
    return {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
  }
  if (method == FillMethod::Vertical) {
    const float y0 = origin == 1 ? 1 - a : 0, y1 = origin == 1 ? 1 : a;
    return {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
  }

  // Radial fills: a pivot, the angle the sweep starts at and the full sweep.
  double cx = 0.5, cy = 0.5, start = 0, range = 2 * kPi;
  // Angles grow counter-clockwise because y runs up here.
  const double sign = clockwise ? -1 : 1;
  if (method == FillMethod::Radial360) {
    static constexpr double kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    start = Degrees(kStart[origin]);
  } else if (method == FillMethod::Radial180) {
    static constexpr double kPivot[4][2] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
    static constexpr double kInward[4] = {90, 180, 270, 0};
    cx = kPivot[origin][0];
    cy = kPivot[origin][1];
    // Starts along the pivot's edge, so that half a turn crosses the inside. Origin 0 clockwise
    // starts at 180 degrees, pointing left, and ends at 0, pointing right.
    start = Degrees(kInward[origin] + (clockwise ? 90 : -90));
    range = kPi;
  } else {  // Radial90
    static constexpr double kPivot[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr double kDiagonal[4] = {45, -45, -135, 135};
    cx = kPivot[origin][0];
    cy = kPivot[origin][1];
    // Half of the right angle away from the diagonal lies one side of the corner: origin 0
    // clockwise starts at 90 degrees, up the left side, and ends at 0.
    start = Degrees(kDiagonal[origin] + (clockwise ? 45 : -45));
    range = kPi / 2;
  }
  const double sweep = range * a;

  std::vector<Vec2> poly;
  poly.emplace_back(static_cast<float>(cx), static_cast<float>(cy));
  poly.push_back(RayToSquareEdge(cx, cy, start));
  // The square's corners that the sweep passes, in sweep order.
  std::vector<std::pair<double, Vec2>> passed;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
    const double dx = corner.x - cx, dy = corner.y - cy;
    if (std::fabs(dx) < kEps && std::fabs(dy) < kEps) continue;  // the pivot itself
    // How far into the sweep the corner lies, brought into 0 to one full turn below. Radial360
    // from the top, clockwise, amount 0.25: corner (1, 1) lies 45 degrees in and is passed, (1, 0)
    // lies at 135 and is not.
    double rel = sign * (std::atan2(dy, dx) - start);
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    // Corners right at either end are left out, since the two edge rays add those points
    // themselves.
    if (rel > kEps && rel < sweep - kEps) passed.emplace_back(rel, corner);
  }
  // The corners were visited in a fixed order; unsorted, the triangle fan would fold over itself.
  std::sort(passed.begin(), passed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  for (auto& p : passed) poly.push_back(p.second);
  poly.push_back(RayToSquareEdge(cx, cy, start + sign * sweep));
  return poly;
}

// ---------------------------------------------------------------------------------------------
// Meshes
// ---------------------------------------------------------------------------------------------
bool SlicedBorders(const DrawImage& image, Vec2 spritePixels, float out[4]) {
  const Vec2* c = image.corners;
  const float width = (c[3] - c[0]).Length(), height = (c[1] - c[0]).Length();
  const float* b = image.border;
  // Positive sizes are also what lets BuildImageMesh divide by them after a true result.
  if (!image.sliced || spritePixels.x <= 0 || spritePixels.y <= 0 || width <= 0 || height <= 0 ||
      !(b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0))
    return false;
  const float k = image.borderScale > 0 ? image.borderScale : 1.f;
  const float left = std::max(0.f, b[0]) * k, right = std::max(0.f, b[2]) * k;
  const float bottom = std::max(0.f, b[1]) * k, top = std::max(0.f, b[3]) * k;
  // A width of 30 with borders 20 and 40 gives 0.5, so they become 10 and 20 and just meet.
  const float shrinkX = left + right > width ? width / (left + right) : 1.f;
  const float shrinkY = bottom + top > height ? height / (bottom + top) : 1.f;
  out[0] = left * shrinkX;
  out[1] = bottom * shrinkY;
  out[2] = right * shrinkX;
  out[3] = top * shrinkY;
  return true;
}

ImageMesh BuildImageMesh(const DrawImage& image, Vec2 spritePixels) {
  ImageMesh mesh;
  const Vec2* c = image.corners;

  // Tested before slicing, so a filled image ignores its borders.
  if (image.filled) {
    const std::vector<Vec2> poly =
        FillRegion(image.fillMethod, image.fillOrigin, image.fillAmount, image.fillClockwise);
    if (poly.size() < 3) return mesh;
    // Position and texture come from the same point, so a partial fill uncovers the image instead
    // of squeezing it.
    for (Vec2 p : poly) mesh.vertices.push_back({QuadPoint(c, p), {p.x, 1 - p.y}});
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
      mesh.indices.push_back(0);
      mesh.indices.push_back(i);
      mesh.indices.push_back(i + 1);
    }
    return mesh;
  }

  float b[4];
  if (!SlicedBorders(image, spritePixels, b)) {
    AddQuad(mesh, c, {0, 0}, {1, 1}, {0, 0}, {1, 1});
    return mesh;
  }
  // Grid lines across (x) and up (y), in quad fractions and in sprite fractions.
  const float width = (c[3] - c[0]).Length(), height = (c[1] - c[0]).Length();
  const float* sb = image.border;
  // Positions use the scaled and shrunk borders, texture coordinates the sprite's own. A border of
  // 20 on a width of 200 and a 100 pixel sprite sits at 0.1 of the quad but 0.2 of the texture.
  const float px[4] = {0, b[0] / width, 1 - b[2] / width, 1};
  const float py[4] = {0, b[1] / height, 1 - b[3] / height, 1};
  const float ux[4] = {0, std::min(1.f, std::max(0.f, sb[0]) / spritePixels.x),
                       std::max(0.f, 1 - std::max(0.f, sb[2]) / spritePixels.x), 1};
  const float uy[4] = {0, std::min(1.f, std::max(0.f, sb[1]) / spritePixels.y),
                       std::max(0.f, 1 - std::max(0.f, sb[3]) / spritePixels.y), 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      AddQuad(mesh, c, {px[i], py[j]}, {px[i + 1], py[j + 1]}, {ux[i], uy[j]}, {ux[i + 1], uy[j + 1]});
  return mesh;
}

}  // namespace engine
