// The simulator's run loop.
#include "Simulator.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/scheduler/ScheduleManager.h"
#include "game/bingo/Constant.h"
#include "game/bingo/LevelCtrl.h"
#include "game/bingo/config/ConfigManager.h"

#include "SimBot.h"
#include "SimHost.h"
#include "SimQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Runs the simulated players and sums up their results. RunMode cuts a mode's levels into blocks,
// RunBlock gives each block a new SimSession with a seed of its own, and the session either plays
// a plain row of levels or lives through days with tickets, shop and cash-out. Both ways go
// through PlayLevel, which moves the stepped clock from one due time to the next until the host's
// tally is settled and then adds that tally to stats_. Balances in a run over days are worked out
// from stats_, so its counters have to keep running totals.
uint64_t ModeSeed(uint64_t seed, LevelMode mode) {
  uint64_t x = seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(ToInt(mode) + 1);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

namespace {

// The clock reading at which a scheduler countdown ends, when it is running.
void ConsiderTimer(int id, double& best) {
  if (id < 0) return;
  auto timer = Mox::ScheduleManager::GetTimer(id);
  if (!timer || timer->isDone() || timer->isPaused()) return;
  best = std::min(best, timer->startTime + timer->duration + timer->delay);
}

double Now() { return engine::Time::time(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// SimSession
// ---------------------------------------------------------------------------------------------
SimSession::SimSession(const SimOptions& options, LevelMode mode) : options_(options), mode_(mode) {
  ConfigManager& config = ConfigManager::Instance();
  if (!config.IsInitialized()) {
    engine::Log::Error("bingo-sim: the game tables are not loaded");
    return;
  }
  const LevelConfigStruct* row = config.levelConfig().GetConfig(mode);
  if (!row) return;

  // A fresh player: an empty store and the mode's own random streams.
  previousStore_ = engine::Preferences::Install(nullptr);
  const uint64_t seed = ModeSeed(options_.seed, mode);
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

  stats_.mode = mode;
  stats_.cardsPerLevel = row->CardNumber;
  ready_ = true;
}

SimSession::~SimSession() {
  bot_.reset();
  host_.reset();
  ctrl_.reset();
  queue_.reset();
  app_.reset();
  if (ready_) engine::Preferences::Install(std::move(previousStore_));
}

bool SimSession::PlayLevel() {
  if (!ready_) return false;
  LevelCtrl& ctrl = *ctrl_;
  LevelModel& model = ctrl.model();
  SimQueue& queue = *queue_;

  // The main view's part: the tickets and the start count.
  stats_.tickets += Constant::TicketCostOf(mode_);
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
    if (queue.NextTime() > Now() + 1e-9) app_->Step(std::max(next - Now(), 1e-7));
    queue.RunDue(Now());
    if (wasPaused && !ctrl.isPause) bot_->OnResume();
    wasPaused = ctrl.isPause;
  }

  const LevelTally& t = host_->tally();
  const double duration = Now() - start;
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
  stats_.cellCash += t.cellCash;
  stats_.settleBase += t.settleBase;
  stats_.settleExtra += t.settleExtra;
  stats_.doubled += t.doubled ? 1 : 0;
  stats_.turntables += t.turntables;
  stats_.bingoTaskSteps += t.bingoTaskSteps;
  stats_.durationSum += duration;
  stats_.durationMin = std::min(stats_.durationMin, duration);
  stats_.durationMax = std::max(stats_.durationMax, duration);
  // The level view closes with the settlement: its pending sequences go with it.
  queue.Clear();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Simulator
// ---------------------------------------------------------------------------------------------
std::optional<ModeStats> Simulator::RunMode(LevelMode mode, const std::function<void(int64_t)>& progress) {
  SimSession session(options_, mode);
  if (!session.Ready()) return std::nullopt;
  for (int64_t level = 0; level < options_.levels; ++level) {
    if (!session.PlayLevel()) return std::nullopt;
    if (progress) progress(level + 1);
  }
  return session.stats();
}
