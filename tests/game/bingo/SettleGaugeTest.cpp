// The settlement gauge as template data: the multiples' check, the gauge read from a template
// (what is missing or malformed named by file and node, with defaults kept), and the pointer's
// place over its looping sweep.
#include "game/bingo/SettleGauge.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {
// Handed to ReadMultiples as the multiples in force, so the message for a refused list must name
// exactly these seven as kept.
constexpr std::array<int, 7> kKept{2, 3, 4, 5, 4, 3, 2};
}  // namespace

// A row ends in one of two ways: a value with an empty problem, or no value with a problem that
// gives the property, the cause and the kept multiples. The cause is matched as a fragment, so a
// row pins only the wording that tells it from the others.
TEST(SettleGaugeMultiples, SevenWholeNumbersOfAtLeastOneOrTheKeptOnes) {
  const struct {
    const char* json;
    // All zero can stand for a refusal because an accepted list holds no number below 1.
    std::array<int, 7> read;  // all zero: refused
    const char* problem;
  } cases[] = {
      {"[2, 3, 4, 5, 4, 3, 2]", {2, 3, 4, 5, 4, 3, 2}, ""},
      {"[1, 1, 1, 9, 1, 1, 1]", {1, 1, 1, 9, 1, 1, 1}, ""},
      {"[2, 3, 4, 5, 4, 3]", {}, "has 6 values, the gauge has 7 gears"},
      {"[2, 3, 4, 5, 4, 3, 2, 2]", {}, "has 8 values"},
      {"[]", {}, "has 0 values"},
      {"[2, 3, 0, 5, 4, 3, 2]", {}, "[2] is 0, a multiple is at least 1"},
      {"[2, 3, 4, 5, 4, 3, -2]", {}, "[6] is -2"},
      {"[2, \"x3\", 4, 5, 4, 3, 2]", {}, "[1] is \"x3\", not a whole number"},
      {"[2, 3, 4, 5.5, 4, 3, 2]", {}, "[3] is 5.5, not a whole number"},
      {"[2, 3, 4, 5.0, 4, 3, 2]", {}, "without a decimal point"},
      {"[2, 3, 4, null, 4, 3, 2]", {}, "[3] is null"},
      {"[2, 3, 4, 5, 4, 3, 9999999999]", {}, "[6] is 9999999999, out of range"},
      {"5", {}, "must be a list of 7 whole numbers, not number"},
      {"{\"0\": 2}", {}, "not object"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto read = SettleGauge::ReadMultiples(Json::parse(c.json), "UI/X.json:X", kKept, problem);
    if (c.read != std::array<int, 7>{}) {
      ASSERT_TRUE(read.has_value()) << c.json << ": " << problem;
      EXPECT_EQ(*read, c.read) << c.json;
      EXPECT_TRUE(problem.empty()) << c.json;
      continue;
    }
    EXPECT_FALSE(read.has_value()) << c.json;
    // rfind from position 0 matches only at the front, so file, node and property must open the
    // message.
    EXPECT_EQ(problem.rfind("UI/X.json:X: property 'multiple' ", 0), 0u) << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.json << ": " << problem;
    EXPECT_NE(problem.find("keeps the multiples [2, 3, 4, 5, 4, 3, 2]"), std::string::npos) << problem;
  }
}

// One loop takes 1.4 s: 0.7 s from the start to 248, then 0.7 s back towards -248, whatever the
// start was. From -100 the way out covers 348, so 0.35 s gives -100 + 174 = 74, while 1.05 s gives
// 248 - 248 = 0, and at 1.4 s the pointer is at -100 again.
TEST(SettleGaugeSweep, ThePointerRunsOutAndBackAtAnEvenPaceAndLoopsFromItsStart) {
  const struct {
    double seconds;
    float start;
    float x;
  } cases[] = {
      {0, -248, -248},       {0.35, -248, 0},   {0.7, -248, 248}, {1.05, -248, 0},
      {1.39999, -248, -248}, {1.4, -248, -248}, {1.75, -248, 0},  {14.0 + 0.7, -248, 248},
      {0, -100, -100},       {0.35, -100, 74},  {1.05, -100, 0},  {1.4, -100, -100},
  };
  // The tolerance is needed just before the loop ends: at 1.39999 s the pointer is still about
  // 0.007 short of -248.
  for (const auto& c : cases)
    EXPECT_NEAR(SettleGauge::PointerXAt(c.seconds, c.start), c.x, 0.05) << c.seconds << " from " << c.start;
}

// Gears count as spans from their left edge: Gear0 covers -200 to -100, which holds the start at
// -150, and Gear6 covers 140 to 248, so the turn falls on its right end and still counts. The
// Image ahead of SettleView makes the reader find the component by type, not by position.
TEST(SettleGaugeTemplate, ReadsTheMultiplesGearsAndPointerOfTheViewsTemplate) {
  const Json root = Json::parse(R"({
    "template": "Mox/ViewRoot",
    "components": [{"type": "Image"}, {"type": "SettleView", "properties": {"multiple": [1, 2, 3, 4, 5, 6, 7]}}],
    "children": [{"name": "Panel", "children": [{"name": "Gauge", "children": [
      {"name": "Gear0", "rect": {"anchoredPosition": [-200, 0], "sizeDelta": [100, 70]}},
      {"name": "Gear1", "rect": {"anchoredPosition": [-100, 0], "sizeDelta": [40, 70]}},
      {"name": "Gear2", "rect": {"anchoredPosition": [-60, 0]}},
      {"name": "Gear3", "rect": {"sizeDelta": [10, 70]}},
      {"name": "Gear4", "rect": {"anchoredPosition": [100, 0], "sizeDelta": [20, 70]}},
      {"name": "Gear5", "rect": {"anchoredPosition": [120, 0], "sizeDelta": [20, 70]}},
      {"name": "Gear6", "rect": {"anchoredPosition": [140, 0], "sizeDelta": [108, 70]}},
      {"name": "Handle", "rect": {"anchoredPosition": [-150, 62]}}]}]}]
  })");
  std::vector<std::string> problems;
  const SettleGauge gauge = SettleGauge::FromTemplate(root, "UI/Level/SettleView.json", problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(gauge.multiple, (std::array<int, 7>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FLOAT_EQ(gauge.handleStart, -150);
  // A rect leaves out what the rect transform defaults: position 0, size 100.
  EXPECT_FLOAT_EQ(gauge.gears[2].x, -60);
  EXPECT_FLOAT_EQ(gauge.gears[2].width, 100);
  EXPECT_FLOAT_EQ(gauge.gears[3].x, 0);
  EXPECT_FLOAT_EQ(gauge.gears[3].width, 10);
  EXPECT_EQ(gauge.GearAt(0), 0) << "the pointer starts at -150, on gear 0";
  EXPECT_EQ(gauge.GearAt(0.7), 6) << "and turns at 248, on gear 6";
}

// Four faults sit in one template: a zero multiple, a malformed Gear1, and no Gear3 or Handle.
// Each must give one entry, and none may stop the rest from being read.
TEST(SettleGaugeTemplate, WhatCannotBeReadIsNamedAndKeepsItsDefault) {
  const Json root = Json::parse(R"({
    "components": [{"type": "SettleView", "properties": {"multiple": [2, 3, 0, 5, 4, 3, 2]}}],
    "children": [{"name": "Panel", "children": [{"name": "Gauge", "children": [
      {"name": "Gear0", "rect": {"anchoredPosition": [-257, 0], "sizeDelta": [72, 70]}},
      {"name": "Gear1", "rect": {"anchoredPosition": "left"}},
      {"name": "Gear2", "rect": {"anchoredPosition": [-113, 0], "sizeDelta": [72, 70]}},
      {"name": "Gear4", "rect": {"anchoredPosition": [41, 0], "sizeDelta": [72, 70]}},
      {"name": "Gear5", "rect": {"anchoredPosition": [113, 0], "sizeDelta": [72, 70]}},
      {"name": "Gear6", "rect": {"anchoredPosition": [185, 0], "sizeDelta": [72, 70]}}]}]}]
  })");
  std::vector<std::string> problems;
  const SettleGauge gauge = SettleGauge::FromTemplate(root, "UI/Level/SettleView.json", problems);
  const auto named = [&](const std::string& text) {
    for (const std::string& p : problems)
      if (p.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(named("UI/Level/SettleView.json:SettleView: property 'multiple' [2] is 0")) << problems.front();
  EXPECT_TRUE(named("UI/Level/SettleView.json:SettleView/Panel/Gauge/Gear1 rect"));
  EXPECT_TRUE(named("UI/Level/SettleView.json:SettleView/Panel/Gauge/Gear3: no such node"));
  EXPECT_TRUE(named("UI/Level/SettleView.json:SettleView/Panel/Gauge/Handle: no such node"));
  EXPECT_EQ(problems.size(), 4u);
  EXPECT_EQ(gauge.multiple, SettleGauge::kDefaultMultiple);
  EXPECT_FLOAT_EQ(gauge.handleStart, -SettleGauge::kHandleX);
  // The missing and the malformed gear are never under the pointer: that stretch reads gear 0.
  EXPECT_EQ(SettleGauge::GearIndexAt(0, gauge.gears), 0);
  // Gear1 would have covered -185 to -113, so -150 falls in its gap, while -100 lies inside Gear2,
  // which runs from -113 to -41.
  EXPECT_EQ(SettleGauge::GearIndexAt(-150, gauge.gears), 0);
  EXPECT_EQ(SettleGauge::GearIndexAt(-100, gauge.gears), 2);

  for (const char* broken :
       {R"([1, 2])", R"({"components": [{"type": "Image"}]})", R"({"components": "SettleView"})"}) {
    // The vector is shared by the three passes, so entries left from the pass before would satisfy
    // the check below.
    problems.clear();
    const SettleGauge none = SettleGauge::FromTemplate(Json::parse(broken), "UI/Level/SettleView.json", problems);
    EXPECT_FALSE(problems.empty()) << broken;
    EXPECT_EQ(none.multiple, SettleGauge::kDefaultMultiple) << broken;
    // Halfway out, with no gear nodes in the template at all, the index still falls back to 0.
    EXPECT_EQ(none.GearAt(0.35), 0) << broken;
  }
}
