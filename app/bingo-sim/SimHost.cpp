// The simulator's stand-ins for the views around a level.
#include "SimHost.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/bingo/EventID.h"
#include "game/bingo/config/ConfigManager.h"

#include <array>

namespace {
// The settlement gauge's multiples, gear by gear; the pointer sweeps the gears at an even
// pace, so the gear under it when the video rewards is equally likely to be any of them.
constexpr std::array<int, 7> kMultiple{2, 3, 4, 5, 4, 3, 2};
}  // namespace

SimHost::SimHost(LevelCtrl& ctrl, SimQueue& queue, const SimOptions& options, engine::Random& botRandom)
    : ctrl_(ctrl),
      queue_(queue),
      options_(options),
      botRandom_(botRandom),
      bingoListener_(
          EventID::EVENT_BINGO, [this](const std::any& p) { OnBingo(p); }, this),
      wheel_(TruntableConfig::Load()) {}

double SimHost::Now() const { return engine::Time::time(); }

void SimHost::OpenPausingView() {
  ++pausingViews_;
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);
}

void SimHost::ClosePausingView() {
  --pausingViews_;
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_CLOSE);
}

void SimHost::ShowView(std::string_view name) {
  if (name == "LevelView") {
    Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);
    queue_.At(Now() + kStartAnimation, [this] { ctrl_.StartRandomBall(); });
  } else if (name == "TurntableView") {
    ++tally_.turntables;
    TakeWheelPrize();
    OpenPausingView();
    queue_.At(Now() + kTurntableSpin, [this] {
      ClosePausingView();
      OpenPausingView();  // the prize view
      queue_.At(Now() + kPrizeView, [this] {
        ClosePausingView();
        ctrl_.CheckLevelFinsh();
      });
    });
  } else if (name == "SettleView") {
    Settlement();
  } else {
    engine::Log::Warningf("bingo-sim: no stand-in for the view {}", name);
  }
}

// The wheel stops on any segment but the table's last, drawn from the game's stream when the
// wheel starts, as the wheel view does.
void SimHost::TakeWheelPrize() {
  if (!wheel_ || wheel_->configs.size() < TruntableConfig::kMinSegments) return;
  const int count = static_cast<int>(wheel_->configs.size());
  const auto& prize = wheel_->configs[static_cast<size_t>(engine::Random::Shared().Range(0, count - 1))];
  // The prize view doubles the prize for a video, which the bot watches as often as it doubles
  // the settlement.
  const bool doubled = botRandom_.Next01() < options_.doubleRate;
  tally_.wheelVideos += doubled ? 1 : 0;
  const int64_t amount = static_cast<int64_t>(prize.Reward) * (doubled ? 2 : 1);
  switch (prize.RewardType) {
    case 1:
      tally_.wheelCoins += amount;
      break;
    case 2:
      tally_.wheelCash += static_cast<double>(amount);
      break;
    case 3:
      tally_.wheelTickets += amount;
      break;
    default:
      break;
  }
}

// The card views play their bingo sequences: each line 1.25 s after the one before, each of its
// five cells 0.15 s apart with a 0.25 s mark, then the bingo animation and a one-second wait.
void SimHost::OnBingo(const std::any& payload) {
  const auto* lines = std::any_cast<BingoLines>(&payload);
  if (!lines) return;
  for (const auto& [serial, cardLines] : *lines) {
    if (cardLines.empty()) continue;
    const double sequence = static_cast<double>(cardLines.size() - 1) * kLineStep + 4 * kCellStep + kFinishTween;
    queue_.At(Now() + sequence + kBingoAnimation + kAfterBingo, [this] { ctrl_.BingoAnimtionFinsh(); });
  }
}

// The settlement view: one finished level, the base reward from the count-1 gear, and the bot
// either takes it or doubles it by a video with the gauge's multiple.
void SimHost::Settlement() {
  LevelModel& model = ctrl_.model();
  model.SetFinishTimes(model.finishTimes() + 1);
  model.SetPassTotal(model.passTotal() + 1);
  const RewardCofnigStruct row = ConfigManager::Instance().levelReward().GetConfig(1);
  const double reward = engine::Random::Shared().Range(row.MinReward, row.MaxReward);
  tally_.settled = true;
  tally_.settleBase = reward;
  if (botRandom_.Next01() < options_.doubleRate) {
    const int multiple = kMultiple[static_cast<size_t>(botRandom_.Range(0, static_cast<int>(kMultiple.size())))];
    tally_.doubled = true;
    tally_.settleExtra = reward * (multiple - 1);
  }
}
