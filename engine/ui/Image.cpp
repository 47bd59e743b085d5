// Image draw commands, native size and template properties.
#include "engine/ui/Image.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/templates/PropertyReader.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Limits the amount on entry. Populate clamps again because the field is public and ReadProperties
// writes it directly.
void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.f, 1.f); }

bool Image::SetNativeSize() {
  if (sprite.empty()) {
    Log::Warningf("SetNativeSize: '{}' has no sprite", Owner()->Path());
    return false;
  }
  Application* app = Application::Current();
  // A missing application or renderer leaves the size empty, so both cases end in the warning
  // below with the rect unchanged.
  Renderer* renderer = app ? app->FindService<Renderer>() : nullptr;
  const std::optional<Vec2> size = renderer ? renderer->SpriteSize(sprite) : std::nullopt;
  if (!size) {
    Log::Warningf("SetNativeSize: no size known for sprite '{}' ('{}')", sprite, Owner()->Path());
    return false;
  }
  // The rect's size is the anchor rect's size plus sizeDelta.
  RectTransform& t = Transform();
  const Rect now = Owner()->LocalRect();
  // Adding the difference gives the right size whatever the anchors contribute: a rect 100 wide
  // with a sprite 64 wide lowers sizeDelta.x by 36.
  t.sizeDelta.x += size->x - now.width;
  t.sizeDelta.y += size->y - now.height;
  return true;
}

void Image::Populate(const GraphicPlacement& p, DrawList& out) {
  DrawImage d;
  CopyCorners(p, d.corners);
  // Sliced images keep the full rect, and so does any image whose sprite size cannot be looked up.
  if (preserveAspect && type != Type::Sliced && !sprite.empty() && p.renderer) {
    if (const std::optional<Vec2> size = p.renderer->SpriteSize(sprite); size && size->x > 0 && size->y > 0) {
      // Shrink the rect around its pivot-independent centre to the sprite's aspect.
      Rect r = p.rect;
      const float spriteAspect = size->x / size->y;
      // A rect wider than the sprite's shape loses width, otherwise height. For a square sprite in
      // a 200x100 rect, w is 100 and x moves by 50, which keeps it centred.
      if (r.height > 0 && r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else if (r.width > 0) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
      // Replaces the corners copied earlier, which came from the full rect. The order must stay
      // lower-left first, then clockwise, as in GraphicPlacement.
      d.corners[0] = p.world.Apply({r.x, r.y});
      d.corners[1] = p.world.Apply({r.x, r.y + r.height});
      d.corners[2] = p.world.Apply({r.x + r.width, r.y + r.height});
      d.corners[3] = p.world.Apply({r.x + r.width, r.y});
    }
  }
  d.sprite = sprite;
  d.color = DrawColor(p.alpha);
  if (type == Type::Filled) {
    d.filled = true;
    d.fillMethod = fillMethod;
    d.fillOrigin = fillOrigin;
    d.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    d.fillClockwise = fillClockwise;
  } else if (type == Type::Sliced) {
    d.sliced = true;
    std::copy(std::begin(border), std::end(border), d.border);
  }
  // Borders and outlines are in the image's own units: scale them like the rect, so that a
  // panel keeps its proportions under a canvas scaler and while a view scales in or out.
  const float scale = std::sqrt(p.world.c * p.world.c + p.world.d * p.world.d);
  // The scale is the length of the transform's (c, d) pair, so rotation alone does not change it:
  // (0, 2) and (2, 0) both give 2. The border widths stay unscaled in the command, with this
  // factor beside them.
  d.borderScale = scale;
  d.hasClip = p.hasClip;
  d.clip = p.clip;
  ApplyOutline(d.outlineWidth, d.outlineColor, p.alpha);
  // Has to follow ApplyOutline, which writes the distance in the image's own units.
  d.outlineWidth *= scale;
  out.commands.emplace_back(std::move(d));
}

void Image::ReadProperties(PropertyReader& props) {
  Graphic::ReadProperties(props);
  props.Read("sprite", sprite);
  int t = static_cast<int>(type);
  if (props.ReadEnum("type", t, {"Simple", "Sliced", "Filled"})) type = static_cast<Type>(t);
  int m = static_cast<int>(fillMethod);
  if (props.ReadEnum("fillMethod", m, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}))
    fillMethod = static_cast<FillMethod>(m);
  // The allowed range depends on fillMethod, so that property is read first: Vertical accepts 0 to
  // 1, Radial90 accepts 0 to 3. The check runs only when the template gives an origin.
  if (props.Read("fillOrigin", fillOrigin)) {
    const int maxOrigin = (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) ? 1 : 3;
    if (fillOrigin < 0 || fillOrigin > maxOrigin)
      props.Error(fmt::format("property 'fillOrigin' must be 0..{} for this fill method", maxOrigin));
  }
  if (props.Read("fillAmount", fillAmount) && (fillAmount < 0 || fillAmount > 1))
    props.Error("property 'fillAmount' must be between 0 and 1");
  props.Read("fillClockwise", fillClockwise);
  props.Read("preserveAspect", preserveAspect);
  std::vector<float> b;
  // Reading into a temporary list lets the length be checked before the copy, so a list of the
  // wrong length leaves the current border as it was.
  if (props.Read("border", b)) {
    if (b.size() != 4)
      props.Error("property 'border' must be [left, bottom, right, top]");
    else
      std::copy(b.begin(), b.end(), border);
  }
}

}  // namespace engine
