// SigninView: the daily sign-in calendar, one card per day of "Config/SigninConfig" (the
// template's cards beyond the table are hidden), with the time left until midnight. It opens
// by itself once per run on the main view's first showing when today is not claimed (see
// SigninCtrl), and from the main view's sign-in button. Template parts: "Panel/Container"
// (its children are the day cards, "Day1" ...), "Panel/BtnClose"; the countdown label carries
// a MidnightCountdown. Depends on BaseUI, SigninItem and ConfigManager.
#pragma once

#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"

#include <vector>

class SigninItem;

class SigninView : public Mox::BaseUI {
 public:
  static constexpr const char* kViewName = "SigninView";

  void OnClickClose();
  const std::vector<engine::Handle<SigninItem>>& items() const { return items_; }

 protected:
  void OnAwake() override;
  // Fills the cards (every part of the view is awake by now).
  void OnStart() override;

 private:
  std::vector<engine::Handle<SigninItem>> items_;
};
