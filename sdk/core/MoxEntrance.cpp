// SDK entrance buttons: audit hiding, the blinking finger, the scratch-card red dot, the click.
#include "sdk/core/MoxEntrance.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKModules.h"

namespace Mox::SDK {

// Drives an SDK entrance button, from its template properties to the SDK screen its click opens.
// Awake resolves the child objects, after which Update blinks the finger on a timer and the red
// dot follows the scratch-card count. That count, kept in redotCount, also decides whether a
// scratch-card entrance may show its finger. Organic users get the whole entrance deactivated.
// Counts up to 99 are shown as they are, and 100 or more as "99+".
std::string MoxEntrance::RedotText(int count) { return count >= 100 ? std::string("99+") : std::to_string(count); }

void MoxEntrance::ReadProperties(engine::PropertyReader& props) {
  int type = static_cast<int>(entranceType);
  // The current type is loaded into the int first and replaced only when ReadEnum reports success.
  if (props.ReadEnum("entranceType", type, {"Withdraw", "RateUs", "ScratchCard", "Slot"}))
    entranceType = static_cast<EntranceType>(type);
  props.Read("showInterval", showInterval);
  props.Read("showTime", showTime);
  props.Read("showFinger", showFinger);
  props.Read("enableRedot", enableRedot);
  props.Read("finger", fingerPath);
  props.Read("redot", redotPath);
  props.Read("amount", amountPath);
}

// ---------------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------------

void MoxEntrance::Awake() {
  engine::SceneObject* owner = Owner();
  // A child that isn't found leaves its handle empty; the later uses check the handle, so an
  // entrance may lack a finger, red dot or amount label.
  if (engine::SceneObject* f = owner->Find(fingerPath)) finger_ = f->GetHandle();
  if (engine::SceneObject* r = owner->Find(redotPath)) redot_ = r->GetHandle();
  if (engine::SceneObject* a = owner->Find(amountPath))
    if (auto* label = a->GetComponent<engine::Label>()) amount_ = label->GetHandleAs<engine::Label>();
  FingerCheck();
  if (auto* button = owner->GetComponent<engine::Button>()) {
    btnEntrance_ = button->GetHandleAs<engine::Button>();
    // The listener holds a handle instead of a raw pointer, so a click after the component has
    // gone does nothing.
    engine::Handle<MoxEntrance> self = GetHandleAs<MoxEntrance>();
    clickListener_ = button->onClick.Connect([self] {
      if (MoxEntrance* e = self.Get()) e->OnClickEntrance();
    });
  }
  SetFinger(false);
  // Until this is set, OnEnable skips RedotCheck, since the red dot and label handles may not be
  // resolved yet. The call below does that first check instead.
  awake_ = true;
  RedotCheck();
}

void MoxEntrance::OnEnable() {
  FingerCheck();
  if (awake_) RedotCheck();
}

void MoxEntrance::OnDisable() {
  // Only an enabled entrance follows the card count.
  amountConnection_.Reset();
}

void MoxEntrance::FingerCheck() {
  const bool organic = MoxSDKHelper::Instance().isOrganic();
  // Acts on the whole owner object, not just the finger. canShowFinger also makes Update return
  // early for organic users.
  if (engine::SceneObject* owner = Owner()) owner->SetActive(!organic);
  canShowFinger = !organic;
}

// ---------------------------------------------------------------------------------------------
// Red dot
// ---------------------------------------------------------------------------------------------

void MoxEntrance::RedotCheck() {
  const bool scratch = Enabled() && entranceType == EntranceType::ScratchCard;
  // The red dot object is shown for an enabled scratch-card entrance even at a count of 0; only
  // the number changes with the count.
  if (engine::SceneObject* r = redot_.Get()) r->SetActive(scratch);
  if (!scratch) {
    amountConnection_.Reset();
    RefreshRedot(0);
    return;
  }
  const SDKModules& m = SDKModules::Get();
  // An existing connection is kept, so repeated checks don't subscribe twice. The module hook may
  // be unset, in which case no updates arrive.
  if (!amountConnection_.Connected() && m.connectScratchCardAmount) {
    engine::Handle<MoxEntrance> self = GetHandleAs<MoxEntrance>();
    amountConnection_ = m.connectScratchCardAmount([self](int count) {
      if (MoxEntrance* e = self.Get()) e->RefreshRedot(count);
    });
  }
  // Reads the current count directly, so the label doesn't depend on a later change being
  // reported. Without the hook it shows 0.
  RefreshRedot(m.scratchCardAmount ? m.scratchCardAmount() : 0);
}

void MoxEntrance::RefreshRedot(int count) {
  redotCount = entranceType == EntranceType::ScratchCard ? count : 0;
  if (engine::Label* label = amount_.Get()) label->SetText(RedotText(redotCount));
}

// ---------------------------------------------------------------------------------------------
// Finger
// ---------------------------------------------------------------------------------------------

void MoxEntrance::SetFinger(bool visible) {
  // Recorded even if there is no finger object, so the timing in Update runs the same way.
  isShow = visible;
  if (engine::SceneObject* f = finger_.Get()) f->SetActive(visible);
}

void MoxEntrance::Update() {
  if (!canShowFinger) return;
  if (Enabled() && entranceType == EntranceType::ScratchCard && redotCount <= 0) {
    // No cards: no finger.
    if (isShow) SetFinger(false);
    // Holding the timer at 0 means that once cards arrive, a full showInterval passes before the
    // finger appears.
    runTime = 0;
    return;
  }
  runTime += static_cast<float>(engine::Time::deltaTime());
  // One timer serves both phases: with showInterval 5 and showTime 2, the finger is hidden for
  // about 5 s, then shown for about 2 s. Resetting to 0 drops any overshoot, so long frames
  // stretch the cycle slightly.
  if (isShow && runTime >= showTime) {
    SetFinger(false);
    runTime = 0;
  } else if (!isShow && runTime >= showInterval) {
    SetFinger(true);
    runTime = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Click
// ---------------------------------------------------------------------------------------------

void MoxEntrance::OnClickEntrance() {
  // A click hides the finger and restarts the wait, so it returns no sooner than showInterval
  // later.
  SetFinger(false);
  runTime = 0;
  MoxSDKHelper& sdk = MoxSDKHelper::Instance();
  switch (entranceType) {
    case EntranceType::Withdraw:
      sdk.ShowWithdraw();
      break;
    case EntranceType::RateUs:
      sdk.ShowRateUs();
      break;
    case EntranceType::ScratchCard:
      sdk.ShowScratchCard();
      break;
    case EntranceType::Slot:
      sdk.ShowLuckySlot(nullptr);
      break;
  }
}

}  // namespace Mox::SDK
