// GuideView: the how-to-play screen. A demo card of 5 x 5 markers shows every winning pattern
// of a card (thirteen: five rows, five columns, two diagonals, the five star) one after the
// other in an endless loop: each marker of a pattern pops in 0.1 s after the one before, and
// when the last has popped the pattern hides and the next starts. Beside it a ball drops in
// again and again and a figure cheers after each drop. Marker index = row x 5 + column, rows
// from the top; the markers are the "Marker" children of the cells of "Panel/Card/Grid", in
// row-major order. It changes nothing in the game. Template type name "GuideView"; parts
// "Panel/Ball" (animator with the states "ball" and "empty"), "Panel/Figure" (armature with
// "idle"), "Panel/BtnClose". Depends on BaseUI and the engine's animator, armature, tweens and
// routines.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"

#include <vector>

namespace engine {
class Animator;
class Armature;
}  // namespace engine

class GuideView : public Mox::BaseUI {
 public:
  static constexpr int kSide = 5;
  static constexpr float kStepSeconds = 0.1f;
  static constexpr float kPopSeconds = 0.15f;
  static constexpr double kBallPauseSeconds = 2;

  // The patterns over `markers` markers, in showing order: the rows, the columns, the main
  // diagonal, the other diagonal and the five star (four corners and the centre); rows and
  // columns keep only the markers that exist.
  static std::vector<std::vector<int>> Patterns(int markers);

  engine::Handle<engine::SceneObject> container;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Armature> armature;
  std::vector<engine::Handle<engine::SceneObject>> items;
  std::vector<std::vector<int>> groups;
  int index = 0;

  void OnClickClose();

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void DoPlay();
  void EndPattern(int pattern);
  engine::Routine PlayBall();
};
