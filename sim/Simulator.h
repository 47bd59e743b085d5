// Plays bingo levels headless: the game's own level controller and model on a stepped clock,
// with the simulator's host standing in for the views and a bot in the player's place. The
// clock jumps straight from one due time to the next (a ball's end, a bingo countdown, a tap,
// a view's stand-in), so waiting costs no work. Each mode is played by a fresh player with
// its own seeded random stream. Depends on the engine's application, the framework's
// scheduler and the bingo play.
#pragma once

#include "engine/core/MoneyJson.h"
#include "game/common/BingoTypes.h"

#include "sim/SimOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One day of a mode's players (with --days): sums over the players, each of whom lives the
// day; balances and cash-out figures are as they stand at the day's end.
struct DayStats {
  int64_t players = 0;
  int64_t sessions = 0;
  int64_t shortSessions = 0;  // sessions that ended for want of tickets
  int64_t levels = 0;
  int64_t videos = 0;
  double coins = 0;  // balances
  engine::Money cash;
  int64_t tickets = 0;
  int64_t ticketsRecovered = 0;
  int64_t ticketsBought = 0;  // in the shop: for coins, cash or a video
  double shopCoins = 0;
  engine::Money shopCash;
  int64_t gearsStarted = 0;   // cash-out gears started (and not reset)
  int64_t conditionsMet = 0;  // their conditions completed
  int64_t gearsQueued = 0;    // gears through their conditions, waiting in the queue
  engine::Money cashInGears;  // cash the started gears hold

  void Merge(const DayStats& other);

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("players", r.players);
    v("sessions", r.sessions);
    v("shortSessions", r.shortSessions);
    v("levels", r.levels);
    v("videos", r.videos);
    v("coins", r.coins);
    v("cash", r.cash);
    v("tickets", r.tickets);
    v("ticketsRecovered", r.ticketsRecovered);
    v("ticketsBought", r.ticketsBought);
    v("shopCoins", r.shopCoins);
    v("shopCash", r.shopCash);
    v("gearsStarted", r.gearsStarted);
    v("conditionsMet", r.conditionsMet);
    v("gearsQueued", r.gearsQueued);
    v("cashInGears", r.cashInGears);
  }
};

// One cash-out gear over a mode's players (with --days): how many started it and on which
// day, were reset by its time limit, and where the started ones stand at the end.
struct GearStats {
  int id = 0;
  engine::Money cash;  // what the gear pays out
  int64_t players = 0;
  int64_t started = 0;
  int64_t startDaySum = 0;    // 1-based days, over the players who started it
  int64_t reset = 0;          // players whose gear was reset at least once
  int64_t inConditions = 0;   // at the end, working through its conditions
  int64_t conditionsSum = 0;  // their conditions met
  int64_t queued = 0;         // at the end, through its conditions and in the queue
  int64_t rankingSum = 0;
  int64_t waitMinutesSum = 0;
  int64_t accelerations = 0;  // accelerate games played on it
  int64_t rankMoved = 0;      // queue positions they moved it (negative: forward)

  void Merge(const GearStats& o);

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("id", r.id);
    v("cash", r.cash);
    v("players", r.players);
    v("started", r.started);
    v("startDaySum", r.startDaySum);
    v("reset", r.reset);
    v("inConditions", r.inConditions);
    v("conditionsSum", r.conditionsSum);
    v("queued", r.queued);
    v("rankingSum", r.rankingSum);
    v("waitMinutesSum", r.waitMinutesSum);
    v("accelerations", r.accelerations);
    v("rankMoved", r.rankMoved);
  }
};

// Totals of one mode over its levels.
struct ModeStats {
  LevelMode mode = LevelMode::CardByOne;
  int cardsPerLevel = 0;
  int64_t levels = 0;
  int64_t cards = 0;
  int64_t lines = 0;
  int64_t finishedCards = 0;
  int64_t endedEarly = 0;  // settled because every card was finished, before the last ball
  int64_t balls = 0;
  int64_t tickets = 0;
  int64_t coins = 0;
  int64_t scratchCards = 0;
  int64_t scratched = 0;      // cards scratched (SimScratch)
  int64_t scratchVideos = 0;  // unlock videos watched for them
  double scratchCoins = 0;    // what the scratched cards paid
  engine::Money scratchCash;
  int64_t doubled = 0;
  int64_t turntables = 0;
  int64_t bingoTaskSteps = 0;
  engine::Money cellCash;
  engine::Money settleBase;
  engine::Money settleExtra;
  double durationSum = 0;
  double durationMin = 0;
  double durationMax = 0;
  // The prize wheel's prizes after each bingo.
  int64_t wheelCoins = 0;
  engine::Money wheelCash;
  int64_t wheelTickets = 0;
  // The day's sign-in card and daily tasks (SimDaily).
  int64_t dailyCoins = 0;
  engine::Money dailyCash;
  int64_t dailyTickets = 0;
  int64_t signins = 0;
  int64_t tasksClaimed = 0;
  engine::Money flyBoxCash;
  int64_t flyBoxes = 0;
  int64_t luckyGames = 0;
  int64_t luckyWins = 0;
  int64_t luckyCoins = 0;
  engine::Money luckyCash;
  int64_t luckyTickets = 0;
  int64_t slotSpins = 0;
  int64_t slotCoins = 0;
  engine::Money slotCash;
  // Videos watched besides the settlement's doubling and the scratch cards' unlocking.
  int64_t wheelVideos = 0;
  int64_t slotVideos = 0;
  int64_t shopVideos = 0;
  int64_t accelerateVideos = 0;  // spins of the cash-out's accelerate game bought by a video
  // Interstitials shown at the levels' break points (a prize wheel or settlement taken
  // without its video), past the new player's shield and within the cooldown.
  int64_t interstitials = 0;
  // The players (with --days: each living every day of `days`).
  int64_t players = 0;
  std::vector<DayStats> days;
  // With --days, the same days of each segment's players apart (in PlayerSegment order).
  std::vector<std::vector<DayStats>> segmentDays;
  std::vector<GearStats> gears;  // with --days, the cash-out table's gears in order
  // What each of the first kMaxPlayers players added to every report figure (PlayerFigures),
  // for the intervals and the paired differences between variants.
  static constexpr size_t kMaxPlayers = 2000;
  std::vector<std::vector<double>> perPlayer;
  // With --days, where each of the first kMaxPlayers players stood at the end (PlayerEnds).
  std::vector<std::vector<double>> playerEnds;

  // Per-level samples for the report's histograms, of the first kMaxSamples levels.
  static constexpr size_t kMaxSamples = 100000;
  std::vector<float> cashSamples;
  std::vector<float> durationSamples;
  std::vector<int> lineSamples;

  // Adds another player's totals (the same mode) to these.
  void Merge(const ModeStats& other);

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("mode", r.mode);
    v("cardsPerLevel", r.cardsPerLevel);
    v("levels", r.levels);
    v("cards", r.cards);
    v("lines", r.lines);
    v("finishedCards", r.finishedCards);
    v("endedEarly", r.endedEarly);
    v("balls", r.balls);
    v("tickets", r.tickets);
    v("coins", r.coins);
    v("scratchCards", r.scratchCards);
    v("scratched", r.scratched);
    v("scratchVideos", r.scratchVideos);
    v("scratchCoins", r.scratchCoins);
    v("scratchCash", r.scratchCash);
    v("doubled", r.doubled);
    v("turntables", r.turntables);
    v("bingoTaskSteps", r.bingoTaskSteps);
    v("cellCash", r.cellCash);
    v("settleBase", r.settleBase);
    v("settleExtra", r.settleExtra);
    v("durationSum", r.durationSum);
    v("durationMin", r.durationMin);
    v("durationMax", r.durationMax);
    v("wheelCoins", r.wheelCoins);
    v("wheelCash", r.wheelCash);
    v("wheelTickets", r.wheelTickets);
    v("dailyCoins", r.dailyCoins);
    v("dailyCash", r.dailyCash);
    v("dailyTickets", r.dailyTickets);
    v("signins", r.signins);
    v("tasksClaimed", r.tasksClaimed);
    v("flyBoxCash", r.flyBoxCash);
    v("flyBoxes", r.flyBoxes);
    v("luckyGames", r.luckyGames);
    v("luckyWins", r.luckyWins);
    v("luckyCoins", r.luckyCoins);
    v("luckyCash", r.luckyCash);
    v("luckyTickets", r.luckyTickets);
    v("slotSpins", r.slotSpins);
    v("slotCoins", r.slotCoins);
    v("slotCash", r.slotCash);
    v("wheelVideos", r.wheelVideos);
    v("slotVideos", r.slotVideos);
    v("shopVideos", r.shopVideos);
    v("accelerateVideos", r.accelerateVideos);
    v("interstitials", r.interstitials);
    v("players", r.players);
    v("days", r.days);
    v("segmentDays", r.segmentDays);
    v("gears", r.gears);
    v("perPlayer", r.perPlayer);
    v("playerEnds", r.playerEnds);
    v("cashSamples", r.cashSamples);
    v("durationSamples", r.durationSamples);
    v("lineSamples", r.lineSamples);
  }
};

// The segments of the players over days: watchers watch videos, payers also buy tickets, the
// rest do neither.
enum class PlayerSegment { Watchers, Payers, Neither };
inline constexpr int kSegments = 3;
// "watchers", "payers", "neither".
const char* SegmentName(int segment);

class SimQueue;
class SimHost;
class SimBot;
class SimScratch;
class SimDaily;
class SimTickets;
class SimCashOut;
class LevelCtrl;
namespace engine {
class Application;
class DeferredRecords;
class PreferenceStore;
class Random;
}  // namespace engine

// One fresh player playing levels of one mode: the application on a stepped clock with the
// scheduler, the level controller, the simulator's host and the bot, and the running totals.
class SimSession {
 public:
  // `seed` seeds the player's random streams (see PlayerSeed).
  SimSession(const SimOptions& options, LevelMode mode, uint64_t seed);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  // False (logged) when the tables are not loaded or the mode has no table row.
  bool Ready() const { return ready_; }
  // Plays one level to its settlement and adds it to the totals; false (logged) when it could
  // not start or stalled.
  bool PlayLevel();
  // Lives options.days days as one player (see SimOptions): the sessions of each day, its
  // levels while tickets last, and a DayStats per day; false (logged) when a level could not
  // start or stalled.
  // `loyalty` (0..1): the player plays day d while it is below Retention(options, d).
  bool PlayDays(double loyalty = 0);
  const ModeStats& stats() const { return stats_; }

  // Stops a level whose settlement has not come after this much game time.
  static constexpr double kLevelTimeLimit = 3600;

 private:
  const SimOptions& options_;
  LevelMode mode_;
  uint64_t seed_;
  bool ready_ = false;
  ModeStats stats_;
  std::unique_ptr<engine::PreferenceStore> previousStore_;
  // The player's models write their records only when something reads them.
  std::unique_ptr<engine::DeferredRecords> records_;
  std::unique_ptr<engine::Random> botRandom_;
  std::unique_ptr<engine::Random> choiceRandom_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<SimQueue> queue_;
  std::unique_ptr<LevelCtrl> ctrl_;
  std::unique_ptr<SimHost> host_;
  std::unique_ptr<SimBot> bot_;
  std::unique_ptr<SimScratch> scratch_;
  std::unique_ptr<SimDaily> daily_;
  std::unique_ptr<SimTickets> tickets_;
  std::unique_ptr<SimCashOut> cashOut_;
  int64_t wallMs_ = 0;           // the wall clock the SDK's rules read in a run over days
  double playSeconds_ = 0;       // the player's time in the game so far (the interstitials' shield)
  double shieldSeconds_ = 120;   // "new_user_shield_ad_time"
  double intervalSeconds_ = 30;  // "interstitial_interval"
};

// The mode's column name: "1 card", "2 cards", "4 cards", or "chosen cards" when every level's
// card count was drawn (--cards).
std::string CardsLabel(const ModeStats& stats);

// All the videos a player watched: doubled settlements and wheel prizes, scratch-card unlocks,
// fly boxes and lucky cards taken, slot spins unlocked and the shop's video offers.
int64_t VideosWatched(const ModeStats& stats);
// What the player earned in each currency from every counted source.
struct Income {
  double coins = 0;
  engine::Money cash;
  int64_t tickets = 0;
};
Income EarnedIncome(const ModeStats& stats);

class Simulator {
 public:
  explicit Simulator(const SimOptions& options) : options_(options) {}

  // Plays options.levels levels of `mode`, a fresh player every PlayerLevels(options) levels;
  // `progress` is told after each level. None (logged) when the tables are not loaded or a
  // level cannot start or stalls.
  [[nodiscard]] std::optional<ModeStats> RunMode(LevelMode mode, const std::function<void(int64_t)>& progress = {});
  // Plays the `levels` levels of `mode` of block `block` (BlockLevels(options) levels into the
  // mode's run each), a fresh player every PlayerLevels(options) levels, each with its own seed.
  [[nodiscard]] std::optional<ModeStats> RunBlock(LevelMode mode, int block, int levels,
                                                  const std::function<void(int64_t)>& progress = {});

 private:
  const SimOptions& options_;
};

// The random seed of a mode's run: the same whether the mode runs alone or with the others.
uint64_t ModeSeed(uint64_t seed, LevelMode mode);
// A number in [0, 1) drawn from `x` alone.
double Unit(uint64_t x);
// The seed of a mode's player number `player` (0-based); player 0 plays with ModeSeed.
uint64_t PlayerSeed(uint64_t seed, LevelMode mode, int64_t player);
// The number of blocks a mode's levels are played in.
int BlockCount(const SimOptions& options);
