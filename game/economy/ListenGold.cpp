// The rolling label: formats, the roll and its per-frame step.
#include "game/economy/ListenGold.h"

#include "engine/core/Log.h"
#include "engine/core/Money.h"
#include "engine/templates/ChildLookup.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <algorithm>

namespace {
// Drives a label whose number glides in a straight line from the amount shown to a new total.
// InitGold and InitUSD choose the format and set both amounts equal, so nothing moves; addGold and
// setGold only record a start and a distance, and Update does the moving frame by frame. _chgGold
// is both that distance and the running flag: zero means idle.
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

void ListenGold::ReadProperties(engine::PropertyReader& props) { props.Read("goldText", labelPath_); }

void ListenGold::Awake() {
  engine::Label* label =
      labelPath_.empty() ? GetComponent<engine::Label>() : engine::RequireComponent<engine::Label>(this, labelPath_);
  if (label) goldText_ = label->GetHandleAs<engine::Label>();
}

void ListenGold::Start() { engine::Log::Debugf("isGold: {}", BoolText(_isGold)); }

// The roll runs on the shown number; a cash number is rounded to the cent only to be shown.
std::string ListenGold::Format(float value) const {
  if (_isGold) return Mox::SDK::MoxUnitFormat::ToCoin(value, "");
  return Mox::SDK::MoxUnitFormat::ToCash(engine::Money::FromDecimal(value).value_or(engine::Money()), true);
}

void ListenGold::Draw() {
  if (engine::Label* label = goldText_.Get()) label->SetText(Format(_curGold));
}

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------
void ListenGold::InitGold(float v) {
  _isGold = true;
  engine::Log::Debugf("isGold11111111111: {}", BoolText(_isGold));
  _totalGold = _curGold = v;
  // Clearing the distance also cancels a roll in progress, which would otherwise overwrite v on
  // the next frame.
  _chgGold = 0;
  Draw();
}

void ListenGold::InitUSD(float v) {
  _isGold = false;
  _totalGold = _curGold = v;
  _chgGold = 0;
  Draw();
}

void ListenGold::addGold(float d) {
  engine::Log::Debugf("金币: {}    {}", Mox::SDK::MoxUnitFormat::ToCoin(d, ""), BoolText(_isGold));
  _curTime = 0;
  _totalGold += d;
  // Measured from the number shown, not from d. If a roll to 200 has reached 150 and 50 is added,
  // the total is 250 and the new distance is 100.
  _chgGold = _totalGold - _curGold;
  _initGold = _curGold;
}

void ListenGold::setGold() {
  _curTime = 0;
  _chgGold = _totalGold - _curGold;
  _initGold = _curGold;
}

void ListenGold::Update() {
  _loopUpdate = static_cast<float>(engine::Time::deltaTime());
  if (_chgGold == 0) return;
  // The cap makes a long frame end the roll exactly at TotalTime instead of overshooting the
  // total.
  _curTime = std::min(_curTime + _loopUpdate, TotalTime);
  // From 100 with a distance of 50, 0.25 s into the 0.5 s roll gives 100 + 50 * 0.25 / 0.5 = 125.
  _curGold = _initGold + _chgGold * _curTime / TotalTime;
  Draw();
  // Cleared after the last Draw, so the final number reaches the label before Update goes idle.
  if (_curTime >= TotalTime) _chgGold = 0;
}
