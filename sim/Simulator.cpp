// The simulator's run loop.
#include "sim/Simulator.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "framework/scheduler/ScheduleManager.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/Constant.h"
#include "game/common/config/ConfigManager.h"

#include "sim/SimBot.h"
#include "sim/SimCashOut.h"
#include "sim/SimDaily.h"
#include "sim/SimHost.h"
#include "sim/SimQueue.h"
#include "sim/SimScratch.h"
#include "sim/SimTickets.h"

#include <algorithm>
#include <cmath>
#include <limits>

uint64_t ModeSeed(uint64_t seed, LevelMode mode) {
  uint64_t x = seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(ToInt(mode) + 1);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

uint64_t BlockSeed(uint64_t seed, LevelMode mode, int block) {
  const uint64_t base = ModeSeed(seed, mode);
  return block == 0 ? base : ModeSeed(base + static_cast<uint64_t>(block), mode);
}

int BlockCount(const SimOptions& options) {
  const int per = BlockLevels(options);
  return per > 0 ? (options.levels + per - 1) / per : 0;
}

void ModeStats::Merge(const ModeStats& o) {
  if (o.levels == 0) return;
  if (levels == 0) {
    durationMin = o.durationMin;
    durationMax = o.durationMax;
  } else {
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
  players += o.players;
  if (days.size() < o.days.size()) days.resize(o.days.size());
  for (size_t d = 0; d < o.days.size(); ++d) days[d].Merge(o.days[d]);
  const auto append = [](auto& to, const auto& from) {
    const size_t room = kMaxSamples > to.size() ? kMaxSamples - to.size() : 0;
    to.insert(to.end(), from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(room, from.size())));
  };
  append(cashSamples, o.cashSamples);
  append(durationSamples, o.durationSamples);
  append(lineSamples, o.lineSamples);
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

int64_t VideosWatched(const ModeStats& s) {
  return s.doubled + s.wheelVideos + s.scratchVideos + s.flyBoxes + s.luckyWins + s.slotVideos + s.shopVideos;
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
void ConsiderTimer(int id, double& best) {
  if (id < 0) return;
  const Mox::Timer* timer = Mox::ScheduleManager::PeekTimer(id);
  if (!timer || timer->isDone() || timer->isPaused()) return;
  best = std::min(best, timer->startTime + timer->duration + timer->delay);
}

double Now() { return engine::Time::time(); }

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kHourMs = 3'600'000;

// Local midnight of the simulated player's day `day`; the first is a Monday.
int64_t DayStartMs(int day) {
  static const int64_t first = engine::WallClock::FromLocal(engine::LocalDate{2027, 1, 4});
  return engine::WallClock::LocalMidnightMs(first + static_cast<int64_t>(day) * kDayMs + 12 * kHourMs);
}

// The hour a session of the day starts: the sessions spread from 08:00 to 22:00.
double SessionHour(int session, int sessions) { return 8.0 + 14.0 * session / std::max(1, sessions); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// SimSession
// ---------------------------------------------------------------------------------------------
SimSession::SimSession(const SimOptions& options, LevelMode mode, uint64_t seed) : options_(options), mode_(mode) {
  ConfigManager& config = ConfigManager::Instance();
  if (!config.IsInitialized()) {
    engine::Log::Error("bingo-sim: the game tables are not loaded");
    return;
  }
  const LevelConfigStruct* row = config.levelConfig().GetConfig(mode);
  if (!row) return;

  // A fresh player: an empty store and the mode's own random streams.
  previousStore_ = engine::Preferences::Install(nullptr);
  engine::Random::Shared().Seed(seed);
  botRandom_ = std::make_unique<engine::Random>(seed ^ 0xB07B07B07ull);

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
  scratch_ = std::make_unique<SimScratch>(levelsPerDay);
  daily_ = std::make_unique<SimDaily>(levelsPerDay, options_.homeSeconds, options_.doubleRate, *botRandom_);
  if (options_.days > 0) {
    const SystemConfig& system = config.systemConfig();
    tickets_ = std::make_unique<SimTickets>(system.DefaultTicket.Value, system.TicketRecoveryInterval.Value,
                                            system.MaxRecoveryCount.Value);
    cashOut_ = std::make_unique<SimCashOut>();
  }

  stats_.mode = mode;
  stats_.cardsPerLevel = row->CardNumber;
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
    for (int id : ctrl.PendingBingoTimers()) ConsiderTimer(id, next);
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

bool SimSession::PlayDays() {
  if (!ready_ || !tickets_) return false;
  const ConfigManager& config = ConfigManager::Instance();
  const SystemConfig& system = config.systemConfig();
  const auto& offers = config.shop().configs;
  const bool buyer = botRandom_->Next01() < options_.buyers;
  const double startCoins = system.DefaultCoin.Value;
  const engine::Money startCash = engine::Money::Whole(system.DefaultCash.Value);
  double shopCoins = 0;
  engine::Money shopCash;
  int64_t ticketsCredited = 0;
  const auto coins = [&] { return startCoins + EarnedIncome(stats_).coins - shopCoins; };
  // The balance, less what the started cash-out gears hold.
  const auto cash = [&] { return startCash + EarnedIncome(stats_).cash - shopCash - cashOut_->progress().cashHeld; };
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
  const auto tellCashOut = [&] {
    using Mox::SDK::WithdrawTaskType;
    const Done now{stats_.levels, VideosWatched(stats_), stats_.slotSpins, stats_.luckyWins, stats_.tasksClaimed};
    cashOut_->Count(WithdrawTaskType::BingoGame, now.levels - told.levels);
    cashOut_->Count(WithdrawTaskType::WatchVideo, now.videos - told.videos);
    cashOut_->Count(WithdrawTaskType::SlotGame, now.slotSpins - told.slotSpins);
    cashOut_->Count(WithdrawTaskType::FlyBox, now.luckyWins - told.luckyWins);
    cashOut_->Count(WithdrawTaskType::GameTask, now.tasks - told.tasks);
    told = now;
    cashOut_->Visit(cash());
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
  const int cost = Constant::TicketCostOf(mode_);
  for (int d = 0; d < options_.days; ++d) {
    DayStats day;
    day.players = 1;
    const int64_t levelsBefore = stats_.levels, videosBefore = VideosWatched(stats_);
    const int64_t recoveredBefore = tickets_->recovered();
    daily_->NewDay();
    scratch_->NewDay();
    for (int s = 0; s < options_.sessions; ++s) {
      // The game starts: the calendar's card of the day, the cash-out screen's rules.
      wallMs_ = DayStartMs(d) + static_cast<int64_t>(SessionHour(s, options_.sessions) * kHourMs);
      tickets_->StartSession();
      ++day.sessions;
      daily_->SignIn(stats_);
      creditTickets();
      tellCashOut();
      for (int l = 0; l < options_.sessionLevels; ++l) {
        if (tickets_->count() < cost && !shop(cost, day)) {
          ++day.shortSessions;
          break;
        }
        tickets_->Spend(cost);
        const double durationBefore = stats_.durationSum;
        if (!PlayLevel()) return false;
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
    const SimCashOut::Progress gears = cashOut_->progress();
    day.gearsStarted = gears.started;
    day.conditionsMet = gears.conditionsMet;
    day.gearsQueued = gears.queued;
    day.cashInGears = gears.cashHeld;
    stats_.days.push_back(day);
  }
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
  SimSession session(options_, mode, BlockSeed(options_.seed, mode, block));
  if (!session.Ready()) return std::nullopt;
  if (options_.days > 0) {
    // A block is one player living the days.
    if (!session.PlayDays()) return std::nullopt;
    if (progress) progress(1);
    return session.stats();
  }
  for (int64_t level = 0; level < levels; ++level) {
    if (!session.PlayLevel()) return std::nullopt;
    if (progress) progress(level + 1);
  }
  return session.stats();
}
