// The UI tree of one frame: every visible graphic under a canvas, placed in scene space, in
// draw order (canvas layers by sorting layer, sort order, then hierarchy; graphics within a
// layer in hierarchy order). The render system draws it; the input dispatcher hit-tests it
// from the top down. Collecting it also lays root canvases over the screen (CanvasScaler).
#pragma once

#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

class Canvas;
class Renderer;
class Scene;

struct UiElement {
  Graphic* graphic = nullptr;
  GraphicPlacement placement;
  bool visible = true;      // false for a mask that hides its own graphic
  bool raycastable = true;  // raycaster on, groups block raycasts, graphic is a raycast target
};

struct UiLayer {
  Canvas* canvas = nullptr;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int discovery = 0;  // hierarchy order of the canvas
  std::vector<UiElement> elements;
};

class UiTree {
 public:
  // Rebuilds the tree from the scene (renderer: for sprite sizes; may be null).
  void Collect(Scene& scene, Renderer* renderer = nullptr);
  // Layers in draw order (bottom first).
  const std::vector<UiLayer*>& Layers() const { return ordered_; }
  // The top-most raycastable graphic under a scene-space point, or nullptr.
  const UiElement* Raycast(Vec2 point) const;
  // Every raycastable graphic under the point, top-most first.
  std::vector<const UiElement*> RaycastAll(Vec2 point) const;
  int ElementCount() const;

  // Lays out root canvases only (sizes and scales from their scalers), so that positions
  // read from scene objects are current before the frame's first collection.
  static void LayoutRootCanvases(Scene& scene);
  // Lays the root canvases out exactly as Collect does (a disabled canvas hides what it holds,
  // canvases below it included), without collecting anything: for frames that draw nothing.
  static void LayoutShownRootCanvases(Scene& scene);

 private:
  struct Context;
  void Walk(SceneObject* object, const Context& parent);

  std::vector<UiLayer> layers_;
  std::vector<UiLayer*> ordered_;
  Vec2 screen_;
  Renderer* renderer_ = nullptr;
};

// Whether a scene-space point lies on an element (inside its rect and its clip).
bool ElementContains(const UiElement& e, Vec2 point);

}  // namespace engine
