// Walking the scene for the UI: placement, canvas layers, masks, groups and hit-testing.
#include "engine/ui/UiTree.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns the scene's objects into sorted layers of placed graphics and answers which of them lie
// under a point. Collect walks down from the root's children, handing each object a Context with
// the rect, matrix, clip, alpha and raycast state gathered above it, and then orders the layers
// for drawing. The raycasts read that result backwards, topmost first, so they reflect the last
// Collect. The two layout entry points only fit root canvases to the screen and leave the layers
// alone.
void Mask::ReadProperties(PropertyReader& props) { props.Read("showMaskGraphic", showMaskGraphic); }

namespace {

template <class T>
T* EnabledComponent(const SceneObject* o) {
  return o->GetEnabledComponent<T>();
}

// Places a root canvas over the screen: centred on it, sized screen / scale, scaled by it.
void LayoutRootCanvas(SceneObject* o, const Rect& parentRect, const Affine2D& parentWorld, Vec2 screen) {
  float scale = 1;
  if (CanvasScaler* s = EnabledComponent<CanvasScaler>(o)) scale = s->ScaleFor(screen);
  // Written as a negation so that NaN also falls back to 1; the scale is a divisor below.
  if (!(scale > 0)) scale = 1;
  RectTransform& t = o->Transform();
  t.anchorMin = t.anchorMax = {0.5f, 0.5f};
  t.pivot = {0.5f, 0.5f};
  t.rotation = 0;
  t.scale = {scale, scale};
  // The size shrinks by what the scale enlarges: a 1600x1200 screen at scale 2 gives an 800x600
  // canvas that still covers the screen.
  t.sizeDelta = {screen.x / scale, screen.y / scale};
  // The anchors sit at the parent's centre, so the position is the screen's centre, taken into the
  // parent's space, minus that centre.
  const Vec2 centreHere = parentWorld.Inverse().Apply(screen * 0.5f);
  t.anchoredPosition = centreHere - parentRect.Center();
}

// The object's rect and world matrix from its parent's (as SceneObject::WorldMatrix).
void Place(const SceneObject* o, const Rect& parentRect, const Affine2D& parentWorld, Rect& rect, Affine2D& world) {
  const RectTransform& t = o->Transform();
  rect = t.LocalRect(parentRect);
  // Without rotation or scale the pivot translations cancel out. The object's offset is in its
  // rect, so the parent's matrix serves unchanged.
  if (t.rotation == 0 && t.scale == Vec2{1, 1}) {
    world = parentWorld;
    return;
  }
  const Vec2 pivot{rect.x + rect.width * t.pivot.x, rect.y + rect.height * t.pivot.y};
  // Moves the pivot to the origin, scales, rotates and moves it back, so the pivot itself stays
  // where it was.
  world = parentWorld * (Affine2D::Translate(pivot) * Affine2D::RotateDegrees(t.rotation) * Affine2D::Scale(t.scale) *
                         Affine2D::Translate(Vec2{0, 0} - pivot));
}

void LayoutWalk(SceneObject* o, const Rect& parentRect, const Affine2D& parentWorld, Vec2 screen) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  // A disabled canvas is treated here as a plain object, so root canvases below it are still laid
  // out, unlike in ShownLayoutWalk.
  if (Canvas* c = EnabledComponent<Canvas>(o)) {
    (void)c;
    LayoutRootCanvas(o, parentRect, parentWorld, screen);
    return;  // canvases below a root canvas are laid out by their parents
  }
  Rect rect;
  Affine2D world;
  Place(o, parentRect, parentWorld, rect, world);
  for (int i = 0; i < o->ChildCount(); ++i) LayoutWalk(o->Child(i), rect, world, screen);
}

// As Collect walks to the root canvases: below a disabled canvas nothing is laid out.
void ShownLayoutWalk(SceneObject* o, const Rect& parentRect, const Affine2D& parentWorld, Vec2 screen) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  if (EnabledComponent<Canvas>(o)) {
    LayoutRootCanvas(o, parentRect, parentWorld, screen);
    return;
  }
  if (o->GetComponent<Canvas>()) return;
  Rect rect;
  Affine2D world;
  Place(o, parentRect, parentWorld, rect, world);
  for (int i = 0; i < o->ChildCount(); ++i) ShownLayoutWalk(o->Child(i), rect, world, screen);
}

}  // namespace

struct UiTree::Context {
  Rect rect;               // parent's rect in its own space
  Affine2D world;          // parent's world matrix
  int layer = -1;          // index into layers_, -1: not under a canvas
  bool raycaster = false;  // the nearest canvas has an enabled raycaster
  bool blocks = true;      // canvas groups let raycasts through
  float alpha = 1;
  bool hasClip = false;
  Rect clip;
};

void UiTree::LayoutRootCanvases(Scene& scene) {
  const Vec2 screen = scene.ScreenSize();
  const Rect screenRect{0, 0, screen.x, screen.y};
  SceneObject* root = scene.Root();
  for (int i = 0; i < root->ChildCount(); ++i) LayoutWalk(root->Child(i), screenRect, Affine2D{}, screen);
}

void UiTree::LayoutShownRootCanvases(Scene& scene) {
  const Vec2 screen = scene.ScreenSize();
  const Rect screenRect{0, 0, screen.x, screen.y};
  SceneObject* root = scene.Root();
  for (int i = 0; i < root->ChildCount(); ++i) ShownLayoutWalk(root->Child(i), screenRect, Affine2D{}, screen);
}

void UiTree::Collect(Scene& scene, Renderer* renderer) {
  // ordered_ points into layers_, so both are emptied together, and pointers from earlier raycasts
  // end here.
  layers_.clear();
  ordered_.clear();
  screen_ = scene.ScreenSize();
  renderer_ = renderer;
  Context top;
  top.rect = {0, 0, screen_.x, screen_.y};
  SceneObject* root = scene.Root();
  // Layers are referred to by index while walking (the vector grows).
  for (int i = 0; i < root->ChildCount(); ++i) Walk(root->Child(i), top);
  // Pointers are taken only after the walk, because a growing vector moves its layers.
  ordered_.reserve(layers_.size());
  for (UiLayer& l : layers_) ordered_.push_back(&l);
  // Sorting layer comes first, then order, then discovery, so of two equal canvases the one met
  // later in the walk is drawn on top.
  std::stable_sort(ordered_.begin(), ordered_.end(), [](const UiLayer* a, const UiLayer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->discovery < b->discovery;
  });
}

void UiTree::Walk(SceneObject* o, const Context& parent) {
  if (!o->ActiveSelf() || o->IsDestroying()) return;
  // A copy for this object and its subtree, so nothing set here leaks to siblings.
  Context ctx = parent;
  Canvas* canvas = EnabledComponent<Canvas>(o);
  if (!canvas) {
    // A disabled canvas hides everything it holds.
    if (o->GetComponent<Canvas>()) return;
  } else {
    // Must run before Place below, which reads the transform written here.
    if (parent.layer < 0) LayoutRootCanvas(o, parent.rect, parent.world, screen_);
    // A nested canvas that does not override sorting adds its graphics to the layer it is in.
    if (parent.layer < 0 || canvas->overrideSorting) {
      UiLayer layer;
      layer.canvas = canvas;
      layer.sortingLayer = Canvas::SortingLayerIndex(canvas->sortingLayerName);
      layer.sortingOrder = canvas->sortingOrder;
      layer.discovery = static_cast<int>(layers_.size());
      layers_.push_back(std::move(layer));
      ctx.layer = static_cast<int>(layers_.size()) - 1;
    }
    // Replaced by nested canvases too: one without an enabled raycaster stops hits on its graphics
    // even if the canvas above has one.
    ctx.raycaster = EnabledComponent<GraphicRaycaster>(o) != nullptr;
  }
  Place(o, parent.rect, parent.world, ctx.rect, ctx.world);

  o->ForEachComponent<CanvasGroup>([&ctx](CanvasGroup* g) {
    if (!g->Enabled()) return true;
    // The reset precedes the group's own values: under alpha 0.5, a group of 0.8 yields 0.4, or
    // 0.8 when it ignores its parents.
    if (g->ignoreParentGroups) {
      ctx.alpha = 1;
      ctx.blocks = true;
    }
    ctx.alpha *= g->alpha;
    ctx.blocks = ctx.blocks && g->blocksRaycasts;
    return true;
  });

  if (ctx.layer >= 0) {
    Mask* mask = EnabledComponent<Mask>(o);
    for (int i = 0; i < o->ComponentCount(); ++i) {
      auto* g = ComponentCast<Graphic>(o->ComponentAt(i));
      if (!g || !g->IsActiveAndEnabled()) continue;
      UiElement e;
      e.graphic = g;
      GraphicPlacement& p = e.placement;
      p.rect = ctx.rect;
      p.world = ctx.world;
      p.corners[0] = ctx.world.Apply({ctx.rect.x, ctx.rect.y});
      p.corners[1] = ctx.world.Apply({ctx.rect.x, ctx.rect.y + ctx.rect.height});
      p.corners[2] = ctx.world.Apply({ctx.rect.x + ctx.rect.width, ctx.rect.y + ctx.rect.height});
      p.corners[3] = ctx.world.Apply({ctx.rect.x + ctx.rect.width, ctx.rect.y});
      p.hasClip = ctx.hasClip;
      p.clip = ctx.clip;
      p.alpha = ctx.alpha;
      p.renderer = renderer_;
      // Affects drawing only; a hidden mask graphic stays in the list and can still be hit.
      e.visible = !(mask && !mask->showMaskGraphic);
      e.raycastable = ctx.raycaster && ctx.blocks && g->raycastTarget;
      layers_[static_cast<size_t>(ctx.layer)].elements.push_back(e);
    }
    // Comes after this object's graphics are added, so a mask clips its children, while its own
    // graphic is clipped only by masks above.
    if (mask || EnabledComponent<RectMask>(o)) {
      Vec2 c[4];
      c[0] = ctx.world.Apply({ctx.rect.x, ctx.rect.y});
      c[1] = ctx.world.Apply({ctx.rect.x, ctx.rect.y + ctx.rect.height});
      c[2] = ctx.world.Apply({ctx.rect.x + ctx.rect.width, ctx.rect.y + ctx.rect.height});
      c[3] = ctx.world.Apply({ctx.rect.x + ctx.rect.width, ctx.rect.y});
      const Rect bounds = Rect::Bounds(c, 4);
      ctx.clip = ctx.hasClip ? Rect::Intersect(ctx.clip, bounds) : bounds;
      ctx.hasClip = true;
    }
  }
  for (int i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), ctx);
}

bool ElementContains(const UiElement& e, Vec2 point) {
  const GraphicPlacement& p = e.placement;
  // The clip is in scene space and takes the point as it is; the rect is in object space and needs
  // the inverse matrix.
  if (p.hasClip && !p.clip.Contains(point)) return false;
  // A graphic scaled to nothing (a view before its open animation) cannot be hit.
  if (std::fabs(p.world.a * p.world.d - p.world.b * p.world.c) < 1e-9f) return false;
  return p.rect.Contains(p.world.Inverse().Apply(point));
}

std::vector<const UiElement*> UiTree::RaycastAll(Vec2 point) const {
  std::vector<const UiElement*> hits;
  for (auto layer = ordered_.rbegin(); layer != ordered_.rend(); ++layer) {
    const auto& elements = (*layer)->elements;
    // Later elements are drawn over earlier ones, so going backwards lists the topmost hit first.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e)
      if (e->raycastable && ElementContains(*e, point)) hits.push_back(&*e);
  }
  return hits;
}

// Goes in the same order as RaycastAll but stops at the first hit, so it returns the topmost
// element, or null when nothing is hit.
const UiElement* UiTree::Raycast(Vec2 point) const {
  for (auto layer = ordered_.rbegin(); layer != ordered_.rend(); ++layer) {
    const auto& elements = (*layer)->elements;
    for (auto e = elements.rbegin(); e != elements.rend(); ++e)
      if (e->raycastable && ElementContains(*e, point)) return &*e;
  }
  return nullptr;
}

int UiTree::ElementCount() const {
  int n = 0;
  for (const UiLayer& l : layers_) n += static_cast<int>(l.elements.size());
  return n;
}

}  // namespace engine
