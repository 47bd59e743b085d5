// Drawing the simulator's HTML report.
#include "sim/SimHtmlReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::array<const char*, 3> kModeColours{"#2f7ed8", "#e4572e", "#3aa655"};
constexpr int kChartWidth = 320;
constexpr int kChartHeight = 180;
constexpr int kPad = 34;

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Number(double v) {
  if (std::fabs(v) >= 1e7) return fmt::format("{:.0f}M", v / 1e6);
  if (std::fabs(v) >= 1e4) return fmt::format("{:.0f}k", v / 1e3);
  if (std::fabs(v) >= 1000 || v == std::trunc(v)) return fmt::format("{:.0f}", v);
  if (std::fabs(v) >= 10) return fmt::format("{:.1f}", v);
  return fmt::format("{:.2f}", v);
}

std::string ModeName(const ModeStats& m) {
  return fmt::format("{} card{}", m.cardsPerLevel, m.cardsPerLevel == 1 ? "" : "s");
}

// A histogram of `samples` as an SVG: `bins` bars over the samples' range (whole numbers get
// one bar each when they are few).
template <class T>
std::string Histogram(const std::vector<T>& samples, const std::string& title, const char* colour) {
  std::string svg = fmt::format(
      "<svg class=\"chart histogram\" xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
      "viewBox=\"0 0 {0} {1}\" role=\"img\"><title>{2}</title>"
      "<text x=\"{3}\" y=\"14\" class=\"t\">{2}</text>",
      kChartWidth, kChartHeight, Escape(title), kPad);
  if (samples.empty()) return svg + "<text x=\"40\" y=\"90\">no levels</text></svg>";
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (T s : samples) {
    lo = std::min(lo, static_cast<double>(s));
    hi = std::max(hi, static_cast<double>(s));
  }
  int bins = 30;
  double width = (hi - lo) / bins;
  if constexpr (std::is_integral_v<T>) {
    if (hi - lo + 1 <= 40) {
      bins = static_cast<int>(hi - lo + 1);
      width = 1;
      lo -= 0.5;
    }
  }
  if (width <= 0) width = 1;
  std::vector<int> counts(static_cast<size_t>(bins), 0);
  for (T s : samples) {
    int b = static_cast<int>((static_cast<double>(s) - lo) / width);
    counts[static_cast<size_t>(std::clamp(b, 0, bins - 1))]++;
  }
  const int most = *std::max_element(counts.begin(), counts.end());
  const double plotW = kChartWidth - kPad - 8, plotH = kChartHeight - kPad - 22;
  const double barW = plotW / bins;
  for (int b = 0; b < bins; ++b) {
    const double h = most ? plotH * counts[static_cast<size_t>(b)] / most : 0;
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>",
                       kPad + b * barW, 22 + plotH - h, std::max(barW - 1, 0.5), h, colour);
  }
  const double axisY = 22 + plotH;
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" class=\"axis\"/>", kPad, axisY,
                     kPad + plotW);
  const double first = std::is_integral_v<T> && width == 1 ? lo + 0.5 : lo;
  const double last = std::is_integral_v<T> && width == 1 ? hi : hi;
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"l\">{}</text>", kPad, axisY + 14, Number(first));
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"l\" text-anchor=\"end\">{}</text>", kPad + plotW,
                     axisY + 14, Number(last));
  svg += fmt::format("<text x=\"{}\" y=\"30\" class=\"l\" text-anchor=\"end\">{}</text>", kPad - 4, most);
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"l\" text-anchor=\"end\">0</text>", kPad - 4, axisY);
  return svg + "</svg>";
}

// One figure's curve over the swept value, a line per mode.
std::string SweepChart(const std::vector<SimVariant>& variants, size_t figure, const std::string& title) {
  std::string svg = fmt::format(
      "<svg class=\"chart sweep\" xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
      "viewBox=\"0 0 {0} {1}\" role=\"img\"><title>{2}</title><text x=\"{3}\" y=\"14\" class=\"t\">{2}</text>",
      kChartWidth, kChartHeight, Escape(title), kPad);
  double xLo = variants.front().sweepValue, xHi = variants.back().sweepValue;
  double yLo = std::numeric_limits<double>::infinity(), yHi = -yLo;
  for (const SimVariant& v : variants)
    for (const ModeStats& m : v.modes) {
      const double y = ReportFigures(m)[figure].value;
      yLo = std::min(yLo, y);
      yHi = std::max(yHi, y);
    }
  if (!(yHi > yLo)) yHi = yLo + 1;
  if (!(xHi > xLo)) xHi = xLo + 1;
  const double plotW = kChartWidth - kPad - 8, plotH = kChartHeight - kPad - 22;
  const auto X = [&](double x) { return kPad + plotW * (x - xLo) / (xHi - xLo); };
  const auto Y = [&](double y) { return 22 + plotH - plotH * (y - yLo) / (yHi - yLo); };
  const size_t modes = variants.front().modes.size();
  for (size_t mi = 0; mi < modes; ++mi) {
    std::string points;
    for (const SimVariant& v : variants) {
      if (mi >= v.modes.size()) continue;
      points += fmt::format("{:.1f},{:.1f} ", X(v.sweepValue), Y(ReportFigures(v.modes[mi])[figure].value));
    }
    const char* colour = kModeColours[mi % kModeColours.size()];
    svg += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>", points, colour);
    for (const SimVariant& v : variants)
      if (mi < v.modes.size())
        svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"/>", X(v.sweepValue),
                           Y(ReportFigures(v.modes[mi])[figure].value), colour);
  }
  const double axisY = 22 + plotH;
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" class=\"axis\"/>", kPad, axisY,
                     kPad + plotW);
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"l\">{}</text>", kPad, axisY + 14, Number(xLo));
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"l\" text-anchor=\"end\">{}</text>", kPad + plotW,
                     axisY + 14, Number(xHi));
  svg += fmt::format("<text x=\"{}\" y=\"30\" class=\"l\" text-anchor=\"end\">{}</text>", kPad - 4, Number(yHi));
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"l\" text-anchor=\"end\">{}</text>", kPad - 4, axisY,
                     Number(yLo));
  return svg + "</svg>";
}

// A day figure over the players' days, a line per mode.
std::string DayChart(const SimVariant& v, size_t figure, const std::string& title) {
  std::string svg = fmt::format(
      "<svg class=\"chart days\" xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
      "viewBox=\"0 0 {0} {1}\" role=\"img\"><title>{2}</title><text x=\"{3}\" y=\"14\" class=\"t\">{2}</text>",
      kChartWidth, kChartHeight, Escape(title), kPad);
  size_t days = 0;
  double yLo = 0, yHi = -std::numeric_limits<double>::infinity();
  for (const ModeStats& m : v.modes) {
    days = std::max(days, m.days.size());
    for (const DayStats& d : m.days) {
      const double y = DayFigures(d)[figure].value;
      yLo = std::min(yLo, y);
      yHi = std::max(yHi, y);
    }
  }
  if (days == 0) return svg + "<text x=\"40\" y=\"90\">no days</text></svg>";
  if (!(yHi > yLo)) yHi = yLo + 1;
  const double plotW = kChartWidth - kPad - 8, plotH = kChartHeight - kPad - 22;
  const double xHi = std::max<double>(2, static_cast<double>(days));
  const auto X = [&](double day) { return kPad + plotW * (day - 1) / (xHi - 1); };
  const auto Y = [&](double y) { return 22 + plotH - plotH * (y - yLo) / (yHi - yLo); };
  for (size_t mi = 0; mi < v.modes.size(); ++mi) {
    const ModeStats& m = v.modes[mi];
    const char* colour = kModeColours[mi % kModeColours.size()];
    std::string points;
    for (size_t d = 0; d < m.days.size(); ++d)
      points += fmt::format("{:.1f},{:.1f} ", X(static_cast<double>(d + 1)), Y(DayFigures(m.days[d])[figure].value));
    svg += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>", points, colour);
  }
  const double axisY = 22 + plotH;
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" class=\"axis\"/>", kPad, axisY,
                     kPad + plotW);
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"l\">day 1</text>", kPad, axisY + 14);
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"l\" text-anchor=\"end\">day {}</text>", kPad + plotW,
                     axisY + 14, days);
  svg += fmt::format("<text x=\"{}\" y=\"30\" class=\"l\" text-anchor=\"end\">{}</text>", kPad - 4, Number(yHi));
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"l\" text-anchor=\"end\">{}</text>", kPad - 4, axisY,
                     Number(yLo));
  return svg + "</svg>";
}

// The daily balance curves and the cash-out progress of a variant's players.
std::string DayCharts(const SimVariant& v) {
  if (v.modes.empty() || v.modes.front().days.empty()) return {};
  std::string html = "<div class=\"row\">";
  const auto figures = DayFigures(v.modes.front().days.front());
  for (size_t f = 0; f < figures.size(); ++f)
    html += DayChart(v, f, fmt::format("{} per player, by day", figures[f].label));
  return html + "</div>";
}

std::string DayTables(const SimVariant& v) {
  std::string html;
  for (const ModeStats& m : v.modes) {
    if (m.days.empty()) continue;
    html += "<h3>Day by day, " + ModeName(m) + " (means per player at the day's end)</h3><table><tr><th>day</th>";
    for (const DayFigure& f : DayFigures(m.days.front())) html += "<th>" + Escape(f.label) + "</th>";
    html += "</tr>";
    for (size_t d = 0; d < m.days.size(); ++d) {
      html += fmt::format("<tr><td>{}</td>", d + 1);
      for (const DayFigure& f : DayFigures(m.days[d])) html += fmt::format("<td>{:.{}f}</td>", f.value, f.decimals);
      html += "</tr>";
    }
    html += "</table>";
  }
  return html;
}

std::string FigureTable(const SimVariant& v) {
  std::string html = "<table><tr><th></th>";
  for (const ModeStats& m : v.modes) html += "<th>" + ModeName(m) + "</th>";
  html += "</tr>";
  if (v.modes.empty()) return html + "</table>";
  std::vector<std::vector<ReportFigure>> columns;
  for (const ModeStats& m : v.modes) columns.push_back(ReportFigures(m));
  for (size_t r = 0; r < columns.front().size(); ++r) {
    const std::string label = columns.front()[r].label;
    html += label.rfind("  ", 0) == 0 ? "<tr><td class=\"part\">" + Escape(label.substr(2)) + "</td>"
                                      : "<tr><td>" + Escape(label) + "</td>";
    for (const auto& column : columns) {
      const ReportFigure& f = column[r];
      html += f.percent ? fmt::format("<td>{:.{}f}%</td>", f.value * 100, f.decimals)
                        : fmt::format("<td>{:.{}f}</td>", f.value, f.decimals);
    }
    html += "</tr>";
  }
  return html + "</table>";
}

std::string Histograms(const SimVariant& v) {
  std::string html;
  const struct {
    const char* title;
    int which;
  } kinds[] = {{"cash per level", 0}, {"level duration (s)", 1}, {"lines per level", 2}};
  for (const auto& kind : kinds) {
    html += "<div class=\"row\">";
    for (size_t mi = 0; mi < v.modes.size(); ++mi) {
      const ModeStats& m = v.modes[mi];
      const std::string title = fmt::format("{}, {}", kind.title, ModeName(m));
      const char* colour = kModeColours[mi % kModeColours.size()];
      if (kind.which == 0) html += Histogram(m.cashSamples, title, colour);
      if (kind.which == 1) html += Histogram(m.durationSamples, title, colour);
      if (kind.which == 2) html += Histogram(m.lineSamples, title, colour);
    }
    html += "</div>";
  }
  return html;
}

}  // namespace

std::string HtmlReport(const SimOptions& o, const std::vector<SimVariant>& variants) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>bingo-sim report</title>"
      "<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse;margin:8px 0 16px}"
      "td,th{border:1px solid #ccc;padding:3px "
      "8px;text-align:right}td:first-child{text-align:left}td.part{padding-left:22px;color:#555}"
      ".row{display:flex;flex-wrap:wrap;gap:12px}.chart{background:#fafafa;border:1px solid #ddd}"
      ".t{font-size:12px;font-weight:bold}.l{font-size:10px;fill:#555}.axis{stroke:#888}"
      ".legend span{display:inline-block;width:12px;height:12px;margin:0 4px 0 12px}</style></head><body>\n";
  html += "<h1>bingo-sim report</h1>\n";
  html += fmt::format(
      "<p>{}{}</p>\n", Escape(ReportHeading(o)),
      o.days == 0 && o.block > 0 ? fmt::format(", a fresh player every {} levels", BlockLevels(o)) : std::string());
  for (const std::string& set : o.sets) html += "<p>Table value set: <code>" + Escape(set) + "</code></p>\n";
  html += "<p>" + Escape(kCountedSources) + "</p>\n";
  html += "<p class=\"legend\">";
  for (size_t i = 0; i < variants.front().modes.size(); ++i)
    html += fmt::format("<span style=\"background:{}\"></span>{}", kModeColours[i % kModeColours.size()],
                        ModeName(variants.front().modes[i]));
  html += "</p>\n";

  if (!o.sweep.empty() && variants.size() > 1) {
    html += "<h2>Sweep of " + Escape(o.sweep) + "</h2>\n<div class=\"row\">";
    const auto figures = ReportFigures(variants.front().modes.front());
    std::string parent;
    for (size_t f = 0; f < figures.size(); ++f) {
      const std::string key = figures[f].key;
      const std::string label = figures[f].label;
      const bool part = label.rfind("  ", 0) == 0;
      if (!part) parent = label;
      if (key == "durationMinSeconds" || key == "durationMaxSeconds") continue;
      html += SweepChart(variants, f, part ? parent + ": " + label.substr(2) : label);
    }
    html += "</div>\n";
  }

  // Histograms of every variant when there are few; of the first and the last of a sweep.
  for (size_t i = 0; i < variants.size(); ++i) {
    const SimVariant& v = variants[i];
    const bool drawn = variants.size() <= 3 || i == 0 || i + 1 == variants.size();
    html += "<h2>" + Escape(v.label.empty() ? std::string("Figures") : v.label) + "</h2>\n";
    html += FigureTable(v);
    if (drawn) html += DayCharts(v) + Histograms(v);
    html += DayTables(v);
  }
  html += "<p>Histograms are drawn from the first " + std::to_string(ModeStats::kMaxSamples) +
          " levels of each mode at most.";
  html += o.days > 0 ? " " + Escape(kDaysNote) : std::string(" The daily balance curves come with --days.");
  html += "</p>\n";
  html += "</body></html>\n";
  return html;
}
