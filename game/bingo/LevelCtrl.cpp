// The level controller: level start, the ball cycle, taps and cell rewards, pauses and the end
// of a level.
#include "game/bingo/LevelCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "framework/events/EventManager.h"
#include "framework/scheduler/ScheduleManager.h"
#include "game/common/Constant.h"
#include "game/common/EventID.h"
#include "game/common/config/ConfigManager.h"

#include <memory>
#include <optional>

namespace {
// Cell reward flights: icons and their scatter.
constexpr int kRewardFlyCount = 12;
constexpr float kRewardFlyRange = 130;
// The effects on a marked cell: a burst where a reward lies, a star otherwise.
constexpr engine::Vec3 kBoomScale{1, 1, 1};
constexpr engine::Vec3 kStarScale{1.2f, 1.2f, 0};
// The ball countdown ticks this often (the view's progress) after this delay.
constexpr double kBallTick = 0.05;
constexpr double kBallDelay = 0.5;
// A turntable that has not opened this long after the bingos no longer holds their pauses.
constexpr double kTurntableOpenSeconds = 3;
}  // namespace

LevelCtrl::LevelCtrl() {
  // The connection lives in modelConnections_, so it ends with the controller and the model cannot
  // signal into a destroyed one.
  modelConnections_ += model().bingoFound.Connect([this](const BingoLines& lines) { OnBingoFound(lines); });
  model().auditMode = [this] { return IsAuditMode(); };
}

LevelCtrl::~LevelCtrl() {
  // The routine, the countdowns and the subscriptions call back into this controller: they end
  // with it, as its members.
  if (uiOpen_.Connected()) {
    uiOpen_.Reset();
    uiClose_.Reset();
    if (host_) host_->DisconnectSdkViews();
  }
  model().auditMode = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Level start
// ---------------------------------------------------------------------------------------------
bool LevelCtrl::PlayGame(LevelMode mode) {
  if (!host_) {
    engine::Log::Error("LevelCtrl: no level host installed; the level cannot start");
    return false;
  }
  if (state_ == LevelState::Starting || state_ == LevelState::Running) {
    engine::Log::Warning("LevelCtrl: a level was still running; it ends without settlement");
    ExitLevel();
  }
  speedType = nextSpeed = SpeedType::Low;
  pauseTimes = 0;
  isPause = false;
  bingoAnimationTimes = 0;
  bingoPauses_ = 0;
  levelViewOpening_ = false;
  awaitingTurntable_ = false;
  turntableTimer_.Reset();
  elapsedTime = 0;
  timerId.Reset();  // a countdown left running by a settled level has nothing more to do
  lastEnd_ = LevelEnd::None;
  if (!model().InitLevel(mode)) {
    state_ = LevelState::Idle;
    return false;
  }
  ballTime = Constant::SpeedSeconds(speedType);
  const int serial = ++levelSerial_;
  state_ = LevelState::Starting;
  openRoutine_ = Mox::ScheduleManager::AddRoutine(OpenLevel(serial));
  if (!openRoutine_) {
    engine::Log::Error("LevelCtrl: no scheduler; the level cannot start");
    state_ = LevelState::Idle;
    return false;
  }
  return true;
}

engine::Routine LevelCtrl::OpenLevel(int serial) {
  co_await engine::EndOfFrame();
  openRoutine_.Forget();  // it ends here by itself
  if (serial != levelSerial_ || state_ != LevelState::Starting) co_return;
  host_->ShowView("LevelView");
  // Assigning ends the subscriptions of an earlier level first.
  uiOpen_ = Mox::EventManager::addEventListener(Mox::EventManager::EVENT_UI_OPEN, this, &LevelCtrl::OnEventUIOpen);
  uiClose_ = Mox::EventManager::addEventListener(Mox::EventManager::EVENT_UI_CLOSE, this, &LevelCtrl::OnEventUIClose);
  host_->ConnectSdkViews([this] { PauseLevel(); }, [this] { ResumeLevel(); });
  // The level view opens on a later frame and announces it: a pausing view left open below it
  // must not pause the level it cannot be closed over.
  levelViewOpening_ = true;
  // The daily bingo task counts a level once, when it starts.
  host_->RecordBingoTimes(1);
}

// ---------------------------------------------------------------------------------------------
// The ball cycle
// ---------------------------------------------------------------------------------------------
bool LevelCtrl::BallCountdownRunning() const {
  if (!timerId) return false;
  const Mox::Timer* timer = timerId.Peek();
  return timer && !timer->isDone();
}

void LevelCtrl::StartRandomBall() {
  if (state_ != LevelState::Starting && state_ != LevelState::Running) {
    engine::Log::Warning("LevelCtrl: no level is running; no ball is drawn");
    return;
  }
  if (BallCountdownRunning()) {
    engine::Log::Warning("LevelCtrl: a ball countdown is already running; no second ball is drawn");
    return;
  }
  state_ = LevelState::Running;
  levelViewOpening_ = false;
  elapsedTime = 0;
  const int serial = levelSerial_;
  timerId = Mox::ScheduleManager::AddCountdown(
      [this, serial](bool isDone, double elapsed) { OnCountdownCallback(serial, isDone, elapsed); }, ballTime,
      kBallTick, kBallDelay, false);
  if (!timerId) engine::Log::Error("LevelCtrl: no scheduler; the ball countdown cannot run");
  // A pause requested before this ball (a view still open) holds the new countdown too.
  if (isPause) timerId.Pause();
  model().RandomBall();
}

void LevelCtrl::OnCountdownCallback(int serial, bool isDone, double elapsed) {
  if (serial != levelSerial_ || state_ != LevelState::Running) return;
  elapsedTime = elapsed;
  // The share of the ball's time still to run (none for a ball without time).
  if (Mox::EventManager::HasListeners(EventID::EVENT_BALL_COUNTDOWN)) {
    const std::optional<double> left =
        ballTime > 0 ? std::optional<double>((ballTime - elapsedTime) / ballTime) : std::nullopt;
    Mox::EventManager::sendEvent(EventID::EVENT_BALL_COUNTDOWN, left);
  }
  if (isDone) RandomNextBall();
}

void LevelCtrl::RandomNextBall() {
  // Checked when a countdown runs out, not when a ball is drawn, so the last ball, which brings
  // ballAmount to 0, still gets its full time.
  if (model().ballAmount <= 0) {
    lastEnd_ = LevelEnd::LastBall;
    Settle();
    return;
  }
  speedType = nextSpeed;
  ballTime = Constant::SpeedSeconds(nextSpeed);
  StartRandomBall();
}

void LevelCtrl::CheckNextSpeed() {
  // Steps through the enum and wraps from High to Low. speedType and ballTime change only in
  // RandomNextBall, so the running countdown keeps its length.
  nextSpeed = nextSpeed == SpeedType::High ? SpeedType::Low : static_cast<SpeedType>(ToInt(nextSpeed) + 1);
}

// ---------------------------------------------------------------------------------------------
// Pauses
// ---------------------------------------------------------------------------------------------
void LevelCtrl::PauseLevel() {
  pauseTimes += 1;
  if (!isPause) {
    isPause = true;
    timerId.Pause();
  }
}

void LevelCtrl::ResumeLevel() {
  if (pauseTimes <= 0) return;
  pauseTimes -= 1;
  if (pauseTimes == 0) {
    isPause = false;
    timerId.Resume();
  }
}

void LevelCtrl::OnEventUIOpen() {
  if (levelViewOpening_) {  // the level view's own opening
    levelViewOpening_ = false;
    return;
  }
  if (host_ && host_->IsPause()) PauseLevel();
  // The turntable after a bingo has opened (and paused the draw): the bingos' pauses end now,
  // with no frame between them in which a tap could start another bingo.
  if (awaitingTurntable_) {
    awaitingTurntable_ = false;
    turntableTimer_.Reset();
    ReleaseBingoPauses();
  }
}

void LevelCtrl::OnEventUIClose() { ResumeLevel(); }

// ---------------------------------------------------------------------------------------------
// Taps and cell rewards
// ---------------------------------------------------------------------------------------------
CellData* LevelCtrl::IsMatchs(LevelHost::ObjectRef root, LevelHost::ObjectRef go, int serial, const CellData& tapped) {
  if (state_ != LevelState::Running) return nullptr;
  LevelModel& m = model();
  if (serial < 0 || serial >= static_cast<int>(m.cards.size())) {
    engine::Log::Errorf("LevelCtrl: a tap on card {}, which this level does not have", serial);
    return nullptr;
  }
  if (!m.isMatchsNumber(tapped.number)) return nullptr;
  const int column = ToInt(tapped.alphabetType);
  if (column < 0 || column >= CardData::kColumns) return nullptr;
  CardData& card = m.cards[static_cast<size_t>(serial)];
  CellData* cell = nullptr;
  for (CellData& c : card.cells[static_cast<size_t>(column)])
    if (c.number == tapped.number) cell = &c;
  // A cell marked already (by an earlier tap or a star) pays and counts nothing again.
  if (!cell || cell->IsMarked()) return nullptr;

  // The mark and what it wins land in one commit: the reward is credited now, and the boom
  // and the flight that follow only show it.
  engine::PreferenceTransaction txn;
  cell->state = CellState::Star;
  m.RemoveCorrectMatch(cell->number);
  const CellRewardType reward = cell->rewardType;
  if (reward != CellRewardType::None) {
    CreditReward(reward);
    host_->PlayBoom(root, go, kBoomScale, [this, root, go, reward] { ReceiveReward(root, go, reward); });
  } else {
    host_->PlayStar(root, go, kStarScale);
  }
  m.CheckCardBingo(serial, *cell);
  m.AddRandomRewardProgress();
  return cell;
}

void LevelCtrl::CreditReward(CellRewardType type) {
  if (!host_) return;
  switch (type) {
    case CellRewardType::Coin:
      host_->AddCoins(ConfigManager::Instance().systemConfig().CellCoinReward.Value);
      break;
    case CellRewardType::Cash: {
      LevelModel& m = model();
      m.SetCashReceive(m.cashReceive() + 1);
      const auto gear = ConfigManager::Instance().levelReward().GetCashGear(m.cashReceive());
      if (!gear) {
        engine::Log::Errorf("LevelCtrl: no cash gear covers cash cell {}; it pays 0", m.cashReceive());
        break;
      }
      host_->AddCash(engine::DrawMoney(engine::Random::Shared(), gear->Min, gear->Max));
      break;
    }
    case CellRewardType::ScratchCard:
      host_->AddScratchCards(1);
      break;
    case CellRewardType::None:
      break;
  }
}

void LevelCtrl::ReceiveReward(LevelHost::ObjectRef root, LevelHost::ObjectRef go, CellRewardType type) {
  (void)root;
  if (!host_) return;
  host_->FlyReward(type, go, cardEnter, kRewardFlyCount, kRewardFlyRange, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Bingo and the end of a level
// ---------------------------------------------------------------------------------------------
void LevelCtrl::OnBingoFound(const BingoLines& lines) {
  // Bingos may overlap (a tap's line and the lines of the star drop it triggers): their card
  // animations add up, and each holds its own pause until the turntable after the last one.
  bingoAnimationTimes += static_cast<int>(lines.size());
  ++bingoPauses_;
  PauseLevel();
  (void)PendingBingoTimers();  // drops the ids of an earlier level
  LevelModel& m = model();
  const int serial = m.levelSerial();
  // The countdown's id and the event's payload, made once (the lines are copied into it once).
  struct Pending {
    int id = -1;
    BingoLines lines;
  };
  auto pending = std::make_shared<Pending>(Pending{-1, lines});
  Mox::TimerHandle countdown = Mox::ScheduleManager::AddCountdown(
      [this, serial, pending](bool isDone, double) {
        if (!isDone) return;
        std::erase_if(pendingBingo_, [&](const Mox::TimerHandle& t) { return t.Id() == pending->id; });
        // A countdown left over from an earlier level has nothing to show.
        if (serial != model().levelSerial()) return;
        Mox::EventManager::sendEvent(EventID::EVENT_BINGO, pending->lines);
      },
      1, 1, 0, false);
  if (!countdown) {
    engine::Log::Error("LevelModel: no scheduler; the bingo cannot be shown");
    return;
  }
  pending->id = countdown.Id();
  pendingBingo_.push_back(std::move(countdown));
}

const std::vector<Mox::TimerHandle>& LevelCtrl::PendingBingoTimers() const {
  if (pendingLevel_ != model().levelSerial()) {
    pendingBingo_.clear();
    pendingLevel_ = model().levelSerial();
  }
  return pendingBingo_;
}

void LevelCtrl::BingoAnimtionFinsh() {
  if (bingoAnimationTimes <= 0) {
    engine::Log::Warning("LevelCtrl: a bingo animation ended that no bingo of this level started; ignored");
    return;
  }
  bingoAnimationTimes -= 1;
  if (bingoAnimationTimes > 0) return;
  // A bingo that finishes after the level ended opens no turntable (its prize view would
  // settle the level a second time).
  if (state_ != LevelState::Running || !host_) {
    ReleaseBingoPauses();
    return;
  }
  awaitingTurntable_ = true;
  host_->ShowView("TurntableView");
  if (!awaitingTurntable_) return;  // it opened at once
  const int serial = levelSerial_;
  turntableTimer_ = Mox::ScheduleManager::AddCountdown(
      [this, serial](bool isDone, double) {
        if (isDone) OnTurntableLate(serial);
      },
      kTurntableOpenSeconds, kTurntableOpenSeconds, 0, false);
  if (!turntableTimer_) OnTurntableLate(serial);
}

void LevelCtrl::OnTurntableLate(int serial) {
  turntableTimer_.Reset();  // it has ended (or never ran)
  if (serial != levelSerial_ || !awaitingTurntable_) return;
  engine::Log::Error("LevelCtrl: the turntable did not open after the bingo; the draw goes on");
  awaitingTurntable_ = false;
  ReleaseBingoPauses();
}

void LevelCtrl::ReleaseBingoPauses() {
  while (bingoPauses_ > 0) {
    --bingoPauses_;
    ResumeLevel();
  }
}

void LevelCtrl::CheckLevelFinsh() {
  if (state_ != LevelState::Running) return;
  for (const CardData& card : model().cards)
    if (!card.IsFinsh()) return;
  // Set before Settle, because ExitLevel records Exited when no reason is there yet.
  lastEnd_ = LevelEnd::AllCardsFinished;
  Settle();
}

void LevelCtrl::ExitLevel() {
  if (state_ == LevelState::Idle || state_ == LevelState::Ended) return;
  if (lastEnd_ == LevelEnd::None) lastEnd_ = LevelEnd::Exited;
  state_ = LevelState::Ended;
  openRoutine_.Reset();
  timerId.Reset();
  awaitingTurntable_ = false;
  turntableTimer_.Reset();
  if (uiOpen_.Connected()) {
    uiOpen_.Reset();
    uiClose_.Reset();
    if (host_) host_->DisconnectSdkViews();
  }
}

void LevelCtrl::Settle() {
  if (state_ != LevelState::Running) {
    engine::Log::Warning("LevelCtrl: the level has ended already; no second settlement");
    return;
  }
  // Ending first removes the listeners and sets Ended, so opening the settlement view pauses
  // nothing and cannot lead to another settlement.
  ExitLevel();
  host_->ShowView("SettleView");
}
