// The component on an SDK entrance button in the game's views (cash-out, rate-us, scratch
// card, slot): hidden from organic users, a pointing finger that blinks to draw attention,
// a red dot with the number of scratch cards held (scratch-card entrances), and a click that
// opens the feature through the facade. The card count comes through SDKModules, so the
// entrance needs nothing of the scratch-card library; its subscription is a connection that
// ends when the entrance is disabled or destroyed. Depends on MoxSDKHelper, SDKModules,
// VerifyHidden, the engine button and label.
#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/VerifyHidden.h"

#include <string>

namespace Mox::SDK {

class MoxEntrance : public VerifyHidden {
 public:
  // ---- authored -------------------------------------------------------------------------------
  EntranceType entranceType = EntranceType::Withdraw;
  float showInterval = 5;             // seconds the finger stays hidden between showings
  float showTime = 5;                 // seconds it stays visible
  bool showFinger = false;            // authored, not consulted
  bool enableRedot = true;            // authored, not consulted
  std::string fingerPath = "Finger";  // child paths of the finger, the red dot and its label
  std::string redotPath = "Redot";
  std::string amountPath = "Redot/Amount";

  // ---- state (read by tests) ----------------------------------------------------------------
  bool canShowFinger = false;
  bool isShow = false;
  float runTime = 0;
  int redotCount = 0;
  bool Subscribed() const { return amountConnection_.Connected(); }

  // The red dot's text for a count: "99+" from 100 on.
  static std::string RedotText(int count);
  // The button's click: hides the finger, restarts its hidden phase and opens the feature.
  void OnClickEntrance();

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FingerCheck();
  void RedotCheck();
  void RefreshRedot(int count);
  void SetFinger(bool visible);

  engine::Handle<engine::SceneObject> finger_;
  engine::Handle<engine::SceneObject> redot_;
  engine::Handle<engine::Label> amount_;
  engine::Handle<engine::Button> btnEntrance_;
  engine::Connection clickListener_;
  engine::Connection amountConnection_;
  bool awake_ = false;
};

}  // namespace Mox::SDK
