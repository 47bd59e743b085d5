// The graphic base: colours, outline effect and template properties (also Outline's).
#include "engine/ui/Graphic.h"

#include "engine/templates/PropertyReader.h"
#include "engine/ui/Outline.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

// Goes through GetColor, so a subclass that overrides it also changes what is drawn. The group
// alpha scales only the alpha channel.
Color Graphic::DrawColor(float groupAlpha) const {
  Color c = GetColor() * tint;
  c.a *= groupAlpha;
  return c;
}

void Graphic::ReadProperties(PropertyReader& props) {
  props.Read("color", color);
  props.Read("raycastTarget", raycastTarget);
}

// The first enabled Outline with a positive distance wins. Without one, both outputs keep the
// values the caller passed in.
void Graphic::ApplyOutline(float& width, Color& outlineColor, float groupAlpha) const {
  Owner()->ForEachComponent<Outline>([&](Outline* o) {
    if (!o->Enabled() || o->effectDistance <= 0) return true;
    width = o->effectDistance;
    outlineColor = o->effectColor;
    // The outline fades with its graphic: an effect alpha of 0.5 under a group alpha of 0.5, with
    // opaque colour and tint, gives 0.25.
    outlineColor.a *= groupAlpha * GetColor().a * tint.a;
    return false;
  });
}

void Graphic::CopyCorners(const GraphicPlacement& p, Vec2 out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = p.corners[i];
}

void Outline::ReadProperties(PropertyReader& props) {
  props.Read("effectColor", effectColor);
  if (const auto* v = props.Raw("effectDistance")) {
    // A width, or an [x, y] offset pair as older templates give it (the larger one counts).
    if (v->is_number()) {
      effectDistance = v->get<float>();
    } else if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
      // Signs are dropped because the result is a width, not a direction: [1, -2] gives 2.
      effectDistance = std::max(std::fabs((*v)[0].get<float>()), std::fabs((*v)[1].get<float>()));
    } else {
      props.Error("property 'effectDistance' must be a number or [x, y]");
    }
  }
  if (effectDistance < 0) props.Error("property 'effectDistance' must not be negative");
}

}  // namespace engine
