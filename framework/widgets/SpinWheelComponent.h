// SpinWheelComponent: a prize wheel. Spine(i) spins `spinRounds` − 2 full turns at
// `spinSpeed` (AutoStop), or until StopSpine() (ManualStop), then two more turns plus the way
// to segment i while the speed falls linearly with distance to `minSpinSpeed`, stopping with
// the middle of segment i under the pointer; then `completed` fires. The pointer swings out
// and back as each segment passes. Angles are counted downward (negative) and applied to the
// wheel's rotation. Template type name "SpinWheelComponent"; properties "mode"
// ("AutoStop"/"ManualStop"), "wheel", "container", "handle" (paths), "spinSpeed",
// "minSpinSpeed", "spinRounds", "reverseWheelRotation", "reverseHandleRotation".
// Depends on the engine's scene, routines and log.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace Mox {

enum class SpinMode : int { AutoStop = 0, ManualStop = 1 };

class SpinWheelComponent : public engine::Component {
 public:
  // ---- settings -----------------------------------------------------------------------------
  SpinMode mode = SpinMode::AutoStop;
  engine::Handle<engine::SceneObject> wheel;
  engine::Handle<engine::SceneObject> container;
  engine::Handle<engine::SceneObject> handle;  // optional pointer
  float spinSpeed = 400;
  float minSpinSpeed = 40;
  int spinRounds = 7;
  bool reverseWheelRotation = false;
  bool reverseHandleRotation = false;
  // Fired once the wheel has stopped.
  engine::UiEvent<> completed;

  // ---- segments -----------------------------------------------------------------------------
  // Adds a segment under the container and turns every segment to its place.
  void AddItem(engine::SceneObject* go);
  const std::vector<engine::Handle<engine::SceneObject>>& items() const { return items_; }
  float itemDegree() const { return itemDegree_; }

  // ---- spinning -----------------------------------------------------------------------------
  // Spins and stops on segment `selectedIndex`; ignored while spinning, refused (logged) with
  // fewer than 3 segments, fewer than 3 rounds or a speed that is not positive.
  void Spine(int selectedIndex);
  // Asks a ManualStop wheel to start slowing down.
  void StopSpine();
  bool IsWheelSpinning() const { return isSpinning || isSpinningFianl; }

  // ---- state (read by tests and views) ------------------------------------------------------
  bool isSpinning = false;
  bool isSpinningFianl = false;
  bool isStoping = false;
  float rotationSpin = 0;
  int mSpinCount = 0;
  float finalRotation = 0;
  float mFinalSpinSpeed = 0;

  // Advances the spin by dt seconds (one frame).
  void Advance(float dt);
  // The pointer's angle for a wheel angle (degrees).
  float HandleAngleFor(float wheelAngle) const;

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;

 private:
  engine::Routine SpinFrames();
  void Apply();

  std::vector<engine::Handle<engine::SceneObject>> items_;
  float itemDegree_ = 0;
  std::string wheelPath_, containerPath_, handlePath_;
};

}  // namespace Mox
