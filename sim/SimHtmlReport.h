// The simulator's report as one self-contained HTML page: the figures of every variant as
// tables, histograms of cash per level, level duration and lines per level (inline SVG, from
// the sampled levels), and, for a sweep, each figure's curve over the swept value. Nothing on
// the page is loaded from elsewhere: no scripts, fonts, style sheets or images by address.
#pragma once

#include "sim/SimReport.h"

#include <string>
#include <vector>

std::string HtmlReport(const SimOptions& options, const std::vector<SimVariant>& variants);
