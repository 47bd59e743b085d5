// The simulator's run loop.
#include "sim/Simulator.h"

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/prefs/DeferredRecords.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "framework/scheduler/ScheduleManager.h"
#include "game/GameServices.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/Constant.h"
#include "game/common/config/ConfigManager.h"
#include "scratch/MoxScratchCardConfig.h"
#include "sdk/slot/MoxSlotConfig.h"

#include "sim/SimBot.h"
#include "sim/SimCashOut.h"
#include "sim/SimDaily.h"
#include "sim/SimFigures.h"
#include "sim/SimHost.h"
#include "sim/SimQueue.h"
#include "sim/SimScratch.h"
#include "sim/SimTickets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

uint64_t ModeSeed(uint64_t seed, LevelMode mode) {
  uint64_t x = seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(ToInt(mode) + 1);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

double Unit(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<double>(x >> 11) * 0x1.0p-53;
}

uint64_t PlayerSeed(uint64_t seed, LevelMode mode, int64_t player) {
  const uint64_t base = ModeSeed(seed, mode);
  return player == 0 ? base : ModeSeed(base + static_cast<uint64_t>(player), mode);
}

int BlockCount(const SimOptions& options) {
  const int per = BlockLevels(options);
  return per > 0 ? (options.levels + per - 1) / per : 0;
}

void ModeStats::Merge(const ModeStats& o) {
  // A player who played no level still counts (its days, its share of the players).
  if (o.levels > 0 && levels == 0) {
    durationMin = o.durationMin;
    durationMax = o.durationMax;
  } else if (o.levels > 0) {
    durationMin = std::min(durationMin, o.durationMin);
    durationMax = std::max(durationMax, o.durationMax);
  }
  levels += o.levels;
  cards += o.cards;
  lines += o.lines;
  finishedCards += o.finishedCards;
  endedEarly += o.endedEarly;
  balls += o.balls;
  tickets += o.tickets;
  coins += o.coins;
  scratchCards += o.scratchCards;
  scratched += o.scratched;
  scratchVideos += o.scratchVideos;
  scratchCoins += o.scratchCoins;
  scratchCash += o.scratchCash;
  doubled += o.doubled;
  turntables += o.turntables;
  bingoTaskSteps += o.bingoTaskSteps;
  cellCash += o.cellCash;
  settleBase += o.settleBase;
  settleExtra += o.settleExtra;
  durationSum += o.durationSum;
  wheelCoins += o.wheelCoins;
  wheelCash += o.wheelCash;
  wheelTickets += o.wheelTickets;
  dailyCoins += o.dailyCoins;
  dailyCash += o.dailyCash;
  dailyTickets += o.dailyTickets;
  signins += o.signins;
  tasksClaimed += o.tasksClaimed;
  flyBoxCash += o.flyBoxCash;
  flyBoxes += o.flyBoxes;
  luckyGames += o.luckyGames;
  luckyWins += o.luckyWins;
  luckyCoins += o.luckyCoins;
  luckyCash += o.luckyCash;
  luckyTickets += o.luckyTickets;
  slotSpins += o.slotSpins;
  slotCoins += o.slotCoins;
  slotCash += o.slotCash;
  wheelVideos += o.wheelVideos;
  slotVideos += o.slotVideos;
  shopVideos += o.shopVideos;
  accelerateVideos += o.accelerateVideos;
  interstitials += o.interstitials;
  players += o.players;
  if (days.size() < o.days.size()) days.resize(o.days.size());
  for (size_t d = 0; d < o.days.size(); ++d) days[d].Merge(o.days[d]);
  if (segmentDays.size() < o.segmentDays.size()) segmentDays.resize(o.segmentDays.size());
  for (size_t s = 0; s < o.segmentDays.size(); ++s) {
    auto& mine = segmentDays[s];
    if (mine.size() < o.segmentDays[s].size()) mine.resize(o.segmentDays[s].size());
    for (size_t d = 0; d < o.segmentDays[s].size(); ++d) mine[d].Merge(o.segmentDays[s][d]);
  }
  if (gears.size() < o.gears.size()) gears.resize(o.gears.size());
  for (size_t g = 0; g < o.gears.size(); ++g) gears[g].Merge(o.gears[g]);
  const auto append = [](auto& to, const auto& from) {
    const size_t room = kMaxSamples > to.size() ? kMaxSamples - to.size() : 0;
    to.insert(to.end(), from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(room, from.size())));
  };
  append(cashSamples, o.cashSamples);
  append(durationSamples, o.durationSamples);
  append(lineSamples, o.lineSamples);
  for (size_t i = 0; i < o.perPlayer.size() && perPlayer.size() < kMaxPlayers; ++i) perPlayer.push_back(o.perPlayer[i]);
  for (size_t i = 0; i < o.playerEnds.size() && playerEnds.size() < kMaxPlayers; ++i)
    playerEnds.push_back(o.playerEnds[i]);
}

void GearStats::Merge(const GearStats& o) {
  if (id == 0) {
    id = o.id;
    cash = o.cash;
  }
  players += o.players;
  started += o.started;
  startDaySum += o.startDaySum;
  reset += o.reset;
  inConditions += o.inConditions;
  conditionsSum += o.conditionsSum;
  queued += o.queued;
  rankingSum += o.rankingSum;
  waitMinutesSum += o.waitMinutesSum;
  accelerations += o.accelerations;
  rankMoved += o.rankMoved;
}

void DayStats::Merge(const DayStats& o) {
  players += o.players;
  sessions += o.sessions;
  shortSessions += o.shortSessions;
  levels += o.levels;
  videos += o.videos;
  coins += o.coins;
  cash += o.cash;
  tickets += o.tickets;
  ticketsRecovered += o.ticketsRecovered;
  ticketsBought += o.ticketsBought;
  shopCoins += o.shopCoins;
  shopCash += o.shopCash;
  gearsStarted += o.gearsStarted;
  conditionsMet += o.conditionsMet;
  gearsQueued += o.gearsQueued;
  cashInGears += o.cashInGears;
}

const char* SegmentName(int segment) {
  static const char* const names[kSegments] = {"watchers", "payers", "neither"};
  return segment >= 0 && segment < kSegments ? names[segment] : "";
}

std::string CardsLabel(const ModeStats& s) {
  if (s.cardsPerLevel <= 0) return "chosen cards";
  return fmt::format("{} card{}", s.cardsPerLevel, s.cardsPerLevel == 1 ? "" : "s");
}

int64_t VideosWatched(const ModeStats& s) {
  return s.doubled + s.wheelVideos + s.scratchVideos + s.flyBoxes + s.luckyWins + s.slotVideos + s.shopVideos +
         s.accelerateVideos;
}

Income EarnedIncome(const ModeStats& s) {
  Income in;
  in.coins = static_cast<double>(s.coins + s.wheelCoins + s.dailyCoins + s.luckyCoins + s.slotCoins) + s.scratchCoins;
  in.cash = s.cellCash + s.settleBase + s.settleExtra + s.wheelCash + s.scratchCash + s.dailyCash + s.flyBoxCash +
            s.luckyCash + s.slotCash;
  in.tickets = s.wheelTickets + s.dailyTickets + s.luckyTickets;
  return in;
}

namespace {

// The clock reading at which a scheduler countdown ends, when it is running.
void ConsiderTimer(const Mox::TimerHandle& handle, double& best) {
  const Mox::Timer* timer = handle.Peek();
  if (!timer || timer->isDone() || timer->isPaused()) return;
  best = std::min(best, timer->startTime + timer->duration + timer->delay);
}

double Now() { return engine::Time::time(); }

LevelMode FromCardCount(int cards) {
  return cards == 4 ? LevelMode::CardByFour : cards == 2 ? LevelMode::CardByTow : LevelMode::CardByOne;
}

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kHourMs = 3'600'000;

// Local midnight of the simulated player's day `day`; the first is a Monday.
int64_t DayStartMs(int day) {
  static const int64_t first = engine::WallClock::FromLocal(engine::LocalDate{2027, 1, 4});
  return engine::WallClock::LocalMidnightMs(first + static_cast<int64_t>(day) * kDayMs + 12 * kHourMs);
}

// A remote value as the simulated platform answers it: the resources folder's
// "Sim/RemoteValues" (KEY: {"Value": N}) where it names the key, else the game's default.
int RemoteValue(const std::string& key, int fallback) {
  if (!engine::Assets::Resolve("Sim/RemoteValues", {".json"})) return fallback;
  const auto table = engine::Assets::LoadJson("Sim/RemoteValues");
  if (!table || !table->is_object() || !table->contains(key)) return fallback;
  const auto& row = (*table)[key];
  if (!row.is_object() || !row.contains("Value") || !row["Value"].is_number_integer() ||
      row["Value"].get<int64_t>() < 0 || row["Value"].get<int64_t>() > 86400) {
    engine::Log::Warningf("bingo-sim: Sim/RemoteValues, \"{}\": expected a whole number of seconds; {} is used", key,
                          fallback);
    return fallback;
  }
  return row["Value"].get<int>();
}

// The hour a session of the day starts: the sessions spread from 08:00 to 22:00.
double SessionHour(int session, int sessions) { return 8.0 + 14.0 * session / std::max(1, sessions); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// SimSession
// ---------------------------------------------------------------------------------------------
SimSession::SimSession(const SimOptions& options, LevelMode mode, uint64_t seed)
    : options_(options), mode_(mode), seed_(seed) {
  ConfigManager& config = ConfigManager::Instance();
  if (!config.IsInitialized()) {
    engine::Log::Error("bingo-sim: the game tables are not loaded");
    return;
  }
  const LevelConfigStruct* row = config.levelConfig().GetConfig(mode);
  if (!row) return;

  // A fresh player: a game of its own that borrows the run's tables, an empty store and the
  // mode's own random streams.
  engine::Services& run = engine::Services::Current();
  services_ = std::make_unique<engine::Services>();
  DeclareGameServices(*services_);
  services_->Lend(config);
  if (auto* scratch = run.Find<Mox::SDK::MoxScratchCardConfig>()) services_->Lend(*scratch);
  if (auto* slot = run.Find<Mox::SDK::MoxSlotConfig>()) services_->Lend(*slot);
  previousStore_ = engine::Preferences::Install(nullptr);
  records_ = std::make_unique<engine::DeferredRecords>();
  engine::Random::Shared().Seed(seed);
  botRandom_ = std::make_unique<engine::Random>(seed ^ 0xB07B07B07ull);
  // The player model's own draws (card counts, the accelerate game) keep to a stream of their
  // own, so that variants of the tables meet the same ones.
  choiceRandom_ = std::make_unique<engine::Random>(seed ^ 0xC401CE5ull);

  app_ = std::make_unique<engine::Application>(std::make_unique<engine::SteppedClockSource>());
  // Nothing in the simulation runs on fixed steps: don't let the frame loop walk them.
  engine::Time::Mutable().fixedDeltaTime = 1e9;
  engine::SceneObject::Create("Schedule")->AddComponent<Mox::ScheduleManager>();
  queue_ = std::make_unique<SimQueue>();
  {
    // The simulated player's record lives in memory only.
    LevelModel::InMemoryScope inMemory;
    ctrl_ = std::make_unique<LevelCtrl>();
  }
  host_ = std::make_unique<SimHost>(*ctrl_, *queue_, options_, *botRandom_);
  bot_ = std::make_unique<SimBot>(*ctrl_, *queue_, options_, *botRandom_);
  ctrl_->SetHost(host_.get());
  // Over days, the days are told; otherwise a day is a number of levels.
  const int levelsPerDay = options_.days > 0 ? 0 : options_.levelsPerDay;
  if (options_.days > 0) {
    // The SDK's rules read the simulated wall clock.
    wallMs_ = DayStartMs(0);
    engine::WallClock::SetSource([this] { return wallMs_; });
  }
  scratch_ = std::make_unique<SimScratch>(levelsPerDay, options_.doubleRate > 0);
  daily_ =
      std::make_unique<SimDaily>(levelsPerDay, options_.homeSeconds, options_.doubleRate, options_.audit, *botRandom_);
  if (options_.days > 0) {
    const SystemConfig& system = config.systemConfig();
    tickets_ = std::make_unique<SimTickets>(system.DefaultTicket.Value, system.TicketRecoveryInterval.Value,
                                            system.MaxRecoveryCount.Value);
    // An organic (audit-mode) player is shown no cash-out.
    if (!options_.audit) cashOut_ = std::make_unique<SimCashOut>();
  }

  // AdCtrl's defaults of the remote values, read once per resources folder.
  static std::map<std::string, std::pair<int, int>> remote;
  auto known = remote.find(engine::Assets::Root().string());
  if (known == remote.end())
    known = remote
                .emplace(engine::Assets::Root().string(), std::pair{RemoteValue("new_user_shield_ad_time", 120),
                                                                    RemoteValue("interstitial_interval", 30)})
                .first;
  shieldSeconds_ = known->second.first;
  intervalSeconds_ = known->second.second;
  stats_.mode = mode;
  stats_.cardsPerLevel = row->CardNumber;
  if (!options_.cardChoices.empty()) {
    // Levels of drawn card counts: each count needs its row.
    for (int n : options_.cardChoices)
      if (!config.levelConfig().GetConfig(FromCardCount(n))) return;
    stats_.cardsPerLevel = 0;
  }
  stats_.players = 1;
  ready_ = true;
}

SimSession::~SimSession() {
  cashOut_.reset();
  tickets_.reset();
  scratch_.reset();
  daily_.reset();
  bot_.reset();
  host_.reset();
  ctrl_.reset();
  queue_.reset();
  app_.reset();
  records_.reset();
  services_.reset();
  if (ready_) engine::Preferences::Install(std::move(previousStore_));
  if (options_.days > 0) engine::WallClock::SetSource(nullptr);
}

bool SimSession::PlayLevel() {
  if (!ready_) return false;
  LevelCtrl& ctrl = *ctrl_;
  LevelModel& model = ctrl.model();
  SimQueue& queue = *queue_;

  // The main view's part: the tickets and the start count.
  stats_.tickets += Constant::TicketCostOf(mode_);
  // The main view before the level and the level start: the day's sign-in, tasks and the rest.
  if (daily_) daily_->OnLevelStart(stats_);
  model.SetStartTimes(model.startTimes() + 1);
  host_->BeginLevel();
  if (!ctrl.PlayGame(mode_)) return false;
  bot_->OnLevelStart();
  const double start = Now();
  app_->Step(0);  // the level view opens at the end of this frame

  bool wasPaused = ctrl.isPause;
  while (!host_->tally().settled) {
    double next = queue.NextTime();
    ConsiderTimer(ctrl.timerId, next);
    for (const Mox::TimerHandle& t : ctrl.PendingBingoTimers()) ConsiderTimer(t, next);
    if (!std::isfinite(next) || next - start > kLevelTimeLimit) {
      engine::Log::Errorf("bingo-sim: level {} of mode {} stalled at {:.2f} s", stats_.levels + 1, ToInt(mode_),
                          Now() - start);
      return false;
    }
    // Due actions of the timeline run at once; otherwise the clock jumps to the next due time
    // (a scheduler countdown that is due gets its update from the step).
    if (queue.NextTime() > Now() + 1e-9) {
      // The level's only frame work is the scheduler's update: the clock moves as a frame
      // would move it, and the scheduler alone runs (no scene, routines or frame systems).
      app_->StepTimeOnly(std::max(next - Now(), 1e-7));
      Mox::ScheduleManager::UpdateTimers();
    }
    queue.RunDue(Now());
    if (wasPaused && !ctrl.isPause) bot_->OnResume();
    wasPaused = ctrl.isPause;
  }

  const LevelTally& t = host_->tally();
  const double duration = Now() - start;
  if (daily_) daily_->OnLevelEnd(duration);
  if (stats_.levels == 0) stats_.durationMin = duration;
  stats_.levels += 1;
  stats_.cards += static_cast<int64_t>(model.cards.size());
  for (const CardData& card : model.cards) {
    stats_.lines += static_cast<int64_t>(card.record.size());
    stats_.finishedCards += card.IsFinsh() ? 1 : 0;
  }
  stats_.endedEarly += ctrl.lastEnd() == LevelCtrl::LevelEnd::AllCardsFinished ? 1 : 0;
  stats_.balls += model.ballTimes;
  stats_.coins += t.coins;
  stats_.scratchCards += t.scratchCards;
  if (scratch_) {
    const ScratchTally before = scratch_->tally();
    scratch_->AfterLevel(static_cast<int>(t.scratchCards));
    const ScratchTally& after = scratch_->tally();
    stats_.scratched += after.scratched - before.scratched;
    stats_.scratchVideos += after.videos - before.videos;
    stats_.scratchCoins += after.coins - before.coins;
    stats_.scratchCash += after.cash - before.cash;
  }
  stats_.cellCash += t.cellCash;
  stats_.settleBase += t.settleBase;
  stats_.settleExtra += t.settleExtra;
  stats_.doubled += t.doubled ? 1 : 0;
  stats_.turntables += t.turntables;
  stats_.bingoTaskSteps += t.bingoTaskSteps;
  stats_.durationSum += duration;
  stats_.durationMin = std::min(stats_.durationMin, duration);
  stats_.durationMax = std::max(stats_.durationMax, duration);
  stats_.wheelCoins += t.wheelCoins;
  stats_.wheelCash += t.wheelCash;
  stats_.wheelTickets += t.wheelTickets;
  stats_.wheelVideos += t.wheelVideos;
  {
    // The break points ask for an interstitial: none while the new player's shield lasts, and
    // one per cooldown at most (the remote values' seconds).
    playSeconds_ += options_.homeSeconds + duration;
    const int breaks = std::max(0, t.turntables - t.wheelVideos) + (t.doubled ? 0 : 1);
    if (playSeconds_ >= shieldSeconds_)
      stats_.interstitials +=
          std::min<int64_t>(breaks, 1 + static_cast<int64_t>(duration / std::max(1.0, intervalSeconds_)));
  }
  if (stats_.cashSamples.size() < ModeStats::kMaxSamples) {
    int lines = 0;
    for (const CardData& card : model.cards) lines += static_cast<int>(card.record.size());
    stats_.cashSamples.push_back(
        static_cast<float>((t.cellCash + t.settleBase + t.settleExtra + t.wheelCash).ToDecimal()));
    stats_.durationSamples.push_back(static_cast<float>(duration));
    stats_.lineSamples.push_back(lines);
  }
  // The level view closes with the settlement: its pending sequences go with it.
  queue.Clear();
  return true;
}

bool SimSession::PlayDays(double loyalty) {
  if (!ready_ || !tickets_) return false;
  const ConfigManager& config = ConfigManager::Instance();
  const auto& offers = config.shop().configs;
  const bool buyer = botRandom_->Next01() < options_.buyers;
  // A new player's live balances start empty: the game stores DefaultCoin and DefaultCash in
  // its own record and pays out neither (the SDK holds the balances, from zero).
  const double startCoins = 0;
  const engine::Money startCash;
  double shopCoins = 0;
  engine::Money shopCash;
  int64_t ticketsCredited = 0;
  const auto coins = [&] { return startCoins + EarnedIncome(stats_).coins - shopCoins; };
  // The balance, less what the started cash-out gears hold.
  const auto held = [&] { return cashOut_ ? cashOut_->progress() : SimCashOut::Progress{}; };
  const auto cash = [&] { return startCash + EarnedIncome(stats_).cash - shopCash - held().cashHeld; };
  // Tickets won reach the balance.
  const auto creditTickets = [&] {
    const int64_t won = EarnedIncome(stats_).tickets;
    tickets_->Add(won - ticketsCredited);
    ticketsCredited = won;
  };
  // The completions the cash-out conditions count, as last told.
  struct Done {
    int64_t levels, videos, slotSpins, luckyWins, tasks;
  } told{0, 0, 0, 0, 0};
  int today = 0;
  int accelerate = 0;  // accelerate games a queued gear gets at this visit: at each session's start
  const auto tellCashOut = [&] {
    using Mox::SDK::WithdrawTaskType;
    const Done now{stats_.levels, VideosWatched(stats_), stats_.slotSpins, stats_.luckyWins, stats_.tasksClaimed};
    if (!cashOut_) return;
    cashOut_->Count(WithdrawTaskType::BingoGame, now.levels - told.levels);
    cashOut_->Count(WithdrawTaskType::WatchVideo, now.videos - told.videos);
    cashOut_->Count(WithdrawTaskType::SlotGame, now.slotSpins - told.slotSpins);
    cashOut_->Count(WithdrawTaskType::FlyBox, now.luckyWins - told.luckyWins);
    cashOut_->Count(WithdrawTaskType::GameTask, now.tasks - told.tasks);
    told = now;
    cashOut_->Visit(cash(), today);
    stats_.accelerateVideos += cashOut_->Accelerate(accelerate, options_.doubleRate, *choiceRandom_);
  };
  // The shop when the next level costs more than the tickets held.
  const auto shop = [&](int cost, DayStats& day) {
    while (tickets_->count() < cost) {
      const ShopPurchase purchase =
          ChooseShopOffer(offers, coins(), cash(), botRandom_->Next01() < options_.doubleRate, buyer);
      if (!purchase.offer) return false;
      if (purchase.video) {
        ++stats_.shopVideos;
      } else if (purchase.offer->Type() == ShopConfig::CostType::Coin) {
        shopCoins += purchase.offer->Cost;
        day.shopCoins += purchase.offer->Cost;
      } else {
        shopCash += engine::Money::Whole(purchase.offer->Cost);
        day.shopCash += engine::Money::Whole(purchase.offer->Cost);
      }
      tickets_->Add(purchase.offer->Amount);
      day.ticketsBought += purchase.offer->Amount;
    }
    return true;
  };

  stats_.players = 1;
  // The card count of the next level: drawn at each level with --cards, else the mode's.
  const auto choose = [&] {
    if (options_.cardChoices.empty()) return;
    const double u = choiceRandom_->Next01();
    double below = 0;
    for (size_t i = 0; i < options_.cardChoices.size(); ++i) {
      below += options_.cardShares[i];
      if (u < below || i + 1 == options_.cardChoices.size()) {
        mode_ = FromCardCount(options_.cardChoices[i]);
        return;
      }
    }
  };
  choose();
  for (int d = 0; d < options_.days; ++d) {
    today = d;
    DayStats day;
    // A player who has left plays no more (the day's means are over the players who play).
    if (loyalty >= Retention(options_, d)) {
      stats_.days.push_back(day);
      continue;
    }
    day.players = 1;
    const int64_t levelsBefore = stats_.levels, videosBefore = VideosWatched(stats_);
    const int64_t recoveredBefore = tickets_->recovered();
    daily_->NewDay();
    scratch_->NewDay();
    // The day's sessions, drawn from the player's seed and the day apart from every stream it
    // plays with (a fixed count draws nothing).
    const int sessions =
        options_.sessionCounts.size() == 1
            ? options_.sessionCounts.front()
            : SessionsFor(options_, Unit(seed_ ^ 0x5E5510115ull ^ (static_cast<uint64_t>(d) * 0x9E3779B97F4A7C15ull)));
    for (int s = 0; s < sessions; ++s) {
      // The game starts: the calendar's card of the day, the cash-out screen's rules.
      wallMs_ = DayStartMs(d) + static_cast<int64_t>(SessionHour(s, sessions) * kHourMs);
      tickets_->StartSession();
      ++day.sessions;
      daily_->SignIn(stats_);
      creditTickets();
      accelerate = options_.accelerate;
      tellCashOut();
      accelerate = 0;
      for (int l = 0; l < options_.sessionLevels; ++l) {
        const int cost = Constant::TicketCostOf(mode_);
        if (tickets_->count() < cost && !shop(cost, day)) {
          ++day.shortSessions;
          break;
        }
        tickets_->Spend(cost);
        const double durationBefore = stats_.durationSum;
        if (!PlayLevel()) return false;
        choose();
        // The main view's time before the level and the level itself.
        const double played = options_.homeSeconds + (stats_.durationSum - durationBefore);
        tickets_->Run(played);
        creditTickets();
        wallMs_ += static_cast<int64_t>(played * 1000);
        tellCashOut();
      }
    }
    day.levels = stats_.levels - levelsBefore;
    day.videos = VideosWatched(stats_) - videosBefore;
    day.ticketsRecovered = tickets_->recovered() - recoveredBefore;
    day.coins = coins();
    day.cash = cash();
    day.tickets = tickets_->count();
    const SimCashOut::Progress gears = held();
    day.gearsStarted = gears.started;
    day.conditionsMet = gears.conditionsMet;
    day.gearsQueued = gears.queued;
    day.cashInGears = gears.cashHeld;
    stats_.days.push_back(day);
  }
  if (cashOut_) cashOut_->Tally(stats_);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Simulator
// ---------------------------------------------------------------------------------------------
std::optional<ModeStats> Simulator::RunMode(LevelMode mode, const std::function<void(int64_t)>& progress) {
  ModeStats total;
  const int per = BlockLevels(options_);
  int64_t done = 0;
  for (int block = 0; block < BlockCount(options_); ++block) {
    const int levels = std::min<int64_t>(per, options_.levels - done);
    auto stats = RunBlock(mode, block, levels, [&](int64_t n) {
      if (progress) progress(done + n);
    });
    if (!stats) return std::nullopt;
    if (block == 0) {
      total = std::move(*stats);
    } else {
      total.Merge(*stats);
    }
    done += levels;
  }
  return total;
}

std::optional<ModeStats> Simulator::RunBlock(LevelMode mode, int block, int levels,
                                             const std::function<void(int64_t)>& progress) {
  const int64_t per = std::max(1, PlayerLevels(options_));
  const int64_t first = static_cast<int64_t>(block) * BlockLevels(options_);
  std::optional<ModeStats> total;
  for (int64_t done = 0; done < levels;) {
    const int64_t player = (first + done) / per;
    const int64_t count = std::min<int64_t>(per, levels - done);
    const uint64_t seed = PlayerSeed(options_.seed, mode, player);
    // Over days, the player's segment and how long it stays, drawn from its seed apart from
    // the streams it plays with.
    SimOptions lived = options_;
    double loyalty = 0;
    PlayerSegment segment = PlayerSegment::Watchers;
    if (options_.days > 0) {
      const double draw = Unit(seed ^ 0x5E6E5E6Eull), stay = Unit(seed ^ 0x57A757A7ull);
      const bool payer = draw < options_.buyers, watcher = !payer && draw < options_.buyers + options_.watchers;
      lived.buyers = payer ? 1 : 0;
      if (!payer && !watcher) lived.doubleRate = 0;
      segment = payer ? PlayerSegment::Payers : watcher ? PlayerSegment::Watchers : PlayerSegment::Neither;
      loyalty = stay;
    }
    SimSession session(lived, mode, seed);
    if (!session.Ready()) return std::nullopt;
    if (options_.days > 0) {
      // A player living the days.
      if (!session.PlayDays(loyalty)) return std::nullopt;
    } else {
      for (int64_t level = 0; level < count; ++level) {
        if (!session.PlayLevel()) return std::nullopt;
        if (progress) progress(done + level + 1);
      }
    }
    done += count;
    if (options_.days > 0 && progress) progress(done);
    ModeStats played = session.stats();
    played.perPlayer = {PlayerFigures(played)};
    if (!played.days.empty()) {
      played.playerEnds = {PlayerEnds(played)};
      played.segmentDays.assign(kSegments, {});
      played.segmentDays[static_cast<size_t>(segment)] = played.days;
    }
    if (!total) {
      total = std::move(played);
    } else {
      total->Merge(played);
    }
  }
  if (!total) return std::nullopt;
  return total;
}
