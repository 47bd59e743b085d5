// The simulator's report as one self-contained HTML page: the run's inputs, the figures of
// every variant as tables with their intervals, the sources-and-sinks bars, histograms of cash
// per level, level duration and lines per level (inline SVG, from the sampled levels), for a
// sweep each figure's curve over the swept value inside its 95 % band, for two sweeps heat
// maps, and the daily curves. Nothing on the page is loaded from elsewhere: no scripts, fonts,
// style sheets or images by address. Depends on SimSvgChart.
#pragma once

#include "sim/SimReport.h"

#include <string>
#include <vector>

std::string HtmlReport(const SimOptions& options, const std::vector<SimVariant>& variants);
