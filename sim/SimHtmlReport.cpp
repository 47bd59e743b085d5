// Drawing the simulator's HTML report.
#include "sim/SimHtmlReport.h"

#include "sim/SimFigures.h"
#include "sim/SimInputs.h"
#include "sim/SimLedger.h"
#include "sim/SimSvgChart.h"
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Builds the whole page as one string by appending sections in order, with helpers that each
// return a finished SVG or HTML fragment. HtmlReport first splits the variants into played and
// refused; the played ones feed tables, histograms, ledger and day charts, while heat maps get the
// full list so that refused pairs keep their place. Figures are addressed by their index in
// ReportFigures or DayFigures, so these must give the same figures in the same order for all modes
// and variants. A mode's colour comes from its index, wrapping round after the third, and must be
// picked the same way in the legend and in the charts.
constexpr std::array<const char*, 3> kModeColours{"#2f7ed8", "#e4572e", "#3aa655"};
using Points = std::vector<std::pair<double, double>>;

std::string ModeName(const ModeStats& m) { return fmt::format("{}", CardsLabel(m)); }

// The unit a figure is counted in, for its axis.
std::string Unit(const ReportFigure& f) {
  const std::string key = f.key;
  // Shares leave here, before the name tests, so a percentage never gets a "per level" suffix.
  if (f.percent) return "% of " + std::string(key == "cardsFinished" ? "cards" : "levels");
  // The tests below run in order and a later match overwrites an earlier one, so their order
  // matters. For example "scratchCoinsPerLevel" becomes "coins" and then "coins per level". A key
  // ending in "PerTicket" does not count as tickets, because the test looks for the plural.
  std::string unit = "count";
  if (key.find("Seconds") != std::string::npos) unit = "seconds";
  // rfind with position 0 is a starts-with test: it can match only at the start of the key.
  if (key.rfind("settlement", 0) == 0 && key != "settlementsDoubled") unit = "cash";
  if (key.find("Cash") != std::string::npos || key.rfind("cash", 0) == 0) unit = "cash";
  if (key.find("Coins") != std::string::npos || key.rfind("coins", 0) == 0) unit = "coins";
  if (key.find("Tickets") != std::string::npos || key.rfind("tickets", 0) == 0) unit = "tickets";
  if (key.find("PerLevel") != std::string::npos) return unit + " per level";
  if (key.find("PerTicket") != std::string::npos) return unit + " per ticket";
  if (key.find("PerCard") != std::string::npos) return unit + " per card";
  return unit;
}

// A figure as drawn (a percentage for a share).
double Drawn(const ReportFigure& f, double v) { return f.percent ? 100 * v : v; }

// A histogram of `samples`: `bins` bars over the samples' range (whole numbers get one bar
// each when they are few).
template <class T>
std::string Histogram(const std::vector<T>& samples, const std::string& title, const std::string& unit,
                      const char* colour) {
  // Without samples there is no range to take, and the bounds below would stay infinite, so an
  // empty chart with a 0 to 1 axis is returned.
  if (samples.empty()) return SvgChart("histogram", title, 0, 1, 0, 1, unit, "levels").Svg();
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (T s : samples) {
    lo = std::min(lo, static_cast<double>(s));
    hi = std::max(hi, static_cast<double>(s));
  }
  int bins = 30;
  double width = (hi - lo) / bins;
  if constexpr (std::is_integral_v<T>) {
    // Whole numbers spanning at most 40 values get a bar each. Moving lo down by a half centres
    // the bars on the numbers: samples 3 to 7 give 5 bins from 2.5, so 3 falls in bin 0, whose
    // middle is 3, and 7 in bin 4.
    if (hi - lo + 1 <= 40) {
      bins = static_cast<int>(hi - lo + 1);
      width = 1;
      lo -= 0.5;
    }
  }
  // Equal fractional samples give a width of 0, which would divide by zero below; with width 1
  // they all land in the first bin.
  if (width <= 0) width = 1;
  std::vector<int> counts(static_cast<size_t>(bins), 0);
  for (T s : samples) {
    const int b = static_cast<int>((static_cast<double>(s) - lo) / width);
    // The largest sample can fall just past the last bin. With samples from 0 to 60 in 30 bins of
    // width 2, the sample 60 gives index 30, and the clamp counts it in bin 29.
    counts[static_cast<size_t>(std::clamp(b, 0, bins - 1))]++;
  }
  const int most = *std::max_element(counts.begin(), counts.end());
  // The x axis ends at the last bin's right edge, not at the largest sample, so that the last bar
  // fits.
  SvgChart chart("histogram", title, lo, lo + width * bins, 0, most, unit, "levels");
  for (int b = 0; b < bins; ++b)
    chart.Bar(lo + width * (b + 0.5), width * 0.9, 0, counts[static_cast<size_t>(b)], colour,
              fmt::format("{} levels", counts[static_cast<size_t>(b)]));
  return chart.Svg();
}

// One figure over the swept value, a line per mode inside its 95 % band.
std::string SweepChart(const std::vector<SimVariant>& variants, size_t figure, const std::string& title,
                       const std::string& swept) {
  // The y range is gathered over all modes and variants before drawing, with the interval's ends
  // included, so that no band runs off the chart.
  double yLo = std::numeric_limits<double>::infinity(), yHi = -yLo;
  // Supplies the axis unit only. The caller must pass at least one variant, and the first must
  // have a mode.
  const ReportFigure first = ReportFigures(variants.front().modes.front())[figure];
  for (const SimVariant& v : variants)
    for (const ModeStats& m : v.modes) {
      const ReportFigure f = ReportFigures(m)[figure];
      // An unknown interval counts as zero width. A share of 0.4 with a half-width of 0.02 covers
      // 38 to 42 on the axis.
      yLo = std::min(yLo, Drawn(f, f.value - (f.known ? f.half : 0)));
      yHi = std::max(yHi, Drawn(f, f.value + (f.known ? f.half : 0)));
    }
  // The x axis runs from the first variant's swept value to the last one's, so it relies on the
  // variants being in sweep order.
  SvgChart chart("sweep", title, variants.front().sweepValue, variants.back().sweepValue, yLo, yHi, swept, Unit(first));
  for (size_t mi = 0; mi < variants.front().modes.size(); ++mi) {
    Points line, lower, upper;
    for (const SimVariant& v : variants) {
      // A variant with fewer modes adds no point, and the line joins its neighbours.
      if (mi >= v.modes.size()) continue;
      const ReportFigure f = ReportFigures(v.modes[mi])[figure];
      line.emplace_back(v.sweepValue, Drawn(f, f.value));
      // Where the interval is unknown both edges equal the value, so the band narrows to the line
      // there while the three lists stay equally long.
      lower.emplace_back(v.sweepValue, Drawn(f, f.value - (f.known ? f.half : 0)));
      upper.emplace_back(v.sweepValue, Drawn(f, f.value + (f.known ? f.half : 0)));
    }
    const char* colour = kModeColours[mi % kModeColours.size()];
    // The band goes in before the line and the dots, since SVG paints later elements over earlier
    // ones.
    chart.Band(lower, upper, colour);
    chart.Line(line, colour);
    chart.Dots(line, colour);
  }
  return chart.Svg();
}

// A figure over the two swept values of a mode, one cell per pair; refused pairs are grey.
std::string HeatMap(const std::vector<SimVariant>& all, size_t mode, size_t figure, const std::string& title,
                    const std::string& xName, const std::string& yName) {
  // The distinct values of each axis in the order they first appear, refused variants included.
  // Their positions become the cell coordinates, so values 0.1, 0.5 and 2 fill columns 0, 1 and 2
  // of equal width, whatever the gaps between them.
  std::vector<double> xs, ys;
  for (const SimVariant& v : all)
    if (v.sweepValues.size() == 2) {
      if (std::find(xs.begin(), xs.end(), v.sweepValues[0]) == xs.end()) xs.push_back(v.sweepValues[0]);
      if (std::find(ys.begin(), ys.end(), v.sweepValues[1]) == ys.end()) ys.push_back(v.sweepValues[1]);
    }
  // The colour scale spans only the played pairs of this mode, so colours cannot be compared
  // between two maps.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const SimVariant& v : all)
    if (v.refused.empty() && mode < v.modes.size()) {
      const ReportFigure f = ReportFigures(v.modes[mode])[figure];
      lo = std::min(lo, Drawn(f, f.value));
      hi = std::max(hi, Drawn(f, f.value));
    }
  // Cells are centred on whole coordinates and reach a half to each side: three columns need an
  // axis from -0.5 to 2.5.
  SvgChart chart("heatmap", title, -0.5, static_cast<double>(xs.size()) - 0.5, -0.5,
                 static_cast<double>(ys.size()) - 0.5, xName, yName);
  std::vector<std::pair<double, std::string>> xTicks;
  for (size_t i = 0; i < xs.size(); ++i) xTicks.emplace_back(static_cast<double>(i), SvgNumber(xs[i]));
  chart.XTickLabels(xTicks);
  std::vector<std::pair<double, std::string>> yTicks;
  for (size_t j = 0; j < ys.size(); ++j) yTicks.emplace_back(static_cast<double>(j), SvgNumber(ys[j]));
  chart.YTickLabels(yTicks);
  // The minimum of 1 keeps the division defined when no variant has two swept values.
  const double cellW = chart.PlotWidth() / static_cast<double>(std::max<size_t>(1, xs.size()));
  const double cellH = chart.PlotHeight() / static_cast<double>(std::max<size_t>(1, ys.size()));
  for (const SimVariant& v : all) {
    if (v.sweepValues.size() != 2) continue;
    // Both searches succeed, because the lists were filled from these same variants; the offset
    // found is the column or row.
    const double i = static_cast<double>(std::find(xs.begin(), xs.end(), v.sweepValues[0]) - xs.begin());
    const double j = static_cast<double>(std::find(ys.begin(), ys.end(), v.sweepValues[1]) - ys.begin());
    // SVG places a rectangle by its top left corner, hence half a cell to the left of the column
    // and half a cell above the row.
    const double left = chart.X(i - 0.5), top = chart.Y(j + 0.5);
    // Grey and "refused" stay unless the pair was played and has this mode.
    std::string fill = "#cccccc", text = "refused";
    if (v.refused.empty() && mode < v.modes.size()) {
      const ReportFigure f = ReportFigures(v.modes[mode])[figure];
      // The value's place in the range, from 0 to 1. When all values are equal the middle colour
      // is used, which also avoids dividing by zero. The ends give rgb(70,130,220) and
      // rgb(250,70,50), and 0.5 gives rgb(160,100,135).
      const double t = hi > lo ? (Drawn(f, f.value) - lo) / (hi - lo) : 0.5;
      // From pale blue (lowest) to deep red (highest).
      fill = fmt::format("rgb({},{},{})", static_cast<int>(70 + 180 * t), static_cast<int>(130 - 60 * t),
                         static_cast<int>(220 - 170 * t));
      text = SvgNumber(Drawn(f, f.value));
    }
    // The cell is added as raw SVG, so the label and the text are escaped here. The text's y is
    // its baseline, hence the 3 units below the cell's middle.
    chart.Add(fmt::format(
        "<rect class=\"mark cell\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
        "fill=\"{}\"><title>{}</title></rect>"
        "<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"l c\" text-anchor=\"middle\">{}</text>",
        left, top, cellW, cellH, fill, SvgEscape(v.label), left + cellW / 2, top + cellH / 2 + 3, SvgEscape(text)));
  }
  return chart.Svg();
}

// A day figure over the players' days, a line per mode.
std::string DayChart(const SimVariant& v, size_t figure, const std::string& title) {
  size_t days = 0;
  // Starting the lower bound at 0 keeps zero on the axis; only a negative value moves it further
  // down.
  double yLo = 0, yHi = -std::numeric_limits<double>::infinity();
  for (const ModeStats& m : v.modes) {
    days = std::max(days, m.days.size());
    for (const DayStats& d : m.days) {
      const double y = DayFigures(d)[figure].value;
      yLo = std::min(yLo, y);
      yHi = std::max(yHi, y);
    }
  }
  // The figure's own label serves as the y axis name. It is read from the first mode's first day,
  // so both are checked for being there.
  const std::string unit = v.modes.empty() || v.modes.front().days.empty()
                               ? std::string()
                               : std::string(DayFigures(v.modes.front().days.front())[figure].label);
  // The axis reaches at least day 2, as a run of one day would otherwise give it no width.
  SvgChart chart("days", title, 1, std::max<double>(2, static_cast<double>(days)), yLo, yHi, "day", unit);
  for (size_t mi = 0; mi < v.modes.size(); ++mi) {
    Points line;
    // Days are stored from index 0 and drawn from day 1. A mode with fewer days than the longest
    // has a shorter line.
    for (size_t d = 0; d < v.modes[mi].days.size(); ++d)
      line.emplace_back(static_cast<double>(d + 1), DayFigures(v.modes[mi].days[d])[figure].value);
    chart.Line(line, kModeColours[mi % kModeColours.size()]);
  }
  return chart.Svg();
}

// The daily balance curves and the cash-out progress of a variant's players.
std::string DayCharts(const SimVariant& v) {
  // Guards the front() calls below: without day figures in the first mode the section is left out
  // altogether.
  if (v.modes.empty() || v.modes.front().days.empty()) return {};
  std::string html = "<div class=\"row\">";
  const auto figures = DayFigures(v.modes.front().days.front());
  // Figure 0 is the count of players and gets its own title; the others are titled as means per
  // player.
  for (size_t f = 0; f < figures.size(); ++f)
    html += DayChart(
        v, f,
        f == 0 ? std::string("players who played, by day") : fmt::format("{} per player, by day", figures[f].label));
  return html + "</div>";
}

// Each currency's sources (up) and sinks (down) per level, a bar each, and the net.
std::string LedgerCharts(const SimOptions& o, const SimVariant& v) {
  std::string html = "<div class=\"row\">";
  for (size_t mi = 0; mi < v.modes.size(); ++mi) {
    const ModeStats& m = v.modes[mi];
    // A mode that played no levels is skipped, since the amounts below are divided by the levels.
    if (m.levels == 0) continue;
    const double levels = static_cast<double>(m.levels);
    for (const CurrencyLedger& c : Ledger(m)) {
      std::vector<std::pair<std::string, double>> bars;
      for (const LedgerFlow& f : c.sources) bars.emplace_back(f.name, f.amount / levels);
      // Sinks are negated to hang below the zero line. Sources of 500 and sinks of 300 over 100
      // levels give 5 up, 3 down and a net of 2.
      for (const LedgerFlow& f : c.sinks) bars.emplace_back(f.name, -f.amount / levels);
      const double net = (c.Sources() - c.Sinks()) / levels;
      bars.emplace_back("net", net);
      // Both bounds start at 0 so that the baseline the bars grow from is on the axis, even when a
      // currency has flows in one direction only.
      double lo = 0, hi = 0;
      for (const auto& [name, value] : bars) {
        lo = std::min(lo, value);
        hi = std::max(hi, value);
      }
      SvgChart chart("ledger", fmt::format("{} sources and sinks, {}", c.currency, ModeName(m)), -0.5,
                     static_cast<double>(bars.size()) - 0.5, lo, hi, "source (+) and sink (-)",
                     c.currency + " per level");
      std::vector<std::pair<double, std::string>> ticks;
      for (size_t i = 0; i < bars.size(); ++i) {
        const auto& [name, value] = bars[i];
        // The net bar is told apart by its name, so no source or sink may be called "net".
        const char* colour = name == "net" ? "#555555" : value >= 0 ? "#3aa655" : "#e4572e";
        // The tooltip turns the amount per level back into the run's total before dividing by
        // player-days: 2 per level over 100 levels and 20 player-days is 10 per player-day.
        // Without player-days it shows 0.
        chart.Bar(static_cast<double>(i), 0.7, 0, value, colour,
                  fmt::format("{}: {} per level, {} per player-day", name, SvgNumber(value),
                              SvgNumber(PlayerDays(o, m) > 0 ? value * levels / PlayerDays(o, m) : 0)));
        ticks.emplace_back(static_cast<double>(i), name);
      }
      chart.XTickLabels(ticks);
      html += chart.Svg();
    }
  }
  return html + "</div>";
}

// Writes a table per mode that has day figures, and gives an empty string when none has. The
// headings come from the first day, so later days must list the same figures in the same order.
std::string DayTables(const SimVariant& v) {
  std::string html;
  for (const ModeStats& m : v.modes) {
    if (m.days.empty()) continue;
    html += "<h3>Day by day, " + ModeName(m) +
            " (the players who played the day; means per player at the day's end)</h3><table><tr><th>day</th>";
    for (const DayFigure& f : DayFigures(m.days.front())) html += "<th>" + SvgEscape(f.label) + "</th>";
    html += "</tr>";
    for (size_t d = 0; d < m.days.size(); ++d) {
      html += fmt::format("<tr><td>{}</td>", d + 1);
      // The inner braces take the precision from the next argument: 3.14159 with 2 decimals prints
      // 3.14.
      for (const DayFigure& f : DayFigures(m.days[d])) html += fmt::format("<td>{:.{}f}</td>", f.value, f.decimals);
      html += "</tr>";
    }
    html += "</table>";
  }
  return html;
}

// Gathers the figures mode by mode, then writes them figure by figure, with a value cell and an
// interval cell for each mode.
std::string FigureTable(const SimVariant& v) {
  std::string html = "<table><tr><th></th>";
  for (const ModeStats& m : v.modes) html += "<th>" + ModeName(m) + "</th><th>± 95 %</th>";
  html += "</tr>";
  // Only the heading row is written when there are no modes; columns.front() below needs at least
  // one.
  if (v.modes.empty()) return html + "</table>";
  std::vector<std::vector<ReportFigure>> columns;
  for (const ModeStats& m : v.modes) columns.push_back(ReportFigures(m));
  // The first mode sets the number of rows, and the other columns are read at the same index, so
  // they must be at least as long.
  for (size_t r = 0; r < columns.front().size(); ++r) {
    const std::string label = columns.front()[r].label;
    // Two leading spaces in a label mark a part of the figure above it. They are cut off, and the
    // "part" class indents the cell instead.
    html += label.rfind("  ", 0) == 0 ? "<tr><td class=\"part\">" + SvgEscape(label.substr(2)) + "</td>"
                                      : "<tr><td>" + SvgEscape(label) + "</td>";
    for (const auto& column : columns) {
      const ReportFigure& f = column[r];
      const char* sign = f.percent ? "%" : "";
      html += fmt::format("<td>{:.{}f}{}</td>", Drawn(f, f.value), f.decimals, sign);
      // An unknown interval still gets an empty cell, otherwise the cells of the next modes would
      // slide to the left.
      html += f.known ? fmt::format("<td class=\"ci\">{:.{}f}{}</td>", Drawn(f, f.half), f.decimals, sign)
                      : std::string("<td class=\"ci\"></td>");
    }
    html += "</tr>";
  }
  return html + "</table>";
}

std::string Histograms(const SimVariant& v) {
  std::string html;
  // The number in `which` selects the sample list in the loop below. Histogram is a template, so
  // separate calls let each list keep its own element type, which decides how its bins are made.
  const struct {
    const char* title;
    const char* unit;
    int which;
  } kinds[] = {{"cash per level", "cash", 0}, {"level duration", "seconds", 1}, {"lines per level", "lines", 2}};
  for (const auto& kind : kinds) {
    html += "<div class=\"row\">";
    for (size_t mi = 0; mi < v.modes.size(); ++mi) {
      const ModeStats& m = v.modes[mi];
      const std::string title = fmt::format("{}, {}", kind.title, ModeName(m));
      const char* colour = kModeColours[mi % kModeColours.size()];
      if (kind.which == 0) html += Histogram(m.cashSamples, title, kind.unit, colour);
      if (kind.which == 1) html += Histogram(m.durationSamples, title, kind.unit, colour);
      if (kind.which == 2) html += Histogram(m.lineSamples, title, kind.unit, colour);
    }
    html += "</div>";
  }
  return html;
}

// The figures a heat map is drawn for.
bool Mapped(const std::string& key) {
  // Keys are compared exactly, so a figure renamed in ReportFigures loses its heat map without an
  // error.
  return key == "cashPerLevel" || key == "coinsPerLevel" || key == "videosPerLevel" || key == "scratchCoinsPerLevel" ||
         key == "ticketsWonPerLevel" || key == "durationMeanSeconds";
}

// The name of a sweep's table value (before its "=").
std::string SweepName(const std::string& sweep) { return sweep.substr(0, sweep.find('=')); }

}  // namespace

// Works in two passes: the first sorts out the refused variants, the second appends the sections.
// Text from the options and the variants' labels is escaped as it is appended.
std::string HtmlReport(const SimOptions& o, const std::vector<SimVariant>& all) {
  // The variants played; those whose values were refused are named, not drawn.
  std::vector<SimVariant> variants;
  std::string refused;
  for (const SimVariant& v : all) {
    if (v.refused.empty()) {
      variants.push_back(v);
    } else {
      refused += "<li>" + SvgEscape(v.label) + ": " + SvgEscape(v.refused) + "</li>";
    }
  }
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>bingo-sim report</title>"
      "<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse;margin:8px 0 16px}"
      "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}td:first-child{text-align:left}"
      "td.part{padding-left:22px;color:#555}td.ci{color:#777}"
      ".row{display:flex;flex-wrap:wrap;gap:12px}.chart{background:#fafafa;border:1px solid #ddd}"
      ".t{font-size:12px;font-weight:bold}.l{font-size:10px;fill:#555}.u{fill:#333}.c{fill:#fff}"
      ".axis{stroke:#888}.grid{stroke:#e4e4e4}"
      ".legend span{display:inline-block;width:12px;height:12px;margin:0 4px 0 12px}</style></head><body>\n";
  html += "<h1>bingo-sim report</h1>\n";
  html += fmt::format("<p>{}</p>\n<p class=\"inputs\">inputs: {}</p>\n", SvgEscape(ReportHeading(o)),
                      SvgEscape(InputsLine(o, o.inputs)));
  if (!refused.empty())
    html += "<p>Refused by the tables (not played):</p><ul class=\"refused\">" + refused + "</ul>\n";
  // With nothing played the page closes here, after the refused list. The code below relies on
  // this, as it calls variants.front().
  if (variants.empty()) return html + "</body></html>\n";
  html += "<p>" + SvgEscape(kCountedSources) + "</p>\n";
  html += "<p class=\"legend\">";
  for (size_t i = 0; i < variants.front().modes.size(); ++i)
    html += fmt::format("<span style=\"background:{}\"></span>{}", kModeColours[i % kModeColours.size()],
                        ModeName(variants.front().modes[i]));
  html += " (shaded: the 95 % interval)</p>\n";

  // Labels and keys are taken from the first played variant's first mode, and their indices are
  // then used for all the others.
  const auto figures = ReportFigures(variants.front().modes.front());
  // Builds a chart title, putting the parent's label before a part's: "Coins" followed by "
  // wheel" gives "Coins: wheel". The parent is remembered between calls, so this must be called
  // for the figures in order, with a fresh parent for each pass.
  const auto title = [&](size_t f, std::string& parent) {
    const std::string label = figures[f].label;
    const bool part = label.rfind("  ", 0) == 0;
    if (!part) parent = label;
    return part ? parent + ": " + label.substr(2) : label;
  };
  // A curve needs two played variants or more; a single one would give an x axis of no width.
  if (o.sweeps.size() == 1 && variants.size() > 1) {
    html += "<h2>Sweep of " + SvgEscape(o.sweeps.front()) + "</h2>\n<div class=\"row\">";
    std::string parent;
    for (size_t f = 0; f < figures.size(); ++f) {
      // Called before the skip below, because a figure left out may still be the parent of those
      // after it.
      const std::string name = title(f, parent);
      const std::string key = figures[f].key;
      if (key == "durationMinSeconds" || key == "durationMaxSeconds") continue;
      html += SweepChart(variants, f, name, SweepName(o.sweeps.front()));
    }
    html += "</div>\n";
  }
  // There is no minimum of two played variants here, since a heat map can show one played pair
  // among grey ones.
  if (o.sweeps.size() == 2) {
    html += "<h2>Sweep of " + SvgEscape(o.sweeps[0]) + " by " + SvgEscape(o.sweeps[1]) + "</h2>\n";
    for (size_t mi = 0; mi < variants.front().modes.size(); ++mi) {
      html += "<div class=\"row\">";
      std::string parent;
      for (size_t f = 0; f < figures.size(); ++f) {
        const std::string name = title(f, parent);
        // The title was already built above, so that figures without a map still update the
        // parent.
        if (Mapped(figures[f].key))
          html += HeatMap(all, mi, f, name + ", " + ModeName(variants.front().modes[mi]), SweepName(o.sweeps[0]),
                          SweepName(o.sweeps[1]));
      }
      html += "</div>\n";
    }
  }

  // Every variant's table; its charts when there are few, else those of the first and last.
  for (size_t i = 0; i < variants.size(); ++i) {
    const SimVariant& v = variants[i];
    // With three variants or fewer all get charts; with five, only the first and the fifth do. The
    // tables are written in either case.
    const bool drawn = variants.size() <= 3 || i == 0 || i + 1 == variants.size();
    html += "<h2>" + SvgEscape(v.label.empty() ? std::string("Figures") : v.label) + "</h2>\n";
    html += FigureTable(v);
    if (drawn) html += "<h3>Sources and sinks per level</h3>" + LedgerCharts(o, v) + DayCharts(v) + Histograms(v);
    html += DayTables(v);
  }
  // The samples are capped, so on long runs the histograms cover fewer levels than the tables do.
  html += "<p>Histograms are drawn from the first " + std::to_string(ModeStats::kMaxSamples) +
          " levels of each mode at most.";
  html += o.days > 0 ? " " + SvgEscape(kDaysNote) : std::string(" The daily balance curves come with --days.");
  html += "</p>\n";
  html += "</body></html>\n";
  return html;
}
