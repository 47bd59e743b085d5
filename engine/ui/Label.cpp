// Label draw commands and template properties.
#include "engine/ui/Label.h"

#include "engine/templates/PropertyReader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextRules.h"
#include "engine/ui/TextSize.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<TextRun> Label::Runs() const {
  const Color base = GetColor();
  if (richText) return ParseRichText(text_, base);
  if (text_.empty()) return {};
  return {TextRun{text_, base}};
}

void Label::Populate(const GraphicPlacement& p, DrawList& out) {
  DrawText d;
  CopyCorners(p, d.corners);
  d.runs = Runs();
  // Each run keeps its own colour; the tint and the groups' alpha apply to all of them.
  const Color mul = tint;
  for (TextRun& r : d.runs) {
    r.color = r.color * mul;
    r.color.a *= p.alpha;
  }
  d.font = font;
  // The font size is in the label's own units: scale it like the rect, so that text keeps its
  // proportions under a canvas scaler and while a view scales in or out.
  const float scale = std::sqrt(p.world.c * p.world.c + p.world.d * p.world.d);
  d.size = fontSize * scale;
  const int a = static_cast<int>(alignment);
  d.alignH = static_cast<TextAlignH>(a % 3);
  d.alignV = static_cast<TextAlignV>(a / 3);
  d.wrap = wrap;
  d.fit = fit;
  d.minSize = TextRules::SmallestSize(fontSize, minFontSize) * scale;
  TextSize::Apply(d);  // the player's text size, where it fits
  d.hasClip = p.hasClip;
  d.clip = p.clip;
  ApplyOutline(d.outlineWidth, d.outlineColor, p.alpha);
  d.outlineWidth *= scale;
  out.commands.emplace_back(std::move(d));
}

void Label::ReadProperties(PropertyReader& props) {
  Graphic::ReadProperties(props);
  props.Read("text", text_);
  props.Read("font", font);
  if (props.Read("fontSize", fontSize) && fontSize <= 0) props.Error("property 'fontSize' must be positive");
  int a = static_cast<int>(alignment);
  if (props.ReadEnum("alignment", a,
                     {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                      "LowerLeft", "LowerCenter", "LowerRight"}))
    alignment = static_cast<Alignment>(a);
  props.Read("wrap", wrap);
  props.Read("richText", richText);
  props.Read("fit", fit);
  if (props.Read("minFontSize", minFontSize) && minFontSize < 0)
    props.Error("property 'minFontSize' must not be negative");
}

}  // namespace engine
