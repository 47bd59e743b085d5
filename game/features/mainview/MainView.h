// MainView: the home screen. The player chooses how many cards to play (1, 2 or 4; the
// animated cards above Play follow the choice), pays the tickets and starts a level, and opens
// the side screens: settings, tasks, shop, the SDK slot machine, cash-out, sign-in, the online
// box and the tutorial; the fly box balloon is its own widget (FlyBoxUI). On its first showing
// it opens the daily sign-in calendar when today is unclaimed. Views that are not part of this
// build are still opened by name, so the view manager reports them and nothing changes.
// Depends on BaseUI, UIManager, LanguageManager, SoundManager, the ticket widget, UserCtrl,
// LevelCtrl, AdCtrl, MoxSDKHelper, NativePlatform and the engine's armature, image and label.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"
#include "game/common/BingoTypes.h"
#include "game/features/mainview/CardCountChoice.h"

#include <string>

namespace engine {
class Label;
}  // namespace engine
namespace Mox {
class ButtonAnimated;
}
class CurrencyTicket;

class MainView : public Mox::BaseUI {
 public:
  // ---- names --------------------------------------------------------------------------------
  static constexpr const char* kViewName = "MainView";
  static constexpr const char* kPage = "主界面";
  static constexpr const char* kClickSound = CardCountChoice::kClickSound;
  static constexpr const char* kSettingInterstitial = "老虎机奖励弹窗";

  // ---- the card-count choice ----------------------------------------------------------------
  // Redraws the three toggles and the cost label from `mode`.
  void RefreshCheck();
  // Loops the idle animation of the chosen count ("1_idle", "2_idle", "4_idle").
  void PlayCardIdle();
  // Bound to toggle `index` (a LevelMode value): plays the transition and redraws.
  void OnChangeCheck(int index);
  // The armature's "complete" listener: ends the transition with the new idle animation.
  void OnAnimationEventHandler(const std::string& type);

  // ---- buttons ------------------------------------------------------------------------------
  // Pays the chosen count's tickets and starts the level once the ticket widget has shown it.
  void OnClickPlayaGame();
  void OnClickSetting();
  void OnClickTask();
  void OnClickLuckySlot();
  void OnClickCashOut();
  void OnClickShop();
  void OnClickCash();
  void OnClickGuide();
  void OnClickSignin();
  void OnClickOnlineBox();

  // ---- state (read by tests and automation) -------------------------------------------------
  LevelMode mode() const { return choice_.mode; }
  bool HasAnimationListener() const { return choice_.HasAnimationListener(); }
  bool IsStarting() const { return starting_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  // The deduct animation is over: input back on and the level starts.
  void OnDeductDone();

  CardCountChoice choice_;  // toggles, armature, sprites and colours, the chosen mode
  engine::Handle<engine::Label> lblCost;
  engine::Handle<CurrencyTicket> ticket;
  engine::Handle<Mox::ButtonAnimated> btnPlay;
  bool starting_ = false;  // between paying and the level start
};
