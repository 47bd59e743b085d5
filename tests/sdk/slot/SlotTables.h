// Small slot tables for the slot tests: strips given as (symbol, weight) per position, a fixed
// set of symbols (the seven 101, coins 201 and 202, cash 301 and 302, each worth 10 guarantee
// points) and the special combinations and limits a test needs.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace slottest {

using Json = nlohmann::ordered_json;
using Strip = std::vector<std::pair<int, int>>;  // (symbol, weight) per position

struct Special {
  std::vector<int> match;
  int rewardType = 2;  // cash
  int obtainType = 1;
  int reward = 5;
  int mode = 1;  // jackpot
  int weight = 1;
};

struct Limits {
  int video = 0, cd = 0, spinCd = 0, prizeProgress = 100;
};

inline Json Items() {
  Json items = Json::object();
  auto add = [&](int id, int type, const char* icon, float lo, float hi) {
    items[std::to_string(id)] = {
        {"Id", id}, {"Type", type}, {"Icon", icon}, {"IconScale", 1}, {"RewardRange", {lo, hi}}, {"Prize", 10}};
  };
  add(101, 0, "sym_seven", 0, 0);
  add(201, 1, "sym_coin", 20, 60);
  add(202, 1, "sym_coins", 80, 200);
  add(301, 2, "sym_cash", 0.1f, 0.5f);
  add(302, 2, "sym_cash_stack", 0.5f, 1.0f);
  return items;
}

inline Json Table(const std::array<Strip, 3>& strips, const std::vector<Special>& specials, Limits limits = {}) {
  Json rells = Json::array();
  for (size_t i = 0; i < strips[0].size(); ++i) {
    Json row = Json::object();
    for (int r = 0; r < 3; ++r) {
      const auto& [symbol, weight] = strips[static_cast<size_t>(r)][i];
      row["Rell" + std::to_string(r + 1)] = {symbol, weight, static_cast<int>(i)};
    }
    rells.push_back(row);
  }
  Json special = Json::array();
  for (const Special& s : specials)
    special.push_back({{"Match", s.match},
                       {"RewardType", s.rewardType},
                       {"ObtainType", s.obtainType},
                       {"Reward", s.reward},
                       {"RewardMode", s.mode},
                       {"Weight", s.weight}});
  auto kv = [](int v) { return Json{{"Key", "k"}, {"Value", v}}; };
  return {{"Rells", rells},
          {"Items", Items()},
          {"SpecialReward", special},
          {"General",
           {{"VideoInterval", kv(limits.video)},
            {"CdInterval", kv(limits.cd)},
            {"SpinCD", kv(limits.spinCd)},
            {"PrizeProgress", kv(limits.prizeProgress)}}}};
}

// Strips that always stop on one symbol per reel (the others weigh 0 but are there to force).
inline std::array<Strip, 3> Fixed(int a, int b, int c) {
  auto strip = [](int keep) {
    Strip s;
    for (int id : {201, 101, 301, 202, 302}) s.push_back({id, id == keep ? 1 : 0});
    return s;
  };
  return {strip(a), strip(b), strip(c)};
}

}  // namespace slottest
