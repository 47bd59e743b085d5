// ExitLevelView: the exit confirmation of a running level. Continue closes the dialog; Exit
// ends the level without settlement, offers an interstitial, and closes the level view and
// the dialog. Depends on BaseUI, LevelCtrl, AdCtrl and UIManager.
#pragma once

#include "framework/ui/BaseUI.h"

class ExitLevelView : public Mox::BaseUI {
 public:
  void OnClickContinue();
  void OnClickExit();

 protected:
  // Back on the exit dialog keeps playing.
  std::string BackButtonPath() const override { return "Panel/BtnContinue"; }
  void OnAwake() override;
};
