// What the report tells a designer: sources and sinks per currency that add up to the figures,
// the warnings for a currency that never binds or has no sink, intervals that narrow with more
// players, differences of the same players between variants, the business line, and the
// player model over days (segments, retention, the spread between players).
#include "tests/sim/SimProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using nlohmann::json;

namespace {

// Finds a currency's entry by name and returns a reference into mode, so mode must outlive the
// result. An unknown name is reported as a failure without stopping the test, and an empty value
// is returned.
const json& Currency(const json& mode, const char* name) {
  for (const json& c : mode["sourcesAndSinks"])
    if (c["currency"] == name) return c;
  // Static because the function returns a reference, which must stay valid after the call.
  static const json none;
  ADD_FAILURE() << "no currency " << name;
  return none;
}

// Adds one figure over all flows of a list; an empty list gives 0.
double Sum(const json& flows, const char* what) {
  double total = 0;
  for (const json& f : flows) total += f[what].get<double>();
  return total;
}

}  // namespace

// Takes the sources apart and sums them again. A reward counted in a figure but not listed as a
// source, or listed twice, shows up as a difference.
TEST_F(SimProgram, SourcesAndSinksAddUpToTheFiguresAndWarn) {
  const SimRun run = Sim("--levels 200 --player-levels 50 --seed 2 --format json --jobs 3");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json report = json::parse(run.out);
  for (const json& mode : report["modes"]) {
    const int cards = mode["cards"].get<int>();
    const json& coins = Currency(mode, "coins");
    // The sum of the mode's separate coin figures, built without the flow list it is compared
    // with. A new source of coins needs its key here.
    double coinFigures = 0;
    for (const char* key :
         {"coinsPerLevel", "dailyCoinsPerLevel", "luckyCoinsPerLevel", "slotCoinsPerLevel", "scratchCoinsPerLevel"})
      coinFigures += mode[key].get<double>();
    EXPECT_NEAR(Sum(coins["sources"], "perLevel"), coinFigures, 1e-3) << cards;
    EXPECT_NEAR(Sum(coins["sources"], "share"), 1.0, 1e-5);
    // Without a sink the net is the whole income, so it equals the same sum.
    EXPECT_NEAR(coins["netPerLevel"].get<double>(), coinFigures, 1e-3) << "nothing spends coins over levels";
    const json& cash = Currency(mode, "cash");
    const double cashFigures = mode["cashPerLevel"].get<double>() + mode["dailyCashPerLevel"].get<double>() +
                               mode["flyBoxCashPerLevel"].get<double>() + mode["luckyCashPerLevel"].get<double>() +
                               mode["slotCashPerLevel"].get<double>() + mode["scratchCashPerLevel"].get<double>();
    EXPECT_NEAR(Sum(cash["sources"], "perLevel"), cashFigures, 1e-4) << cards;
    // A player-day is --levels-per-day (20) levels here.
    EXPECT_NEAR(Sum(cash["sources"], "perPlayerDay"), 20 * cashFigures, 2e-3);
    const json& tickets = Currency(mode, "tickets");
    // The sinks count tickets, not levels: a level with 4 cards must show 4.
    EXPECT_NEAR(Sum(tickets["sinks"], "perLevel"), cards, 1e-9) << "a level costs its cards' tickets";
    const json& scratch = Currency(mode, "scratch cards");
    EXPECT_NEAR(Sum(scratch["sources"], "perLevel"), mode["scratchCardsPerLevel"].get<double>(), 1e-6);
    EXPECT_NEAR(Sum(scratch["sinks"], "perLevel"), mode["scratchedPerLevel"].get<double>(), 1e-6);

    // The shipped tables: coins and cash have no sink over levels, tickets never run short.
    std::string warnings;
    // Joined into one text, so that the order of the warnings does not matter and a failure prints
    // them all.
    for (const json& w : mode["warnings"]) warnings += w.get<std::string>() + "\n";
    EXPECT_NE(warnings.find("coins have no sink"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("tickets never bind"), std::string::npos) << warnings;
  }
  // The table says the same in words.
  const SimRun table = Sim("--levels 200 --player-levels 50 --seed 2 --mode 1 --jobs 3");
  EXPECT_NE(table.out.find("Sources and sinks, 1 card"), std::string::npos);
  EXPECT_NE(table.out.find("warning: 1 card: coins have no sink"), std::string::npos) << table.out;

  // Tickets that run short bind: no warning for them then.
  const SimRun scarce =
      Sim("--days 2 --players 4 --mode 4 --jobs 2 --format json --double 0 --buyers 0 "
          "--set SystemConfig.DefaultTicket.Value=4");
  ASSERT_EQ(scarce.exitCode, 0) << scarce.err;
  // Each four-card level costs four tickets, as many as the table value is set to here, and the
  // bot takes no video and buys nothing.
  const json mode = json::parse(scarce.out)["modes"][0];
  for (const json& w : mode["warnings"]) EXPECT_EQ(w.get<std::string>().find("tickets"), std::string::npos) << w;
}

TEST_F(SimProgram, IntervalsNarrowWithMorePlayers) {
  // Returns the half-width of the 95% interval of the cash per level. The levels are split into
  // players of 25 levels each, so more levels mean more players and not longer ones.
  const auto half = [&](const std::string& levels) {
    const SimRun run = Sim("--levels " + levels + " --player-levels 25 --mode 2 --seed 3 --jobs 4 --format json");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(run.out)["modes"][0]["ci95"]["cashPerLevel"].get<double>();
  };
  const double few = half("200"), many = half("1600");  // 8 and 64 players
  // Guards the divisions below, since a width of zero would give no usable ratio.
  ASSERT_GT(few, 0);
  // Eight times the players: about a third of the width (and a smaller t).
  EXPECT_GT(many / few, 0.15);
  // The width falls with the root of the number of players: 1/sqrt(8) is about 0.35, and with the
  // t factor going from about 2.36 to 2.00 about 0.30. The bounds are wide because the spread is
  // itself estimated from only eight players in the first run.
  EXPECT_LT(many / few, 0.6);
  // One player: no interval, and the table says why.
  const SimRun one = Sim("--levels 20 --mode 1 --jobs 1 --format json");
  EXPECT_TRUE(json::parse(one.out)["modes"][0]["ci95"].empty());
  EXPECT_NE(Sim("--levels 20 --mode 1 --jobs 1").out.find("One player: no interval"), std::string::npos);
}

TEST_F(SimProgram, VariantsArePlayedByTheSamePlayersAndTheirDifferenceReported) {
  // The same tables in another folder: every difference is exactly nothing.
  const auto copy = dir_ / "same";
  // The whole resources folder is copied with its subfolders, so the SDK's tables are the same in
  // both variants too.
  std::filesystem::copy(std::filesystem::path(BINGO_SOURCE_DIR) / "resources", copy,
                        std::filesystem::copy_options::recursive);
  const SimRun same =
      Sim("--levels 120 --player-levels 30 --mode 4 --jobs 4 --format json --compare '" + copy.string() + "'");
  ASSERT_EQ(same.exitCode, 0) << same.err;
  const json variants = json::parse(same.out)["variants"];
  ASSERT_EQ(variants.size(), 2u);
  // The first variant is the one the others are measured against, so it has no difference of its
  // own.
  EXPECT_FALSE(variants[0].contains("difference"));
  // Every figure must differ by exactly 0 with an interval of 0. That works only if both variants
  // play the same players with the same random draws. "cards" names the mode and has no value and
  // interval to read.
  for (const auto& [key, d] : variants[1]["difference"][0].items()) {
    if (key == "cards") continue;
    EXPECT_EQ(d["value"].get<double>(), 0.0) << key;
    EXPECT_EQ(d["ci95"].get<double>(), 0.0) << key;
  }
  // Fewer balls: the difference is what the change makes, its interval nothing where every
  // player's levels change alike.
  const SimRun balls =
      Sim("--levels 60 --player-levels 15 --mode 1 --miss 1 --jobs 4 --format csv "
          "--sweep SystemConfig.LevelBallAmount.Value=20:30:10");
  ASSERT_EQ(balls.exitCode, 0) << balls.err;
  std::istringstream lines(balls.out);
  std::string header, first, second;
  // Leaves the first line that does not start with '#' in header; the two rows read next are the
  // variants with 20 and 30 balls.
  while (std::getline(lines, header) && header.rfind('#', 0) == 0) {
  }  // the inputs come first, as comments
  std::getline(lines, first);
  std::getline(lines, second);
  // Finds a cell by its column's name, so new columns do not disturb the test. It splits at every
  // comma and knows no quoting, so the cells up to the wanted one must not contain commas.
  const auto column = [&](const std::string& row, const std::string& name) {
    std::vector<std::string> names, cells;
    std::stringstream h(header), r(row);
    for (std::string c; std::getline(h, c, ',');) names.push_back(c);
    for (std::string c; std::getline(r, c, ',');) cells.push_back(c);
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i)
      if (names[i] == name) return cells[i];
    ADD_FAILURE() << "no column " << name;
    return std::string();
  };
  EXPECT_EQ(column(second, "value"), "30") << "the swept value is a number of its own";
  EXPECT_EQ(std::stod(column(second, "ballsPerLevelDiff")), 10.0);
  // With every tap missed each player gets exactly 10 balls more per level. The differences
  // between the pairs do not vary, so their interval is 0 even though there are several players.
  EXPECT_EQ(std::stod(column(second, "ballsPerLevelDiffCi95")), 0.0);
  EXPECT_EQ(std::stod(column(first, "ballsPerLevelDiff")), 0.0);
  const SimRun table = Sim(
      "--levels 60 --player-levels 15 --mode 1 --miss 1 --jobs 4 --sweep SystemConfig.LevelBallAmount.Value=20:30:10");
  EXPECT_NE(table.out.find("Difference from"), std::string::npos);
}

TEST_F(SimProgram, TheBusinessLineWeighsAdRevenueAgainstTheCashPaidOut) {
  const auto business = [&](const std::string& args) {
    const SimRun run = Sim("--levels 60 --player-levels 20 --mode 2 --jobs 3 --format json " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(run.out)["modes"][0];
  };
  const json paid = business("--ecpm video=20 --ecpm interstitial=5");
  const json& b = paid["business"];
  // An eCPM is paid per thousand views: 3 videos at 20 and 2 interstitials at 5 give (60 + 10) /
  // 1000 = 0.07 a day.
  EXPECT_NEAR(b["adRevenuePerPlayerDay"].get<double>(),
              (b["videosPerPlayerDay"].get<double>() * 20 + b["interstitialsPerPlayerDay"].get<double>() * 5) / 1000,
              1e-5);
  // A player-day is 20 levels, so the figure per day is 20 times the one per level.
  EXPECT_NEAR(b["videosPerPlayerDay"].get<double>(), 20 * paid["videosPerLevel"].get<double>(), 1e-3);
  EXPECT_GT(b["cashPaidPerPlayerDay"].get<double>(), 0);
  EXPECT_EQ(business("")["business"]["adRevenuePerPlayerDay"].get<double>(), 0) << "no eCPM given, no revenue";
  // Every prize and settlement doubled by a video: no break point asks for an interstitial.
  EXPECT_EQ(business("--double 1")["interstitialsPerLevel"].get<double>(), 0);
  const json never = business("--double 0");
  EXPECT_GT(never["interstitialsPerLevel"].get<double>(), 0);
  // The upper bound allows one interstitial for each level, each turntable and each lucky-card
  // game.
  EXPECT_LE(never["interstitialsPerLevel"].get<double>(),
            1 + never["turntablesPerLevel"].get<double>() + never["luckyGamesPerLevel"].get<double>());
  // A missing price, an unknown kind of ad, a negative price and the same kind given twice must
  // all be refused with a message that names the option.
  for (const char* bad : {"--ecpm video", "--ecpm banner=3", "--ecpm video=-1", "--ecpm video=2 --ecpm video=3"}) {
    const SimRun run = Sim(std::string("--levels 2 ") + bad);
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_NE(run.err.find("--ecpm"), std::string::npos) << bad << ": " << run.err;
  }
}

TEST_F(SimProgram, DaysFollowThePlayerModel) {
  // Three sessions of two levels make six levels a day for each player, the number checked further
  // down.
  const auto days = [&](const std::string& args) {
    const SimRun run =
        Sim("--days 3 --players 40 --mode 1 --jobs 4 --sessions 3 --session-levels 2 --format json " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(run.out)["modes"][0];
  };
  // Half the players gone after the first day, the same half every day after.
  const json leaving = days("--retention 0.5,0.5,0.5");
  EXPECT_EQ(leaving["days"][0]["players"].get<double>(), 40);
  const double stayed = leaving["days"][1]["players"].get<double>();
  // Each of 40 players stays with a chance of one half, so about 20 are expected, with a standard
  // deviation near 3.2. The bounds lie more than three of these away on either side.
  EXPECT_GT(stayed, 10);
  EXPECT_LT(stayed, 30);
  // The retention values are shares of the first day's players, not of the day before: 0.5 after
  // 0.5 loses nobody more, where daily rates would leave about ten.
  EXPECT_EQ(leaving["days"][2]["players"].get<double>(), stayed);
  EXPECT_EQ(leaving["days"][1]["levels"].get<double>(), 6) << "the means are over the players who played";
  // About half of the players leave after one day and the rest play all three, so the lowest tenth
  // sits at 1 and the highest at 3.
  EXPECT_EQ(leaving["perPlayerAtEnd"]["daysPlayed"]["p10"].get<double>(), 1);
  EXPECT_EQ(leaving["perPlayerAtEnd"]["daysPlayed"]["p90"].get<double>(), 3);
  EXPECT_EQ(days("")["days"][2]["players"].get<double>(), 40) << "by default everyone stays";
  // Nobody watches or pays: no video on any day.
  const json idle = days("--segments watchers=0,payers=0");
  for (const json& d : idle["days"]) EXPECT_EQ(d["videos"].get<double>(), 0);
  // The counterpart with watchers only: the zeros above come from the segments and not from a run
  // without offers.
  EXPECT_GT(days("--segments watchers=1,payers=0")["days"][0]["videos"].get<double>(), 0);
  const json spread = days("")["perPlayerAtEnd"];
  for (const auto& [key, q] : spread.items()) {
    EXPECT_LE(q["p10"].get<double>(), q["p50"].get<double>()) << key;
    EXPECT_LE(q["p50"].get<double>(), q["p90"].get<double>()) << key;
  }
  // Retention that rises again, lies above 1 or has too few values; segment shares adding up to
  // 1.2 or lacking the watchers; and --buyers next to --segments.
  for (const char* bad :
       {"--retention 0.5,0.6,0.1", "--retention 1.2,1,1", "--retention 0.5", "--segments watchers=0.7,payers=0.5",
        "--segments payers=0.1", "--buyers 0.1 --segments watchers=0.5,payers=0.1"}) {
    const SimRun run = Sim(std::string("--days 1 --players 1 ") + bad);
    EXPECT_EQ(run.exitCode, 2) << bad;
    // The message has to begin with the program's name and an option, so the user sees which one
    // to correct.
    EXPECT_NE(run.err.find("bingo-sim: --"), std::string::npos) << bad << ": " << run.err;
  }
}

TEST_F(SimProgram, CashOutIsReportedGearByGearAsThePlayersLivedIt) {
  const SimRun run = Sim("--days 4 --players 6 --mode 4 --jobs 3 --format json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json mode = json::parse(run.out)["modes"][0];
  const json withdraw = json::parse(
      Read(std::filesystem::path(BINGO_SOURCE_DIR) / "resources" / "MoxSDK" / "Configs" / "WithdrawConfig.json"));
  // Every gear of the shipped table has a row, including those nobody reached within the four
  // days.
  ASSERT_EQ(mode["cashOut"].size(), withdraw["Withdraws"].size());
  // The first gear costs less than a day of four-card levels pays: everyone starts it on day 1.
  EXPECT_EQ(mode["cashOut"][0]["gear"], withdraw["Withdraws"][0]["Id"]);
  EXPECT_EQ(mode["cashOut"][0]["startedShare"].get<double>(), 1.0);
  EXPECT_EQ(mode["cashOut"][0]["startDay"].get<double>(), 1.0);
  // Moves forward only with gears that somebody started, so the others do not disturb the order
  // check.
  double lastDay = 1;
  for (const json& gear : mode["cashOut"]) {
    for (const char* share : {"startedShare", "resetShare", "queuedShare"}) {
      EXPECT_GE(gear[share].get<double>(), 0) << share;
      EXPECT_LE(gear[share].get<double>(), 1) << share;
    }
    // A gear has to be started before it can be queued; 1e-9 allows for rounding.
    EXPECT_LE(gear["queuedShare"].get<double>(), gear["startedShare"].get<double>() + 1e-9);
    if (gear["startedShare"].get<double>() > 0) {
      EXPECT_GE(gear["startDay"].get<double>(), lastDay) << "the gears start in the table's order";
      EXPECT_LE(gear["startDay"].get<double>(), 4);
      lastDay = gear["startDay"].get<double>();
    }
  }
  const SimRun table = Sim("--days 4 --players 6 --mode 4 --jobs 3");
  EXPECT_NE(table.out.find("Cash-out, 4 cards"), std::string::npos);
  // The accelerate game: a game per queued gear at each of the 3 sessions a day by default,
  // none when the players never play it; every game moves the gear by its band's step.
  const auto games = [&](const std::string& args) {
    const SimRun r = Sim("--days 4 --players 6 --mode 4 --jobs 3 --format json " + args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out)["modes"][0]["cashOut"];
  };
  for (const json& gear : games("--accelerate 0")) {
    EXPECT_EQ(gear["accelerateGames"].get<double>(), 0);
    EXPECT_EQ(gear["accelerateMoved"].get<double>(), 0);
  }
  const json played = games("--accelerate 2");
  EXPECT_GT(played[0]["accelerateGames"].get<double>(), 0) << "the first gear is queued from day 1";
  // The most a player can play on one gear: 2 games in each of 3 sessions on 4 days, 24 in all.
  for (const json& gear : played) EXPECT_LE(gear["accelerateGames"].get<double>(), 2.0 * 3 * 4);
  const SimRun audit = Sim("--days 2 --players 2 --mode 4 --jobs 2 --format json --audit");
  EXPECT_TRUE(json::parse(audit.out)["modes"][0]["cashOut"].empty()) << "an organic player has no cash-out";
}

TEST_F(SimProgram, TheRemoteValuesOfTheInterstitialsCanBeSetAndSwept) {
  // The options shared by all runs here. With --double 0 no video is watched, which leaves the
  // interstitials the most occasions to show.
  const std::string run = "--levels 40 --player-levels 20 --mode 1 --jobs 2 --double 0 --format json ";
  const auto mode = [&](const std::string& args) {
    const SimRun r = Sim(run + args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out)["modes"][0];
  };
  const json shipped = mode("");
  // A shield longer than the players' whole time: only the lost lucky-card games show one.
  const json shielded = mode("--set Sim/RemoteValues.new_user_shield_ad_time.Value=86400");
  // The lost games are those played less those won. The shield of 86400 seconds, a whole day, does
  // not hold back their interstitials.
  EXPECT_NEAR(shielded["interstitialsPerLevel"].get<double>(),
              shielded["luckyGamesPerLevel"].get<double>() - shielded["luckyWinsPerLevel"].get<double>(), 1e-9);
  EXPECT_LT(shielded["interstitialsPerLevel"].get<double>(), shipped["interstitialsPerLevel"].get<double>());
  // A cooldown longer than a level: one a level at most, besides the lucky cards.
  const json slow = mode("--set Sim/RemoteValues.interstitial_interval.Value=600");
  // At 600 seconds between two of them a level shows one at most, and the lost lucky-card games
  // come on top because the cooldown does not apply to them.
  EXPECT_LE(slow["interstitialsPerLevel"].get<double>(),
            1 + slow["luckyGamesPerLevel"].get<double>() - slow["luckyWinsPerLevel"].get<double>() + 1e-9);
  EXPECT_LT(slow["interstitialsPerLevel"].get<double>(), shipped["interstitialsPerLevel"].get<double>());
  // The step of 570 gives just two values, 30 and 600. The first must match the run without --set,
  // which holds while 30 plays like the shipped value, and the second the run with 600 set above.
  const SimRun swept = Sim(run + "--sweep Sim/RemoteValues.interstitial_interval.Value=30:600:570");
  ASSERT_EQ(swept.exitCode, 0) << swept.err;
  const json variants = json::parse(swept.out)["variants"];
  EXPECT_EQ(variants[0]["modes"][0]["interstitialsPerLevel"], shipped["interstitialsPerLevel"]);
  EXPECT_EQ(variants[1]["modes"][0]["interstitialsPerLevel"], slow["interstitialsPerLevel"]);
}

TEST_F(SimProgram, DaysDrawEachLevelsCardCountWithTheGivenShares) {
  const auto tickets = [&](const std::string& cards) {
    const SimRun run = Sim("--days 2 --players 6 --jobs 3 --session-levels 4 --format json --cards " + cards);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json report = json::parse(run.out);
    EXPECT_EQ(report["modes"].size(), 1u) << "one column of chosen cards";
    // A mode with a card count drawn per level reports 0 cards, since no single number fits.
    EXPECT_EQ(report["modes"][0]["cards"], 0);
    // Each card costs one ticket, so the tickets spent per level are the mean number of cards
    // drawn.
    return Sum(Currency(report["modes"][0], "tickets")["sinks"], "perLevel");
  };
  EXPECT_DOUBLE_EQ(tickets("4=1"), 4.0);
  // A single share of 3 is divided by the total of 3, so every level has one card.
  EXPECT_DOUBLE_EQ(tickets("1=3"), 1.0) << "shares are relative";
  const double mixed = tickets("1=0.5,4=0.5");
  // Equal shares of 1 and 4 cards average 2.5. The bounds leave room for chance, but shut out a
  // run that drew nearly always the same count.
  EXPECT_GT(mixed, 1.5);
  EXPECT_LT(mixed, 3.5);
  EXPECT_NE(Sim("--days 1 --players 2 --cards 1=0.5,2=0.5 --jobs 1").out.find("chosen cards"), std::string::npos);
  // Refused are --cards together with --mode, a count of 3 cards, shares that add up to 0, a count
  // given twice, and --cards in a run by levels instead of days.
  for (const char* bad : {"--days 1 --cards 1=0.5 --mode 1", "--days 1 --cards 3=1", "--days 1 --cards 1=0",
                          "--days 1 --cards 1=0.5,1=0.5", "--levels 3 --cards 1=1"}) {
    const SimRun run = Sim(bad);
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_NE(run.err.find("--cards"), std::string::npos) << bad << ": " << run.err;
  }
}
