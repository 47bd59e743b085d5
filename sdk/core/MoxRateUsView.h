// The rate-us dialog (SDK view RateUs): five stars to tap, a confirm button and a close
// button. Tapping star i lights stars 0..i one after the other (0.1 s apart, each playing
// "star_oppaer" once, then "star_stand" in a loop); confirm closes the view and stores the
// rating (no star chosen rates 0, a low rating); close stores a dismissal for today. Template
// parts: "Panel/Stars/Star0".."Star4" (buttons; child "Lit" carries the star's armature),
// "Panel/BtnConfirm", "Panel/BtnClose". Depends on SDKUIView, MoxRateUsModel and the engine's
// armature, button and tweens.
#pragma once

#include "engine/scene/Handle.h"
#include "sdk/infra/SDKUIView.h"

#include <string>
#include <vector>

namespace engine {
class Armature;
}

namespace Mox::SDK {

class MoxRateUsView : public SDKUIView {
 public:
  static constexpr int kStarCount = 5;
  static constexpr const char* kAppear = "star_oppaer";
  static constexpr const char* kStand = "star_stand";
  static constexpr float kStarStep = 0.1f;  // seconds between two stars lighting up

  // Selects star `index` (0-based): the rating becomes index + 1 and the stars light up.
  void SelectStar(int index);
  // Confirm: closes the view, then stores the rating.
  void OnClickConfirm();
  // Close: stores a dismissal, then closes the view.
  void OnCloseSetEvaluation();

  int starAmount = 0;  // the chosen rating

  // The lit star animations, in order (tests read them).
  engine::Armature* armature(int index) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string TimerId() const;

  std::vector<engine::Handle<engine::Armature>> armatures;
  std::vector<engine::Connection> cardAnimationDelegate;  // "complete" listeners, one per armature
  bool answered_ = false;                                 // the record has been written once
};

}  // namespace Mox::SDK
