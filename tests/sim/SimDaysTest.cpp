// A simulated player over days: the ticket recovery and shop rules, and the program's day-by-day
// report (the sign-in calendar over a week, sessions short of tickets, the shop, cash-out gears,
// the same report for any number of processes).
#include "tests/sim/SimProgram.h"

#include "sim/SimOptions.h"
#include "sim/SimTickets.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine::money_literals;

namespace {

// Reads the table afresh from the shipped resources on each call, so expected values follow the
// tables as they stand and know nothing of a run's --set overrides. Malformed or empty text makes
// parse throw, which fails the calling test.
nlohmann::json Table(const char* name) {
  return nlohmann::json::parse(
      SimProgram::Read(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" / "Config" / name));
}

}  // namespace

// Each case replays a list of play times on a fresh counter and checks the final count. Long play
// from 15 tickets covers 33 whole intervals in 10000 s, yet only 5 tickets fit below the cap of
// 20.
TEST(SimTickets, RecoverWhilePlayingBelowTheCap) {
  struct Case {
    const char* what;
    int start;
    std::vector<double> runs;  // seconds of play, a session each when `sessions`
    bool sessions;
    int expected;
  };
  // One ticket every 300 s below a cap of 20.
  const Case cases[] = {
      {"one interval gives one ticket", 10, {300}, false, 11},
      {"just short of it gives none", 10, {299.5}, false, 10},
      {"time adds up over several runs", 10, {100, 100, 100}, false, 11},
      {"long play stops at the cap", 15, {10000}, false, 20},
      {"none at the cap", 20, {10000}, false, 20},
      {"none above the cap", 25, {10000}, false, 25},
      {"a new launch starts the countdown again", 10, {200, 200}, true, 10},
  };
  for (const Case& c : cases) {
    SimTickets tickets(c.start, 300, 20);
    for (double seconds : c.runs) {
      // Restarting before each run drops the seconds gathered so far: 200 s and 200 s would make
      // one ticket if they added up, but no single session reaches 300 s.
      if (c.sessions) tickets.StartSession();
      tickets.Run(seconds);
    }
    EXPECT_EQ(tickets.count(), c.expected) << c.what;
  }

  // A countdown begun below the cap ends with +1 even when tickets won meanwhile reached it.
  SimTickets tickets(19, 300, 20);
  // Leaves 200 s on the countdown that began at 19 tickets. Add then lifts the count to 24, the
  // pending ticket makes 25, and no further countdown starts in the 800 s that remain.
  tickets.Run(100);
  tickets.Add(5);
  tickets.Run(1000);
  EXPECT_EQ(tickets.count(), 25);
  // Only tickets given by time count as recovered; the five from Add do not.
  EXPECT_EQ(tickets.recovered(), 1);
  // Spending below the cap starts the next one.
  tickets.Spend(10);
  // Spending 10 of 25 leaves 15, below the cap, so 600 s hold two whole intervals and give 17.
  tickets.Run(600);
  EXPECT_EQ(tickets.count(), 17);
}

TEST(SimTickets, TheShopOfferAShortPlayerTakes) {
  using Type = ShopConfig::CostType;
  // Fills just the fields that the choice is tested on. The struct keeps the cost type as a plain
  // int, hence the cast.
  const auto offer = [](int key, int amount, int cost, Type type) {
    ShopConfig::ShopItemStruct o;
    o.Key = key;
    o.Amount = amount;
    o.Cost = cost;
    o.CostType = static_cast<int>(type);
    return o;
  };
  // The order matters: 9000 coins would pay for both coin offers, and the test expects key 2
  // because it stands before key 3.
  const std::vector<ShopConfig::ShopItemStruct> offers{offer(1, 5, 0, Type::Video), offer(2, 10, 2000, Type::Coin),
                                                       offer(3, 30, 5000, Type::Coin), offer(4, 20, 1, Type::Cash)};
  struct Case {
    const char* what;
    double coins;
    engine::Money cash;
    bool video, buys;
    int expectedKey;  // 0: nothing
  };
  const Case cases[] = {
      {"a video watcher takes the video offer", 0, 0_cash, true, false, 1},
      {"the video comes first for a buyer too", 9000, 9_cash, true, true, 1},
      {"a buyer takes the first coin offer the coins pay for", 9000, 9_cash, false, true, 2},
      {"exactly the price pays", 2000, 0_cash, false, true, 2},
      {"short of coins, the cash offer", 1999, 1_cash, false, true, 4},
      {"short of both, nothing", 1999, 0.99_cash, false, true, 0},
      {"a player who doesn't buy takes nothing", 9000, 9_cash, false, false, 0},
  };
  for (const Case& c : cases) {
    const ShopPurchase p = ChooseShopOffer(offers, c.coins, c.cash, c.video, c.buys);
    // The offer is tested before it is read because two of the cases choose nothing; those are
    // compared as key 0.
    EXPECT_EQ(p.offer ? p.offer->Key : 0, c.expectedKey) << c.what;
    // The flag must agree with the offer chosen: key 1 is the one offer in the list paid for with
    // a video.
    EXPECT_EQ(p.video, c.expectedKey == 1) << c.what;
  }
}

// The expected rewards are rebuilt from the shipped tables, day by day, and then compared with the
// totals the report implies. With a single player the daily means are that player's own counts.
TEST_F(SimProgram, DaysReproduceTheSignInCalendarOverAWeek) {
  // Every day the player claims that day's calendar card and the tasks its levels complete.
  const auto signin = Table("SigninConfig.json"), tasks = Table("TaskConfig.json"), pools = Table("TaskPool.json"),
             rewards = Table("TaskReward.json");
  const SimRun run = Sim("--days 7 --players 1 --mode 1 --sessions 2 --session-levels 2 --jobs 1 --format json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A copy, not a reference: the parsed document is a temporary that is gone after this statement.
  const auto mode = nlohmann::json::parse(run.out)["modes"][0];
  ASSERT_EQ(mode["days"].size(), 7u);
  // Totals indexed by the tables' reward type; the checks below read 1 as coins, 2 as cash and 3
  // as tickets. A reward type above 3 would need a longer array.
  double byType[4] = {0, 0, 0, 0};
  int claims = 0;
  for (int d = 1; d <= 7; ++d) {
    if (signin.contains(std::to_string(d))) {
      const auto& card = signin[std::to_string(d)];
      // A card has two reward slots, and one with an amount of 0 is skipped, so it adds nothing to
      // any type.
      for (const char* n : {"1", "2"})
        if (card[std::string("Reward") + n].get<int>() > 0)
          byType[card[std::string("RewardType") + n].get<int>()] += card[std::string("Reward") + n].get<double>();
      // One claim per card, however many of its two slots pay. A day that the calendar lacks adds
      // no claim.
      ++claims;
    }
    const int levels = static_cast<int>(mode["days"][d - 1]["levels"].get<double>());
    EXPECT_EQ(levels, 4) << "day " << d << ": two sessions of two levels, the tickets lasting";
    for (const auto& [key, task] : tasks.items()) {
      // The tasks are gone through again for every day, against that day's levels alone: with 4
      // levels a task that asks for 4 is claimed and one that asks for 5 is not.
      if (task["Conditions"].get<int>() > levels) continue;
      // A task names its reward in two steps: its PoolID picks a pool row, and that row's Reward1
      // is the key of the reward row.
      const auto& reward =
          rewards[std::to_string(pools[std::to_string(task["PoolID"].get<int>())]["Reward1"].get<int>())];
      byType[reward["RewardType"].get<int>()] += reward["Reward"].get<double>();
      ++claims;
    }
  }
  const double levels = mode["levels"].get<double>();
  EXPECT_EQ(levels, 28);
  // The report gives rates per level, so they are multiplied back to totals over the 28 levels.
  // The tolerance grows by the same factor, since an error in the rate does too: 0.01 per level
  // allows 0.28 coins.
  EXPECT_NEAR(mode["dailyCoinsPerLevel"].get<double>() * levels, byType[1], 0.01 * levels);
  EXPECT_NEAR(mode["dailyCashPerLevel"].get<double>() * levels, byType[2], 1e-4 * levels);
  EXPECT_NEAR(mode["dailyTicketsPerLevel"].get<double>() * levels, byType[3], 1e-4 * levels);
  EXPECT_NEAR(mode["dailyClaimsPerLevel"].get<double>() * levels, claims, 1e-4 * levels);
}

TEST_F(SimProgram, DaysShortOfTicketsRecoverNothingAndTheShopSellsThem) {
  // A new player with no tickets: the countdown runs only while a level is played.
  const std::string base =
      "--days 2 --players 2 --mode 4 --sessions 3 --session-levels 2 --jobs 1 --format json "
      "--set SystemConfig.DefaultTicket.Value=0 ";
  // Runs the shared options plus the given ones and returns a copy of the first day, whose figures
  // are means per player. The exit code is checked with EXPECT because ASSERT returns no value and
  // can't be used in a lambda that returns one.
  const auto day1 = [&](const std::string& args) {
    const SimRun run = Sim(base + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["modes"][0]["days"][0];
  };
  const auto nobody = day1("--double 0 --buyers 0");
  EXPECT_EQ(nobody["levels"].get<double>(), 0);
  EXPECT_EQ(nobody["sessionsShortOfTickets"].get<double>(), 3) << "every session ends at once";
  EXPECT_EQ(nobody["tickets"].get<double>(), 0);
  EXPECT_EQ(nobody["ticketsBought"].get<double>(), 0);

  // Always watching: the video offer's five tickets, once per four-ticket level here.
  const auto watcher = day1("--double 1 --buyers 0");
  // All three sessions play their two levels, so no session was cut short for want of tickets.
  EXPECT_EQ(watcher["levels"].get<double>(), 6);
  EXPECT_EQ(watcher["sessionsShortOfTickets"].get<double>(), 0);
  EXPECT_GE(watcher["ticketsBought"].get<double>(), 5);
  EXPECT_GE(watcher["videos"].get<double>(), 1);

  // Never watching, always buying: a new player has no coins or cash to buy with (the game
  // stores DefaultCoin and pays none of it), only the sign-in card's coins, short of the
  // first coin offer; made cheap enough, that offer is bought.
  const auto broke = day1(
      "--double 0 --buyers 1 --set SystemConfig.DefaultCoin.Value=900000 --set SystemConfig.DefaultCash.Value=900");
  EXPECT_EQ(broke["ticketsBought"].get<double>(), 0);
  EXPECT_EQ(broke["levels"].get<double>(), 0);
  // The price is read from the shipped table, so the reason for buying nothing, too few coins, is
  // checked against the real offer.
  EXPECT_LT(broke["coins"].get<double>(), Table("ShopConfig.json")["2"]["Cost"].get<double>());
  const auto buyer = day1("--double 0 --buyers 1 --set ShopConfig.2.Cost=100");
  EXPECT_GE(buyer["ticketsBought"].get<double>(), 10);
  // Ten tickets pay for two levels at four tickets each, so one purchase is enough for this bound.
  EXPECT_GE(buyer["levels"].get<double>(), 2);
}

TEST_F(SimProgram, ANewPlayersBalancesAreWhatThePlayerEarned) {
  // One day, nothing bought: the day's coins are exactly the coins won, whatever the table's
  // stored starting values.
  const std::string args = "--days 1 --players 3 --mode 2 --buyers 0 --jobs 1 --format json";
  const SimRun plain = Sim(args);
  const SimRun stored =
      Sim(args + " --set SystemConfig.DefaultCoin.Value=123456 --set SystemConfig.DefaultCash.Value=77");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  const auto mode = nlohmann::json::parse(plain.out)["modes"][0];
  // Compares the whole mode, not just the balances, so a stored value that changed play in some
  // other way would show as well.
  EXPECT_EQ(mode, nlohmann::json::parse(stored.out)["modes"][0]) << "the stored values pay nothing";
  // Adds up the five sources of coins. The sum can equal the day's coins only because nothing is
  // bought and the run is one day long.
  double coinsPerLevel = 0;
  for (const char* key :
       {"coinsPerLevel", "dailyCoinsPerLevel", "luckyCoinsPerLevel", "slotCoinsPerLevel", "scratchCoinsPerLevel"})
    coinsPerLevel += mode[key].get<double>();
  const double levels = mode["days"][0]["levels"].get<double>();
  // Without this a run that played no level would compare 0 with 0 and pass.
  ASSERT_GT(levels, 0);
  EXPECT_NEAR(mode["days"][0]["coins"].get<double>(), coinsPerLevel * levels, 0.01 * levels);
}

TEST_F(SimProgram, AnOrganicPlayerOpensNeitherTheSdkSlotNorTheCashOut) {
  const SimRun levels = Sim("--levels 300 --mode 1 --double 1 --format json --audit");
  ASSERT_EQ(levels.exitCode, 0) << levels.err;
  const auto level = nlohmann::json::parse(levels.out)["modes"][0];
  // The figures must be exactly 0, not merely small: a single spin or scratch card in the 300
  // levels would show.
  for (const char* key : {"slotSpinsPerLevel", "slotCoinsPerLevel", "slotCashPerLevel", "scratchCardsPerLevel"})
    EXPECT_EQ(level[key].get<double>(), 0.0) << key;
  const SimRun days = Sim("--days 3 --players 4 --mode 4 --jobs 2 --format json --audit");
  ASSERT_EQ(days.exitCode, 0) << days.err;
  const auto report = nlohmann::json::parse(days.out);
  // The report is held in a named variable because the loop refers into it; looping over a
  // temporary parse result could leave the references dangling.
  for (const auto& day : report["modes"][0]["days"]) {
    EXPECT_EQ(day["gearsStarted"].get<double>(), 0.0);
    EXPECT_EQ(day["cashInGears"].get<double>(), 0.0);
    EXPECT_GT(day["cash"].get<double>(), 0.0) << "the cash stays in the balance";
  }
  // The same player not in audit mode spins and starts gears (the fixture shows something).
  const SimRun shown = Sim("--days 3 --players 4 --mode 4 --jobs 2 --format json");
  EXPECT_GE(nlohmann::json::parse(shown.out)["modes"][0]["days"][0]["gearsStarted"].get<double>(), 1.0);
}

TEST_F(SimProgram, DaysStartTheCashOutGearsTheBalancePaysFor) {
  const SimRun run = Sim("--days 3 --players 2 --mode 4 --jobs 1 --format json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto days = nlohmann::json::parse(run.out)["modes"][0]["days"];
  const auto withdraw = nlohmann::json::parse(SimProgram::Read(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" /
                                                               "MoxSDK" / "Configs" / "WithdrawConfig.json"));
  // Taken from the shipped configuration, so the bound on the cash in gears moves with the first
  // gear's price.
  const double firstGear = withdraw["Withdraws"][0]["Cash"].get<double>();
  // A day of four-card levels pays more than the first gear, which has no conditions.
  EXPECT_GE(days[0]["gearsStarted"].get<double>(), 1);
  EXPECT_GE(days[0]["gearsQueued"].get<double>(), 1);
  EXPECT_GE(days[0]["cashInGears"].get<double>(), firstGear);
  double started = 0;
  for (const auto& d : days) {
    // Each day is compared with the day before, beginning from 0, so the count of started gears
    // may stay level but not fall.
    EXPECT_GE(d["gearsStarted"].get<double>(), started) << "gears stay started while their time lasts";
    // Starting gears must not take more than the balance holds.
    EXPECT_GE(d["cash"].get<double>(), 0);
    EXPECT_LE(d["gearsQueued"].get<double>(), d["gearsStarted"].get<double>());
    started = d["gearsStarted"].get<double>();
  }
}

TEST_F(SimProgram, DaysGiveTheSameReportInAnyNumberOfProcessesAndShards) {
  // Five players don't divide evenly among three processes or two shards, so uneven shares are
  // covered too. The fixed seed makes the runs comparable.
  const std::string args = "--days 3 --players 5 --seed 4 --session-levels 2 --format json";
  const SimRun one = Sim(args + " --jobs 1");
  const SimRun many = Sim(args + " --jobs 3");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(many.exitCode, 0) << many.err;
  // The whole text is compared, so the order of entries and the printed digits must match, not
  // only the values.
  EXPECT_EQ(one.out, many.out);
  const auto parsed = nlohmann::json::parse(one.out);
  // The count is the whole run's, not one process's share.
  EXPECT_EQ(parsed["modes"][0]["players"], 5);
  EXPECT_EQ(parsed["modes"][0]["days"].size(), 3u);

  const SimRun merged = ShardedRun(args, 2);
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.out, one.out);
}

TEST_F(SimProgram, DaysDrawTheDailyCurvesInTheHtmlReport) {
  const auto page = dir_ / "days.html";
  // The path stands in quotes so that a space in it does not split the option.
  const SimRun run = Sim("--days 4 --players 2 --mode 2 --jobs 1 --report '" + page.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string html = Read(page);
  EXPECT_NE(html.find("class=\"chart days\""), std::string::npos);
  EXPECT_NE(html.find("cash per player, by day"), std::string::npos);
  EXPECT_NE(html.find("Day by day, 2 cards"), std::string::npos);
  EXPECT_NE(run.out.find("Day by day, 2 cards"), std::string::npos) << "the table report has the days too";
}

TEST_F(SimProgram, DaysBreakTheFiguresDownBySegment) {
  const SimRun run =
      Sim("--days 3 --players 40 --mode 2 --segments watchers=0.5,payers=0.2 --seed 3 --jobs 2 --format json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto mode = nlohmann::json::parse(run.out)["modes"][0];
  const auto& segments = mode["segments"];
  // Stops here on a wrong count, since the lines below index segments 0 to 2. The third is made of
  // the players that the two named shares leave over.
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0]["segment"], "watchers");
  EXPECT_EQ(segments[1]["segment"], "payers");
  EXPECT_EQ(segments[2]["segment"], "neither");
  int64_t players = 0;
  for (const auto& s : segments) {
    EXPECT_GT(s["players"].get<int64_t>(), 0) << s["segment"] << ": 40 players fill every segment";
    players += s["players"].get<int64_t>();
  }
  // Together with the loop above this shows that no player is left out or counted in two segments.
  EXPECT_EQ(players, 40);
  // The segments' days add up to the whole: each mean weighed by its players.
  for (size_t d = 0; d < 3; ++d)
    for (const char* key : {"sessions", "levels", "videos", "coins", "cash", "tickets", "cashInGears"}) {
      double sum = 0;
      for (const auto& s : segments) {
        const auto& day = s["days"][d];
        // Turns a mean back into a total. For example, 20 players with a mean of 3, 8 with 1 and
        // 12 with 2 give 60 + 8 + 24 = 92, which is 40 players with a mean of 2.3.
        sum += day[key].get<double>() * day["players"].get<double>();
      }
      const auto& all = mode["days"][d];
      // The allowance of 1e-4 per player comes to 0.004 for 40 players, room for small errors in
      // means that have been multiplied back.
      EXPECT_NEAR(sum, all[key].get<double>() * all["players"].get<double>(), 1e-4 * 40) << key << " day " << d + 1;
    }
  // Each segment is what it says: those of neither watch no video, the watchers do.
  for (size_t d = 0; d < 3; ++d) {
    EXPECT_EQ(segments[2]["days"][d]["videos"].get<double>(), 0) << "day " << d + 1;
    EXPECT_GT(segments[0]["days"][d]["videos"].get<double>(), 0) << "day " << d + 1;
  }
  // The table and the CSV have the segments' own rows.
  const SimRun table = Sim("--days 3 --players 40 --mode 2 --segments watchers=0.5,payers=0.2 --seed 3 --jobs 2");
  EXPECT_NE(table.out.find("Day by day, 2 cards, neither only ("), std::string::npos) << table.out;
  const SimRun csv =
      Sim("--days 3 --players 40 --mode 2 --segments watchers=0.5,payers=0.2 --seed 3 --jobs 2 --format csv");
  EXPECT_NE(csv.out.find("\ncards,segment,day,players,sessions,"), std::string::npos) << csv.out;
  // The leading line break ties each match to the start of a row, and the rows chosen take a
  // different day from each segment.
  for (const char* row : {"\n2,watchers,1,", "\n2,payers,3,", "\n2,neither,2,"})
    EXPECT_NE(csv.out.find(row), std::string::npos) << row;
}

TEST_F(SimProgram, SessionsPerDayAreDrawnOrFixed) {
  const auto days = [&](const std::string& sessions) {
    const SimRun run =
        Sim("--days 5 --players 40 --mode 1 --session-levels 1 --seed 8 --jobs 2 --format json " + sessions);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["modes"][0]["days"];
  };
  // A fixed count: every player plays it every day.
  for (const auto& day : days("--sessions 2")) {
    // The day's figure is a mean over 40 players, and it is exactly 2 when all of them play the
    // fixed count.
    EXPECT_EQ(day["sessions"].get<double>(), 2);
    EXPECT_EQ(day["levels"].get<double>(), 2) << "a level a session";
  }
  // Drawn, given or defaulted: days differ, between the least and the most, near the mean.
  const struct {
    const char* args;
    // The numbers after the equals signs are weights and need not add up to 1: 2=3,6=1 gives (2 x
    // 3 + 6 x 1) / 4 = 3.
    double lo, hi, mean;
  } cases[] = {{"--sessions 1=0.5,5=0.5", 1, 5, 3}, {"", 1, 5, 3}, {"--sessions 2=3,6=1", 2, 6, 3}};
  for (const auto& c : cases) {
    double sum = 0;
    bool varies = false;
    for (const auto& day : days(c.args)) {
      const double s = day["sessions"].get<double>();
      // A mean of the players' counts can't lie outside the least and the greatest count, whatever
      // they draw.
      EXPECT_GE(s, c.lo) << c.args;
      EXPECT_LE(s, c.hi) << c.args;
      EXPECT_EQ(day["levels"].get<double>(), s) << c.args;
      // A mean of whole counts is fractional only if players differ. They may differ and still
      // average to a whole number, so one fractional day of the five is enough.
      varies = varies || s != std::floor(s);
      sum += s;
    }
    EXPECT_TRUE(varies) << c.args << ": players drew different counts";
    // Counts of 1 or 5 have a standard deviation of 2, so the mean of 200 independent draws would
    // spread by about 0.14; 0.6 leaves wide room.
    EXPECT_NEAR(sum / 5, c.mean, 0.6) << c.args;
  }
}

TEST(SimSessions, ADrawPicksTheCountItsShareCovers) {
  SimOptions o;
  o.sessionCounts = {1, 3, 4};
  // Shares pair with counts by position and add up to bounds of 0.25, 0.75 and 1. A draw equal to
  // a bound belongs to the next count, so 0.25 gives 3 and 0.75 gives 4.
  o.sessionShares = {0.25, 0.5, 0.25};
  const struct {
    double u;
    int sessions;
  } cases[] = {{0, 1}, {0.2499, 1}, {0.25, 3}, {0.7499, 3}, {0.75, 4}, {0.9999, 4}};
  for (const auto& c : cases) EXPECT_EQ(SessionsFor(o, c.u), c.sessions) << c.u;
  // 1 x 0.25 + 3 x 0.5 + 4 x 0.25 = 2.75.
  EXPECT_DOUBLE_EQ(MeanSessions(o), 2.75);
}
