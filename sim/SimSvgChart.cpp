// Drawing the HTML page's charts.
#include "sim/SimSvgChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

// Works byte by byte, which suits UTF-8 because the bytes of a longer sequence never equal one of
// these ASCII characters. The result fits element text and attributes in double quotes.
std::string SvgEscape(std::string_view text) {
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

// Shortens a value for an axis label, choosing the form by its size without the sign: 1500000
// gives "1.5M", 12300 gives "12.3k", 2500 gives "2500", 3.14159 gives "3.14" and 0.05 stays
// "0.05".
std::string SvgNumber(double v) {
  const double a = std::fabs(v);
  const auto trim = [](std::string s) {
    // Only text with a decimal point is trimmed, otherwise "100" would lose its zeros. "2.00"
    // loses the zeros and then the point.
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  };
  if (a >= 1e6) return trim(fmt::format("{:.2f}", v / 1e6)) + "M";
  if (a >= 1e4) return trim(fmt::format("{:.1f}", v / 1e3)) + "k";
  // Whole numbers are caught here, 0 included, before the forms with decimals.
  if (a >= 100 || v == std::trunc(v)) return fmt::format("{:.0f}", v);
  if (a >= 1) return trim(fmt::format("{:.2f}", v));
  return trim(fmt::format("{:.4f}", v));
}

// Picks the smallest step of 1, 2, 5 or 10 times a power of ten that is at least the range divided
// by count. For 0 to 47 and count 5 the raw step is 9.4, so the step is 10 and the ticks run from
// 0 to 50. Bad ends give an empty list, which callers must expect.
std::vector<double> NiceTicks(double lo, double hi, int count) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
  if (hi < lo) std::swap(lo, hi);
  // An empty range would give a raw step of 0, whose logarithm is not finite.
  if (hi == lo) hi = lo + 1;
  const double raw = (hi - lo) / std::max(1, count);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  std::vector<double> ticks;
  // Starts at the multiple of the step at or below lo and may pass hi by up to half a step, which
  // also absorbs rounding in the repeated addition. At most 50 ticks are made. A sum that misses
  // zero by a hair is set to 0, so its label reads "0".
  for (double t = std::floor(lo / step) * step; t <= hi + step * 0.5 && ticks.size() < 50; t += step)
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
  return ticks;
}

// An x range that is empty or reversed becomes one unit wide, so that X never divides by zero; the
// y range gets the same care below.
SvgChart::SvgChart(std::string kind, std::string title, double x0, double x1, double y0, double y1, std::string xTitle,
                   std::string yTitle)
    : kind_(std::move(kind)),
      title_(std::move(title)),
      xTitle_(std::move(xTitle)),
      yTitle_(std::move(yTitle)),
      x0_(x0),
      x1_(x1 > x0 ? x1 : x0 + 1) {
  if (!std::isfinite(y0) || !std::isfinite(y1)) y0 = 0, y1 = 1;
  // A flat or reversed range gets a top a tenth above its bottom: 50 to 50 becomes 50 to 55, and 0
  // to 0 becomes 0 to 1.
  if (!(y1 > y0)) y1 = y0 + (y0 == 0 ? 1 : std::fabs(y0) * 0.1);
  // Kept before the ticks widen the axis, because YTickLabels goes back to these ends.
  givenY0_ = y0;
  givenY1_ = y1;
  const std::vector<double> ticks = NiceTicks(y0, y1);
  for (double t : ticks) yLabels_.emplace_back(t, SvgNumber(t));
  // The axis stretches to the outer ticks but never shrinks below the data: data up to 47 with a
  // last tick at 50 gives an axis up to 50.
  y0_ = std::min(y0, ticks.empty() ? y0 : ticks.front());
  y1_ = std::max(y1, ticks.empty() ? y1 : ticks.back());
}

// Replaces the round ticks and undoes the widening made for them. Call it before drawing marks:
// they are turned into pixels when added, so those already drawn would keep the old scale.
void SvgChart::YTickLabels(std::vector<std::pair<double, std::string>> ticks) {
  yLabels_ = std::move(ticks);
  y0_ = givenY0_;
  y1_ = givenY1_;
}

double SvgChart::X(double x) const { return kLeft + PlotWidth() * (x - x0_) / (x1_ - x0_); }
// SVG's y grows downwards, so y0_ lands on the plot's bottom edge and y1_ on kTop. Neither X nor Y
// clamps, so a value outside the range falls outside the plot.
double SvgChart::Y(double y) const { return kTop + PlotHeight() - PlotHeight() * (y - y0_) / (y1_ - y0_); }

// Joins the points in the order given. Each drawing call appends to marks_, so later marks lie on
// top of earlier ones.
void SvgChart::Line(const std::vector<std::pair<double, double>>& points, const char* colour) {
  std::string p;
  for (const auto& [x, y] : points) p += fmt::format("{:.1f},{:.1f} ", X(x), Y(y));
  marks_ +=
      fmt::format("<polyline class=\"mark\" points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>", p, colour);
}

void SvgChart::Dots(const std::vector<std::pair<double, double>>& points, const char* colour) {
  for (const auto& [x, y] : points)
    marks_ +=
        fmt::format("<circle class=\"mark\" cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"/>", X(x), Y(y), colour);
}

void SvgChart::Band(const std::vector<std::pair<double, double>>& lower,
                    const std::vector<std::pair<double, double>>& upper, const char* colour) {
  // Each lower point needs its upper partner, so unequal lists draw nothing.
  if (lower.empty() || lower.size() != upper.size()) return;
  std::string p;
  for (const auto& [x, y] : upper) p += fmt::format("{:.1f},{:.1f} ", X(x), Y(y));
  // The lower edge is walked backwards after the upper one, so the outline goes round the band
  // instead of crossing itself.
  for (auto it = lower.rbegin(); it != lower.rend(); ++it)
    p += fmt::format("{:.1f},{:.1f} ", X(it->first), Y(it->second));
  marks_ += fmt::format("<polygon class=\"band\" points=\"{}\" fill=\"{}\" fill-opacity=\"0.18\" stroke=\"none\"/>", p,
                        colour);
}

// x is the bar's centre and width is in x units: x 3 with width 0.8 covers 2.6 to 3.4. Base and
// top may come in either order, so bars below the base work too. A very narrow bar is still drawn
// half a pixel wide.
void SvgChart::Bar(double x, double width, double base, double top, const char* colour, std::string_view tip) {
  const double left = X(x - width / 2), right = X(x + width / 2);
  const double a = Y(std::max(base, top)), b = Y(std::min(base, top));
  marks_ +=
      fmt::format("<rect class=\"mark\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">",
                  left, a, std::max(right - left, 0.5), std::max(b - a, 0.0), colour);
  // A title inside the rect is what browsers show as its tooltip, so the rect is closed only after
  // it.
  if (!tip.empty()) marks_ += "<title>" + SvgEscape(tip) + "</title>";
  marks_ += "</rect>";
}

double SvgChart::LabelWidth(std::string_view label) {
  // Characters, not bytes (a UTF-8 sequence is one).
  size_t chars = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte "é" counts as
  // one.
  for (unsigned char c : label) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  // An estimate from an average letter width, as no font is measured here; Svg uses it to choose
  // the label layout.
  return 0.62 * kLabelSize * static_cast<double>(chars);
}

// Builds the whole picture from the stored state without changing it. Later elements cover earlier
// ones, so the order is grid, x ticks and labels, marks, then axis lines.
std::string SvgChart::Svg() const {
  const double bottom = kTop + PlotHeight(), right = kLeft + PlotWidth();
  // x ticks: the given labels, or round values.
  std::vector<std::pair<double, std::string>> xs = xLabels_;
  // NiceTicks may go past both ends, and the x axis is not widened for its ticks as the y axis is,
  // so those outside are dropped. The small margin keeps ticks that miss an end through rounding.
  if (xs.empty())
    for (double t : NiceTicks(x0_, x1_))
      if (t >= x0_ - 1e-9 && t <= x1_ + 1e-9) xs.emplace_back(t, SvgNumber(t));
  // How the labels fit: side by side when each is narrower than the space to its neighbours,
  // else on end, every k-th when even their height is more than that space.
  std::vector<double> at;
  at.reserve(xs.size());
  for (const auto& [t, label] : xs) at.push_back(X(t));
  // Sorted only to find the narrowest space between neighbours, since the given labels may come in
  // any order.
  std::sort(at.begin(), at.end());
  // Starting from the full width leaves a single label the whole chart as its space.
  double spacing = kWidth, widest = 0;
  for (size_t i = 1; i < at.size(); ++i) spacing = std::min(spacing, at[i] - at[i - 1]);
  for (const auto& [t, label] : xs) widest = std::max(widest, LabelWidth(label));
  const double gap = 4, lineHeight = kLabelSize + 3;
  const bool onEnd = widest + gap > spacing;
  // With a line height of 13 and a spacing of 5 this is 3, so every third label is written. Two
  // ticks at the same place give spacing 0, which must not be divided by.
  const size_t every = onEnd && spacing > 0 ? static_cast<size_t>(std::ceil(lineHeight / spacing)) : 1;
  const double labelsEnd = onEnd ? bottom + 8 + widest : bottom + 14;
  // Long upright labels make the picture taller instead of squeezing the plot; the extra 22 leaves
  // room for the axis title.
  const double height = std::max(kHeight, labelsEnd + 22);

  std::string svg = fmt::format(
      "<svg class=\"chart {0}\" xmlns=\"http://www.w3.org/2000/svg\" width=\"{1}\" height=\"{2}\" "
      "viewBox=\"0 0 {1} {2}\" role=\"img\"><title>{3}</title><text x=\"{4}\" y=\"14\" class=\"t\">{3}</text>",
      kind_, kWidth, height, SvgEscape(title_), kLeft);
  // Grid and y ticks.
  for (const auto& [t, label] : yLabels_) {
    const double y = Y(t);
    svg +=
        fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" class=\"grid\"/>", kLeft, y, right);
    svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"l\" text-anchor=\"end\">{}</text>", kLeft - 4, y + 3,
                       SvgEscape(label));
  }
  for (size_t i = 0; i < xs.size(); ++i) {
    const auto& [t, label] = xs[i];
    const double x = X(t);
    svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" class=\"axis\"/>", x, bottom,
                       bottom + 4);
    // The tick line above is drawn for each position; only the text is thinned out.
    if (i % every != 0) continue;
    if (onEnd) {
      // On end, its last letter under the tick (a third of its height past the middle, so
      // that the letters' middle line is the tick).
      const double y = bottom + 8, base = x + kLabelSize / 3;
      svg += fmt::format(
          "<text x=\"{0:.1f}\" y=\"{1:.1f}\" class=\"l xl\" text-anchor=\"end\" transform=\"rotate(-90 {0:.1f} "
          "{1:.1f})\">{2}</text>",
          base, y, SvgEscape(label));
    } else {
      svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"l xl\" text-anchor=\"middle\">{}</text>", x,
                         bottom + 14, SvgEscape(label));
    }
  }
  // Drawn before the axis lines, so a bar's foot does not hide the axis.
  svg += marks_;
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" class=\"axis\"/>", kLeft, bottom,
                     right);
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2:.1f}\" class=\"axis\"/>", kLeft, kTop, bottom);
  // Placed from the picture's bottom edge, so it moves down when upright labels add height.
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"l u\" text-anchor=\"middle\">{}</text>",
                     kLeft + PlotWidth() / 2, height - 6, SvgEscape(xTitle_));
  // Turned about its own anchor point, so it stays centred on the plot's height.
  svg += fmt::format(
      "<text x=\"12\" y=\"{0:.1f}\" class=\"l u\" text-anchor=\"middle\" transform=\"rotate(-90 12 "
      "{0:.1f})\">{1}</text>",
      kTop + PlotHeight() / 2, SvgEscape(yTitle_));
  return svg + "</svg>";
}
