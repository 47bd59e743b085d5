// The charts' x labels: side by side while they fit between their ticks, on end (with room
// below the plot) when they do not, and only every k-th when even their height is too much.
// Chromium checks the drawn page (SimHtmlReportTest); this checks the choice itself.
#include "sim/SimSvgChart.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Drawn {
  int labels = 0;
  int onEnd = 0;
  double height = 0;
};

Drawn Draw(const std::vector<std::string>& names) {
  SvgChart chart("ledger", "t", -0.5, static_cast<double>(names.size()) - 0.5, 0, 1, "x", "y");
  std::vector<std::pair<double, std::string>> ticks;
  for (size_t i = 0; i < names.size(); ++i) ticks.emplace_back(static_cast<double>(i), names[i]);
  chart.XTickLabels(ticks);
  const std::string svg = chart.Svg();
  Drawn d;
  // Each x label's tag, and whether it turns.
  for (size_t at = svg.find("class=\"l xl\""); at != std::string::npos; at = svg.find("class=\"l xl\"", at + 1)) {
    const size_t open = svg.rfind("<text", at), close = svg.find('>', at);
    ++d.labels;
    d.onEnd += svg.substr(open, close - open).find("rotate(-90") != std::string::npos ? 1 : 0;
  }
  const size_t height = svg.find("height=\"");
  if (height != std::string::npos) d.height = std::stod(svg.substr(height + 8));
  return d;
}

}  // namespace

TEST(SimSvgChart, XLabelsThatWouldTouchStandOnEndOrThinOut) {
  const std::vector<std::string> cash{
      "cell rewards", "settlement base", "settlement multiplier", "prize wheel", "sign-in and tasks",      "fly box",
      "lucky cards",  "SDK slot",        "scratch cards",         "shop",        "cash-out gears started", "net"};
  const struct {
    const char* what;
    std::vector<std::string> names;
    int labels, onEnd;
    bool taller;
  } cases[] = {
      {"three short names fit side by side", {"won", "scratched", "net"}, 3, 0, false},
      {"the cash chart's twelve long names stand on end", cash, 12, 12, true},
      {"sixty names, 4.6 px apart: every third", std::vector<std::string>(60, "level"), 20, 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawn d = Draw(c.names);
    EXPECT_EQ(d.labels, c.labels);
    EXPECT_EQ(d.onEnd, c.onEnd);
    if (c.taller) {
      // Room below the plot for the longest name on end, and the axis title under it.
      double widest = 0;
      for (const std::string& n : c.names) widest = std::max(widest, SvgChart::LabelWidth(n));
      EXPECT_GE(d.height, SvgChart::kTop + (SvgChart::kHeight - SvgChart::kTop - SvgChart::kBottom) + widest + 8);
    } else {
      EXPECT_EQ(d.height, SvgChart::kHeight);
    }
  }
}
