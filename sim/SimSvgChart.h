// Inline SVG charts for the simulator's HTML page: a plot frame with ticked, labelled axes and
// their units, and the few marks the page draws on it (lines, interval bands, bars, cells).
// Everything is drawn in the page itself; nothing is loaded from elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string SvgEscape(std::string_view text);
// A short form of `v` for tick labels (1.5k, 2M, 0.25).
std::string SvgNumber(double v);
// About `count` round values (steps of 1, 2 or 5 times a power of ten) covering [lo, hi].
std::vector<double> NiceTicks(double lo, double hi, int count = 5);

// One chart: `svg` holds the marks drawn so far; X() and Y() map data to the picture.
class SvgChart {
 public:
  static constexpr double kWidth = 340, kHeight = 210;
  static constexpr double kLeft = 52, kRight = 10, kTop = 24, kBottom = 40;

  // A chart of class "chart KIND" over [x0, x1] x [y0, y1] (the y range is widened to its
  // ticks), with the axes' titles.
  SvgChart(std::string kind, std::string title, double x0, double x1, double y0, double y1, std::string xTitle,
           std::string yTitle);

  double X(double x) const;
  double Y(double y) const;
  double PlotWidth() const { return kWidth - kLeft - kRight; }
  double PlotHeight() const { return kHeight - kTop - kBottom; }

  void Line(const std::vector<std::pair<double, double>>& points, const char* colour);
  void Dots(const std::vector<std::pair<double, double>>& points, const char* colour);
  // A shaded band between `lower` and `upper`, over the same xs.
  void Band(const std::vector<std::pair<double, double>>& lower, const std::vector<std::pair<double, double>>& upper,
            const char* colour);
  // A bar from y = base to y = top at data x, `width` data units wide.
  void Bar(double x, double width, double base, double top, const char* colour, std::string_view tip = {});
  // Raw SVG inside the plot.
  void Add(std::string_view svg) { marks_ += svg; }
  // The x ticks at the given values with these labels (instead of NiceTicks). Labels too wide
  // for the space between their ticks stand on end, read from below (the chart grows a margin
  // for them), and only every k-th is written when even then they would touch.
  void XTickLabels(std::vector<std::pair<double, std::string>> ticks) { xLabels_ = std::move(ticks); }
  // A label's width at the tick labels' 10 px, reckoned generously (the page's sans-serif
  // averages about half the font size a character).
  static double LabelWidth(std::string_view label);
  // The y ticks at the given values with these labels; the y range stays as given.
  void YTickLabels(std::vector<std::pair<double, std::string>> ticks);

  std::string Svg() const;

  static constexpr double kLabelSize = 10;  // the tick labels' font size ("l" in the page's style)

 private:
  std::string kind_, title_, xTitle_, yTitle_;
  double x0_, x1_, y0_, y1_;
  double givenY0_, givenY1_;
  std::vector<std::pair<double, std::string>> yLabels_;
  std::vector<std::pair<double, std::string>> xLabels_;
  std::string marks_;
};
