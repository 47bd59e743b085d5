// The settlement gauge in bingo-sim: a sweep of one gear's multiple moves the doubled extra per
// level by the step times the base reward times the share of the pointer's time on that gear,
// and nothing else; setting the shipped value plays the shipped run; --set writes a private
// copy of the view's template and never the folder's own; a broken list is logged and the
// gauge's defaults kept; template values that name nothing or have another kind are refused.
#include "tests/sim/SimProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* kMultiple = "UI/Level/SettleView.SettleView.multiple";

// The simulator run as a child process (SimProgram.h), under a suite name of its own.
class SimGauge : public SimProgram {};

}  // namespace

TEST_F(SimGauge, SweepingAGearsMultipleMovesTheDoubledExtraByItsShareOfThePointersTime) {
  // The share of the pointer's time over gear 3, from the shipped template's rects: the pointer
  // runs at one pace between -248 and 248 both ways.
  const auto view = Json::parse(Read(fs::path(BINGO_SOURCE_DIR) / "resources/UI/Level/SettleView.json"));
  const Json* gauge = nullptr;
  for (const Json& panel : view["children"])
    if (panel["name"] == "Panel")
      for (const Json& child : panel["children"])
        if (child["name"] == "Gauge") gauge = &child;
  ASSERT_NE(gauge, nullptr);
  double left = 0, width = 0;
  for (const Json& node : (*gauge)["children"]) {
    if (node["name"] == "Gear3") {
      left = node["rect"]["anchoredPosition"][0].get<double>();
      width = node["rect"]["sizeDelta"][0].get<double>();
    }
    if (node["name"] == "Handle") {
      ASSERT_EQ(node["rect"]["anchoredPosition"][0].get<double>(), -248);
    }
  }
  const double share = (std::min(left + width, 248.0) - std::max(left, -248.0)) / 496.0;
  ASSERT_GT(share, 0.0);
  ASSERT_NE(share, 1.0 / 7) << "the shipped middle gear is wider than the others";

  const SimRun sweep = Sim(std::string("--levels 12000 --mode 1 --double 1 --jobs 4 --format json --sweep '") +
                           kMultiple + "[3]=5:9:2'");
  ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
  EXPECT_TRUE(sweep.err.empty()) << sweep.err;
  const Json variants = Json::parse(sweep.out)["variants"];
  ASSERT_EQ(variants.size(), 3u);
  const auto figure = [&](size_t v, const char* key) { return variants[v]["modes"][0][key].get<double>(); };
  const double base = figure(0, "settlementBasePerLevel");
  const double step = figure(1, "settlementMultiplierPerLevel") - figure(0, "settlementMultiplierPerLevel");
  // Every level doubled: each step of 2 adds 2 x base on the levels whose video rewarded over
  // gear 3. A uniform draw over the seven gears would give 2 x base / 7, 14% less.
  EXPECT_NEAR(step / (2 * base * share), 1.0, 0.05) << "step " << step << ", base " << base << ", share " << share;
  EXPECT_NEAR(figure(2, "settlementMultiplierPerLevel") - figure(1, "settlementMultiplierPerLevel"), step, 1e-5)
      << "the same levels meet gear 3 whatever it pays";
  EXPECT_NEAR(figure(1, "cashPerLevel") - figure(0, "cashPerLevel"), step, 1e-5);

  // Nothing but the settlement's extra and the cash totals over it moves (nor their
  // intervals, the cash flows and the cash paid out beside the ad revenue).
  const auto moves = [](const std::string& key) {
    return key == "settlementMultiplierPerLevel" || key == "cashPerLevel" || key == "cashPerTicket" ||
           key == "cashPaidPerPlayerDay";
  };
  for (size_t v = 1; v < 3; ++v) {
    const Json& mode = variants[v]["modes"][0];
    for (const auto& [key, value] : variants[0]["modes"][0].items()) {
      if (moves(key)) continue;
      if (key == "ci95" || key == "business") {
        for (const auto& [inner, entry] : value.items()) {
          if (!moves(inner)) {
            EXPECT_EQ(mode[key][inner], entry) << key << "." << inner << " of variant " << v;
          }
        }
      } else if (key == "sourcesAndSinks") {
        for (size_t c = 0; c < value.size(); ++c) {
          if (value[c]["currency"] == "cash") {
            for (size_t f = 0; f < value[c]["sources"].size(); ++f) {
              if (value[c]["sources"][f]["name"] != "settlement multiplier") {
                EXPECT_EQ(mode[key][c]["sources"][f]["perLevel"], value[c]["sources"][f]["perLevel"]);
              }
            }
          } else {
            EXPECT_EQ(mode[key][c], value[c]) << value[c]["currency"] << " of variant " << v;
          }
        }
      } else if (key == "warnings") {
        for (size_t w = 0; w < value.size(); ++w) {
          if (value[w].get<std::string>().find("cash") == std::string::npos) {
            EXPECT_EQ(mode[key][w], value[w]);
          }
        }
      } else {
        EXPECT_EQ(mode[key], value) << key << " of variant " << v;
      }
    }
  }
}

TEST_F(SimGauge, SettingTheShippedValueGivesTheShippedReport) {
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const std::string run = std::string("--levels 300 --block 100 --double 0.5 --format json --jobs ") + jobs;
    const SimRun plain = Sim(run);
    const SimRun same = Sim(run + " --set '" + kMultiple + "[3]=5' --set '" + kMultiple + "=[2,3,4,5,4,3,2]'");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(Played(same), Played(plain));
    EXPECT_TRUE(same.err.empty()) << same.err;
  }
}

TEST_F(SimGauge, ASetPlaysAPrivateCopyOfTheTemplateAndLeavesTheFoldersOwnAlone) {
  const fs::path resources = dir_ / "resources";
  fs::copy(fs::path(BINGO_SOURCE_DIR) / "resources", resources, fs::copy_options::recursive);
  const fs::path file = resources / "UI/Level/SettleView.json";
  const std::string before = Read(file);
  const auto written = fs::last_write_time(file);
  const std::string run =
      "--levels 200 --mode 1 --double 1 --jobs 1 --format json --resources '" + resources.string() + "'";
  const auto extra = [](const SimRun& r) {
    return Json::parse(r.out)["modes"][0]["settlementMultiplierPerLevel"].get<double>();
  };
  const SimRun plain = Sim(run);
  const SimRun all50 = Sim(run + " --set '" + kMultiple + "=[50,50,50,50,50,50,50]'");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(all50.exitCode, 0) << all50.err;
  const double base = Json::parse(all50.out)["modes"][0]["settlementBasePerLevel"].get<double>();
  EXPECT_NEAR(extra(all50), 49 * base, 1e-4) << "every gear pays 50";
  EXPECT_LT(extra(plain), 5 * base);
  EXPECT_EQ(Read(file), before);
  EXPECT_EQ(fs::last_write_time(file), written);
  EXPECT_FALSE(fs::is_symlink(resources / "UI"));
  EXPECT_EQ(Sim(run).out, plain.out) << "the folder plays as before";
}

TEST_F(SimGauge, ABrokenListOfMultiplesIsLoggedAndTheGaugeKeepsItsDefaults) {
  const std::string run = "--levels 200 --mode 2 --double 1 --jobs 1 --format json";
  const SimRun plain = Sim(run);
  const SimRun zero = Sim(run + " --set '" + kMultiple + "[3]=0'");
  ASSERT_EQ(zero.exitCode, 0) << zero.err;
  EXPECT_NE(zero.err.find("UI/Level/SettleView.json:SettleView: property 'multiple' [3] is 0"), std::string::npos)
      << zero.err;
  EXPECT_EQ(Played(zero), Played(plain)) << "the defaults are the shipped multiples";

  // A folder of tables alone has no template: the run says so and goes on.
  const fs::path tables = dir_ / "tables";
  fs::create_directories(tables);
  fs::copy(fs::path(BINGO_SOURCE_DIR) / "resources/Config", tables / "Config", fs::copy_options::recursive);
  const SimRun bare = Sim(run + " --resources '" + tables.string() + "'");
  EXPECT_EQ(bare.exitCode, 0) << bare.err;
  EXPECT_NE(bare.err.find("no settlement template UI/Level/SettleView.json"), std::string::npos) << bare.err;
}

TEST_F(SimGauge, TemplateValuesThatNameNothingOrHaveAnotherKindAreRefused) {
  const struct {
    std::string args;
    const char* message;
  } bad[] = {
      {"--set UI/Level/SettleView.NoView.multiple=3", "the template UI/Level/SettleView has no component \"NoView\""},
      {"--set UI/Level/SettleView.SettleView.speed=3", "the component \"SettleView\" has no property \"speed\""},
      {"--set UI/Level/SettleView.Image.sprite=x", "has no component \"Image\""},
      {std::string("--set ") + kMultiple + "[7]=3", "the list \"multiple\" has no element [7] (it has 7)"},
      {std::string("--set ") + kMultiple + "[x]=3", "is not TABLE.ROW.MEMBER or TABLE.ROW.MEMBER[INDEX]"},
      {std::string("--set ") + kMultiple + "[-1]=3", "is not TABLE.ROW.MEMBER or TABLE.ROW.MEMBER[INDEX]"},
      {std::string("--set ") + kMultiple + "[3=3", "is not TABLE.ROW.MEMBER or TABLE.ROW.MEMBER[INDEX]"},
      {std::string("--set ") + kMultiple + "[3]=many", "expected a whole number, got string"},
      {std::string("--set ") + kMultiple + "[3]=2.5", "expected a whole number, got a number"},
      {std::string("--set ") + kMultiple + "=3", "expected array, got a whole number"},
      {std::string("--sweep ") + kMultiple + "=1:3:1", "expected array, got a whole number"},
      {"--set SystemConfig.LevelBallAmount.Value[0]=3", "\"Value\" is not a list but a whole number"},
      {"--set UI/Level/NoView.SettleView.multiple[0]=2", "there is no table UI/Level/NoView"},
      {"--set NoFolder/NoView.SettleView.multiple[0]=2", "there is no table NoFolder/NoView"},
      {"--set UI/../SettleView.SettleView.multiple[0]=2", "TABLE must be a file inside the resources"},
      {"--set /tmp/SettleView.SettleView.multiple[0]=2", "TABLE must be a file inside the resources"},
  };
  for (const auto& b : bad) {
    // The option's value quoted, as a shell would need it.
    const size_t space = b.args.find(' ');
    const SimRun run = Sim("--levels 5 " + b.args.substr(0, space) + " '" + b.args.substr(space + 1) + "'");
    EXPECT_EQ(run.exitCode, 2) << b.args;
    EXPECT_NE(run.err.find(b.message), std::string::npos) << b.args << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << b.args;
  }
  const SimRun help = Sim("--help");
  EXPECT_NE(help.out.find("UI/Level/SettleView.SettleView.multiple[3]=8"), std::string::npos) << help.out;
}
