// What the UI hands to a renderer each frame: images and texts in draw order, in scene
// space (pixels, origin lower-left, y up). Renderers flip to their own space.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/AlphaMask.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct DrawImage {
  bool operator==(const DrawImage&) const = default;  // every field, in order
  Vec2 corners[4];                                    // lower-left, upper-left, upper-right, lower-right
  std::string sprite;   // sprite reference (asset path, or "Atlas/Name#sprite"); empty: solid colour
  Color color;          // tint and alpha
  bool filled = false;  // draw only fillAmount of the image
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin =
      0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
  float fillAmount = 1;
  bool fillClockwise = true;
  bool sliced = false;  // nine-slice with the border below (sprite pixels: left, bottom, right, top)
  float border[4] = {0, 0, 0, 0};
  float borderScale = 1;  // scene units per sprite pixel for the drawn border (the image's world scale)
  bool hasClip = false;   // clip to this scene-space rect (masks)
  Rect clip;
  float outlineWidth = 0;  // outline effect (0: none)
  Color outlineColor = Color::Black();
  // Drawn through this mask (see AlphaMask), stretched over the quad; `maskVersion` is the
  // mask's version when the command was made.
  std::shared_ptr<const AlphaMask> mask;
  uint64_t maskVersion = 0;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// A run of text in one colour; a label with colour tags becomes several runs.
struct TextRun {
  bool operator==(const TextRun&) const = default;  // every field, in order
  std::string text;                                 // UTF-8
  Color color;
};

struct DrawText {
  bool operator==(const DrawText&) const = default;  // every field, in order
  Vec2 corners[4];
  std::vector<TextRun> runs;
  std::string font;  // font asset path; empty: the default font with fallbacks
  float size = 32;   // pixels
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = false;
  // Shrink to fit: the largest size from `size` down to `minSize` at which the text fits the
  // rect (no line wider, more than one line only within its height, no word broken).
  bool fit = false;
  float minSize = 0;  // pixels
  bool hasClip = false;
  Rect clip;
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
};

using DrawCommand = std::variant<DrawImage, DrawText>;

struct DrawList {
  bool operator==(const DrawList&) const = default;  // every field, in order
  Vec2 screenSize{720, 1280};
  Color clearColor{0.1f, 0.1f, 0.15f, 1};
  std::vector<DrawCommand> commands;
  void Clear() { commands.clear(); }
};

}  // namespace engine
