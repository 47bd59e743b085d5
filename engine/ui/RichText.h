// Rich-text colour tags: "<color=#FF0000>red</color> plain" becomes runs of text in their
// colours. Tags nest; "#RRGGBB", "#RRGGBBAA" and a few colour names are understood, and the
// style tags <b>, <i> and <size=N> are accepted and dropped (the renderer has one style).
// Anything malformed (an unknown colour, a tag never closed, a closing tag with no opening)
// is kept as plain text, so nothing the author wrote disappears.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <string_view>
#include <vector>

namespace engine {

// Splits text into runs; the base colour applies outside colour tags. Neighbouring runs of
// one colour are merged, and empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

// The text without any of the tags ParseRichText understands.
std::string StripRichText(std::string_view text);

}  // namespace engine
