// The bot's looks and taps.
#include "sim/SimBot.h"

#include "engine/time/Time.h"
#include "game/common/EventID.h"

SimBot::SimBot(LevelCtrl& ctrl, SimQueue& queue, const SimOptions& options, engine::Random& random)
    : ctrl_(ctrl),
      queue_(queue),
      options_(options),
      random_(random),
      ballListener_(
          Mox::EventManager::addEventListener(EventID::EVENT_RANDOM_BALL, [this](const DrawnBall&) { OnBall(); })) {}

void SimBot::OnLevelStart() {
  missed_.clear();
  postponed_.clear();
  for (int k = 0; k < ToInt(options_.speed); ++k) ctrl_.CheckNextSpeed();
}

void SimBot::OnBall() {
  const LevelModel& model = ctrl_.model();
  std::vector<Pending> again = std::move(missed_);
  missed_.clear();
  for (const CardData& card : model.cards) {
    if (card.IsFinsh()) continue;
    if (const CellData* cell = card.FindCell(model.ballNumber); cell && !cell->IsMarked())
      Look(card.serial, model.ballNumber);
  }
  for (const Pending& p : again) Look(p.serial, p.number);
}

void SimBot::Look(int serial, int number) {
  if (random_.Next01() < options_.miss) {
    missed_.push_back({serial, number});
    return;
  }
  Schedule(engine::Time::time() + options_.reaction, {serial, number});
}

void SimBot::Tap(Pending tap) {
  if (ctrl_.state() != LevelCtrl::LevelState::Running) return;
  // Taps on a paused level are ignored by the card view; the bot taps again later.
  if (ctrl_.isPause) {
    postponed_.push_back(tap);
    return;
  }
  CardData& card = ctrl_.model().cards[static_cast<size_t>(tap.serial)];
  if (card.IsFinsh()) return;
  const CellData* cell = card.FindCell(tap.number);
  if (!cell || cell->IsMarked()) return;
  const CellData copy = *cell;
  ctrl_.IsMatchs({}, {}, tap.serial, copy);
}

void SimBot::OnResume() {
  std::vector<Pending> taps = std::move(postponed_);
  postponed_.clear();
  for (const Pending& p : taps) Schedule(engine::Time::time() + options_.reaction, p);
}

void SimBot::Schedule(double at, Pending tap) {
  // Card and number packed in one word: the action stays within std::function's small buffer
  // (no allocation per tap). The timeline is cleared when a level ends, so a tap never
  // outlives its level.
  const uint64_t packed =
      (static_cast<uint64_t>(static_cast<uint32_t>(tap.serial)) << 32) | static_cast<uint32_t>(tap.number);
  queue_.At(at, [this, packed] {
    Tap({static_cast<int>(static_cast<uint32_t>(packed >> 32)), static_cast<int>(static_cast<uint32_t>(packed))});
  });
}
