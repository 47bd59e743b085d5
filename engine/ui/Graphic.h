// Graphic: the base of everything the UI draws (Image, Label). It carries a colour with
// alpha, whether it can be hit by the pointer, and a tint that selectables (Button, Toggle)
// set for their transitions. Colour tweens and fades go through GetColor/SetColor.
// Depends on the UI tree (engine/ui/UiTree.h), which places it and asks it to draw.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer;

// Where the UI tree placed a graphic this frame, and what it inherits from above.
struct GraphicPlacement {
  Rect rect;             // the object's rect in its own space
  Affine2D world;        // object space to scene space
  Vec2 corners[4];       // the rect's corners in scene space (lower-left first, clockwise)
  bool hasClip = false;  // clipped by a mask above
  Rect clip;
  float alpha = 1;               // product of the canvas groups above
  Renderer* renderer = nullptr;  // for sprite sizes; may be null
};

class Graphic : public Component {
 public:
  // ---- colour -----------------------------------------------------------------------------
  Color color = Color::White();
  // Read and write the colour (tweens fade and colour graphics through these).
  virtual Color GetColor() const { return color; }
  virtual void SetColor(Color c) { color = c; }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // The colour a selectable's transition multiplies in (white when none).
  Color tint = Color::White();
  // The colour it draws with: colour times tint, alpha times the canvas groups' alpha.
  Color DrawColor(float groupAlpha) const;

  // ---- input ------------------------------------------------------------------------------
  bool raycastTarget = true;

  // ---- drawing ----------------------------------------------------------------------------
  // Appends this graphic's draw commands for its placement.
  virtual void Populate(const GraphicPlacement& placement, DrawList& out) = 0;

  void ReadProperties(PropertyReader& props) override;

 protected:
  // Fills the outline fields from an enabled Outline on the same object.
  void ApplyOutline(float& width, Color& outlineColor, float groupAlpha) const;
  static void CopyCorners(const GraphicPlacement& p, Vec2 out[4]);
};

}  // namespace engine
