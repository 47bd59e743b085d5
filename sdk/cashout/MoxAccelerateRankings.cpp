// The accelerate game: lights, stop, result and spins.
#include "sdk/cashout/MoxAccelerateRankings.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/time/Time.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/WithdrawViews.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <fmt/format.h>

namespace Mox::SDK {

using withdraw_ui::Child;
using withdraw_ui::Part;

namespace {
// Pads with leading zeros to at least two characters; longer values keep their digits, so 7 gives
// "07" and 123 gives "123".
std::string Pad2(int v) {
  std::string s = std::to_string(v);
  while (s.size() < 2) s.insert(s.begin(), '0');
  return s;
}
}  // namespace

// Splits a minute count into days, hours and minutes. 1505 is 1 day (1440) with 65 left, so 1
// hour, and 1505 % 60 is 5: "01d 01h 05min".
std::string MoxAccelerateRankings::FormatWaiting(int minutes) {
  return fmt::format("{0}d {1}h {2}min", Pad2(minutes / 1440), Pad2((minutes % 1440) / 60), Pad2(minutes % 60));
}

void MoxAccelerateRankings::Awake() {
  lblPeople_ = Part<engine::Label>(this, "Panel/People/LblPeople");
  pnlTime_ = Child(this, "Panel/PnlTime");
  lblTime_ = Part<engine::Label>(this, "Panel/PnlTime/LblTime");
  lblBalance_ = Part<engine::Label>(this, "Panel/LblBalance");
  toggleGreen_ = Part<engine::Toggle>(this, "Panel/Lights/ToggleGreen");
  toggleRed_ = Part<engine::Toggle>(this, "Panel/Lights/ToggleRed");
  greenRank_ = Part<engine::Label>(this, "Panel/Lights/ToggleGreen/GreenRank");
  redRank_ = Part<engine::Label>(this, "Panel/Lights/ToggleRed/RedRank");
  lblRankTips_ = Part<engine::Label>(this, "Panel/LblRankTips");
  video_ = Child(this, "Panel/BtnStart/Video");
  lblStart_ = Part<engine::Label>(this, "Panel/BtnStart/LblStart");
  result_ = Child(this, "Result");
  win_ = Child(this, "Result/Win");
  lose_ = Child(this, "Result/Lose");
  lblWin_ = Part<engine::Label>(this, "Result/Win/LblWin");
  lblLose_ = Part<engine::Label>(this, "Result/Lose/LblLose");
  withdraw_ui::BindClick(this, "Panel/BtnStart", &MoxAccelerateRankings::OnClickAccelerate);
  withdraw_ui::BindClick(this, "Panel/BtnClose", &MoxAccelerateRankings::OnClickClose);
  withdraw_ui::BindClick(this, "Panel/BtnReset", &MoxAccelerateRankings::ResetState);
  withdraw_ui::SetActive(result_, false);
  withdraw_ui::SetActive(win_, false);
  withdraw_ui::SetActive(lose_, false);
  // Gives the stop a lit side to read even if it comes before the first light change.
  shownLight = lightType;
  ShowLights();
}

// Both toggles follow shownLight, so one goes off as the other lights; setting them without
// notification keeps their change listeners from running.
void MoxAccelerateRankings::ShowLights() {
  if (engine::Toggle* g = toggleGreen_.Get()) g->SetIsOnWithoutNotify(shownLight == LigthType::Gree);
  if (engine::Toggle* r = toggleRed_.Get()) r->SetIsOnWithoutNotify(shownLight == LigthType::Red);
}

// Reads config for the cash and the gear id, so config must be filled in before this runs.
void MoxAccelerateRankings::InitInfo() {
  withdraw_ui::SetText(lblBalance_, "+" + MoxUnitFormat::ToCash(config.Cash, true));
  withdraw_ui::SetActive(pnlTime_, true);
  RefreshRanking();
  RefreshStep();
}

void MoxAccelerateRankings::RefreshRanking() {
  // A gear with no record shows the values of a default GearsInfo instead of failing.
  const GearsInfo info = MoxWithdrawModel::Instance().GetGearsData(config.Id).value_or(GearsInfo{});
  withdraw_ui::SetText(lblPeople_, std::to_string(info.ranking));
  withdraw_ui::SetText(lblTime_, FormatWaiting(info.minutes));
}

void MoxAccelerateRankings::RefreshStep() {
  const GearsInfo info = MoxWithdrawModel::Instance().GetGearsData(config.Id).value_or(GearsInfo{});
  const GameBoostStruct* boost = MoxWithdrawConfig::Instance().GetGameBoostByRank(info.ranking);
  // With no boost entry for the current rank the step is 0, and the labels read "+0" and "-0".
  const int step = boost ? boost->Rank : 0;
  withdraw_ui::SetText(greenRank_, "+" + std::to_string(step));
  withdraw_ui::SetText(redRank_, "-" + std::to_string(step));
  withdraw_ui::SetLocalized(lblRankTips_, "10035", {static_cast<int64_t>(step)});
}

void MoxAccelerateRankings::RefreshSpine() {
  // isRandom holds through the result display as well as the spin, so the spin count returns only
  // after EndResult clears it.
  if (isRandom) {
    withdraw_ui::SetLocalized(lblStart_, "10034");
    withdraw_ui::SetActive(video_, false);
    return;
  }
  const int spins = MoxWithdrawModel::Instance().spineTime();
  needWatchAd = spins <= 0;
  withdraw_ui::SetActive(video_, needWatchAd);
  const std::string start = LanguagesTool::Instance().GetText("10033");
  withdraw_ui::SetText(lblStart_, fmt::format("{0}({1}/3)", start, spins));
}

// One button, three outcomes: it stops a running game, asks for a video when no spins are left, or
// spends a spin and starts.
void MoxAccelerateRankings::OnClickAccelerate() {
  if (isRandom) {
    // One spin, one result: a game that has stopped is showing its result.
    if (!isStoping) StopGame();
    return;
  }
  MoxWithdrawModel& model = MoxWithdrawModel::Instance();
  if (model.spineTime() <= 0) {
    // The video answers later, when this view may be gone. The spins are credited to the model
    // either way, and only the refresh needs the view.
    engine::Handle<MoxAccelerateRankings> self = GetHandleAs<MoxAccelerateRankings>();
    (void)videoAsk_.Ask(kVideoScene, [self] {
      engine::PreferenceTransaction txn;
      MoxWithdrawModel& m = MoxWithdrawModel::Instance();
      m.SetSpineTime(m.spineTime() + kSpinsPerVideo);
      if (MoxAccelerateRankings* v = self.Get()) v->RefreshSpine();
    });
    return;
  }
  {
    engine::PreferenceTransaction txn;
    model.SetSpineTime(model.spineTime() - 1);
  }
  StartGame();
  // Must follow StartGame: with isRandom already set, the button takes its in-game text rather
  // than the spin count.
  RefreshSpine();
}

// Resets the timers but not lightType, so the lights resume their alternation where the last game
// left it.
void MoxAccelerateRankings::StartGame() {
  isStoping = false;
  elapseTime = 0;
  isRandom = true;
  delayTime = kDelayTime;
  autoTime = kAutoTime;
  lightElapsed_ = 0;
}

void MoxAccelerateRankings::Update() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (isRandom && !isStoping) {
    lightElapsed_ += dt;
    // A long frame may cover several light changes, so the loop plays each and carries the
    // remainder over. shownLight is the side now lit, while lightType already holds the next one.
    while (lightElapsed_ >= delayTime && !isStoping) {
      lightElapsed_ -= delayTime;
      shownLight = lightType;
      ShowLights();
      lightType = lightType == LigthType::Red ? LigthType::Gree : LigthType::Red;
    }
    elapseTime += dt;
    // Counts whole seconds off autoTime and stops the game by itself at zero. A 2.5 second frame
    // takes two off and keeps 0.5.
    while (elapseTime >= 1.0f && !isStoping) {
      elapseTime -= 1.0f;
      if (--autoTime <= 0) StopGame();
    }
  }
  if (showingResult_) {
    resultElapsed_ += dt;
    float scale = 1.0f;
    // The panel grows from 0 to 1.15, settles back to 1 (1.075 halfway through), then holds at
    // full size until EndResult.
    if (resultElapsed_ < kResultGrow)
      scale = 1.15f * resultElapsed_ / kResultGrow;
    else if (resultElapsed_ < kResultGrow + kResultSettle)
      scale = 1.15f - 0.15f * (resultElapsed_ - kResultGrow) / kResultSettle;
    if (engine::SceneObject* panel = resultPanel_.Get()) panel->Transform().scale = {scale, scale};
    if (resultElapsed_ >= kResultGrow + kResultSettle + kResultHold) EndResult();
  }
}

// Reached from the button and from the countdown; the guard lets only the first of them settle the
// game, so the rank moves once per spin.
void MoxAccelerateRankings::StopGame() {
  if (!isRandom || isStoping) return;
  isStoping = true;
  RefreshSpine();
  withdraw_ui::SetActive(result_, true);
  // The outcome is the light showing at the stop: green moves forward, red back. lightType would
  // give the opposite side once the lights have begun to change.
  const bool forward = shownLight == LigthType::Gree;
  int step = 0;
  {
    engine::PreferenceTransaction txn;
    // The result text uses the step returned here, not the one previewed by RefreshStep.
    step = MoxWithdrawModel::Instance().ElevateRank(config.Id, forward);
  }
  lastResult = forward ? 1 : -1;
  lastStep = step;
  resultPanel_ = forward ? win_ : lose_;
  if (forward)
    withdraw_ui::SetLocalized(lblWin_, "10031", {static_cast<int64_t>(step)});
  else
    withdraw_ui::SetLocalized(lblLose_, "10030", {static_cast<int64_t>(step)});
  if (engine::SceneObject* panel = resultPanel_.Get()) {
    // Zeroed before activation so the panel doesn't flash at its earlier scale.
    panel->Transform().scale = {0, 0};
    panel->SetActive(true);
  }
  showingResult_ = true;
  resultElapsed_ = 0;
}

void MoxAccelerateRankings::EndResult() {
  showingResult_ = false;
  withdraw_ui::SetActive(win_, false);
  withdraw_ui::SetActive(lose_, false);
  withdraw_ui::SetActive(result_, false);
  // Cleared before the refreshes, since RefreshSpine would otherwise keep the in-game text; this
  // also lets the start, close and reset buttons act again.
  isRandom = false;
  RefreshRanking();
  RefreshStep();
  RefreshSpine();
  if (callback) callback();
}

// Ignored until the result has ended, so a spin already paid for is always settled on screen.
void MoxAccelerateRankings::OnClickClose() {
  if (isRandom) return;
  Close();
}

// Also refused during a game, whose stop would otherwise change the rank of a gear that had just
// been reset.
void MoxAccelerateRankings::ResetState() {
  if (isRandom) return;
  MoxWithdrawModel::Instance().ResetGears(config.Id);
  Close();
  if (callback) callback();
}

}  // namespace Mox::SDK
