// The simulator's stand-ins for the views around a level.
#include "sim/SimHost.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/bingo/SettleGauge.h"
#include "game/common/EventID.h"
#include "game/common/config/ConfigManager.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
// The settlement gauge of the run's resources folder, read once per folder from the view's
// template as the view reads it: the gears' multiples and rects and the pointer's start. What
// the template lacks keeps the view's defaults (a missing gear is never under the pointer).
const SettleGauge& Gauge() {
  static std::map<std::filesystem::path, SettleGauge> gauges;
  const std::filesystem::path& root = engine::Assets::Root();
  if (auto it = gauges.find(root); it != gauges.end()) return it->second;
  const std::string file = std::string(SettleGauge::kTemplate) + ".json";
  SettleGauge gauge;
  if (const auto json = engine::Assets::LoadJson(SettleGauge::kTemplate)) {
    std::vector<std::string> problems;
    gauge = SettleGauge::FromTemplate(*json, file, problems);
    for (const std::string& problem : problems) engine::Log::Errorf("bingo-sim: {}", problem);
  } else {
    engine::Log::Errorf("bingo-sim: no settlement template {} under {}: every doubled settlement reads gear 0", file,
                        root.string());
  }
  return gauges.emplace(root, gauge).first->second;
}
}  // namespace

SimHost::SimHost(LevelCtrl& ctrl, SimQueue& queue, const SimOptions& options, engine::Random& botRandom)
    : ctrl_(ctrl),
      queue_(queue),
      options_(options),
      botRandom_(botRandom),
      wheel_(TruntableConfig::Load()),
      bingoListener_(Mox::EventManager::addEventListener(EventID::EVENT_BINGO, this, &SimHost::OnBingo)) {}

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
      tally_.wheelCash += engine::Money::Whole(amount);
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
void SimHost::OnBingo(const BingoLines& lines) {
  for (const auto& [serial, cardLines] : lines) {
    if (cardLines.empty()) continue;
    const double sequence = static_cast<double>(cardLines.size() - 1) * kLineStep + 4 * kCellStep + kFinishTween;
    queue_.At(Now() + sequence + kBingoAnimation + kAfterBingo, [this] { ctrl_.BingoAnimtionFinsh(); });
  }
}

// The settlement view: one finished level, the base reward from the count-1 gear, and the bot
// either takes it or doubles it by a video with the multiple of the gear under the pointer when
// the video rewards: the pointer's place at a moment of its sweep drawn evenly, so a wider gear
// is met more often, as in the game.
void SimHost::Settlement() {
  LevelModel& model = ctrl_.model();
  model.SetFinishTimes(model.finishTimes() + 1);
  model.SetPassTotal(model.passTotal() + 1);
  const RewardCofnigStruct row = ConfigManager::Instance().levelReward().GetConfig(1);
  const engine::Money reward = engine::DrawMoney(engine::Random::Shared(), row.MinReward, row.MaxReward);
  tally_.settled = true;
  tally_.settleBase = reward;
  if (botRandom_.Next01() < options_.doubleRate) {
    const SettleGauge& gauge = Gauge();
    const int gear = gauge.GearAt(botRandom_.Next01() * SettleGauge::kLoopSeconds);
    const int multiple = gauge.multiple[static_cast<size_t>(gear)];
    tally_.doubled = true;
    tally_.settleExtra = reward * (multiple - 1);
  }
}
