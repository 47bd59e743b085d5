// The framework's names for the program's composite formatter (engine/core/CompositeFormat.h):
// "Day {0}", "{0}/{1}", "{0,6}", "{0:.2f}"; a bad field logs one error and the text stops there.
//
//   Mox::FormatComposite("Day {0}", {Mox::FormatArg(7)});   // "Day 7"
#pragma once

#include "engine/core/CompositeFormat.h"

namespace Mox {

using engine::FormatArg;
using engine::FormatArgs;
using engine::FormatComposite;

}  // namespace Mox
