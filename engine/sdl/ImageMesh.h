// The triangles that draw one DrawImage: plain quads, nine-slice grids and filled images
// (horizontal, vertical, radial 90/180/360). Pure geometry with no SDL, so the SDL renderer
// and the tests share it. Positions stay in scene space; texture coordinates run from the
// image's top-left (0, 0) to its bottom-right (1, 1).
//
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 and
// Radial180 0 bottom, 1 right, 2 top, 3 left (the edge the fill pivots on for 180, the
// direction it starts from for 360); Radial90 0 bottom-left, 1 top-left, 2 top-right,
// 3 bottom-right (the corner it pivots on).
#pragma once

#include "engine/render/DrawList.h"

#include <vector>

namespace engine {

struct MeshVertex {
  Vec2 position;  // scene space
  Vec2 uv;        // texture space, y down
};

struct ImageMesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;  // triangles, three per entry group
  bool Empty() const { return indices.empty(); }
};

// The point at (u, v) of a quad (u right, v up, both 0..1) given its corners in DrawImage
// order: lower-left, upper-left, upper-right, lower-right.
Vec2 QuadPoint(const Vec2 corners[4], Vec2 uv);

// The part of the unit square (x right, y up) that a fill of `amount` covers, as a polygon
// that is star-shaped from its first point (so a triangle fan from it covers it exactly).
// Empty when nothing is filled.
std::vector<Vec2> FillRegion(FillMethod method, int origin, float amount, bool clockwise);

// The nine-slice borders of an image in scene units (left, bottom, right, top): one scene
// unit per sprite pixel, shrunk together when the image is smaller than its two borders.
// False when the image is not sliced (or has no border to keep).
bool SlicedBorders(const DrawImage& image, Vec2 spritePixels, float out[4]);

// The mesh for an image whose sprite is spritePixels in size (used by nine-slice borders;
// any size for solid colour). Borders are in sprite pixels, drawn one scene pixel each and
// shrunk together when the image is smaller than its two borders.
ImageMesh BuildImageMesh(const DrawImage& image, Vec2 spritePixels);

}  // namespace engine
