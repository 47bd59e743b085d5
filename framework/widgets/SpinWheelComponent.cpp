// SpinWheelComponent: the two phases of a spin and the pointer's swing.
#include "framework/widgets/SpinWheelComponent.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Mox {

namespace {
// Turns a wheel in two phases, counting its angle downward from 0. Spine checks the settings,
// resets the state and starts SpinFrames, which calls Advance once per frame until both spinning
// flags are down. Advance first runs at constant speed, then slows over the last two turns and the
// way to the target. Apply copies the angle to the wheel and derives the pointer's swing from it.
// Segments must be added before Spine, since the target angle depends on itemDegree_.
constexpr float kFullTurn = 360;
constexpr float kHandleSwing = 45;
}  // namespace

void SpinWheelComponent::ReadProperties(engine::PropertyReader& props) {
  int m = static_cast<int>(mode);
  if (props.ReadEnum("mode", m, {"AutoStop", "ManualStop"})) mode = static_cast<SpinMode>(m);
  props.Read("wheel", wheelPath_);
  props.Read("container", containerPath_);
  props.Read("handle", handlePath_);
  props.Read("spinSpeed", spinSpeed);
  props.Read("minSpinSpeed", minSpinSpeed);
  props.Read("spinRounds", spinRounds);
  props.Read("reverseWheelRotation", reverseWheelRotation);
  props.Read("reverseHandleRotation", reverseHandleRotation);
}

void SpinWheelComponent::Awake() {
  if (!wheelPath_.empty())
    if (auto* o = engine::RequireChild(this, wheelPath_)) wheel = o->GetHandle();
  if (!containerPath_.empty())
    if (auto* o = engine::RequireChild(this, containerPath_)) container = o->GetHandle();
  if (!handlePath_.empty())
    if (auto* o = engine::RequireChild(this, handlePath_)) handle = o->GetHandle();
}

void SpinWheelComponent::AddItem(engine::SceneObject* go) {
  if (!go) return;
  if (auto* parent = container.Get()) go->SetParent(parent);
  go->Transform().scale = {1, 1};
  go->Transform().anchoredPosition = {0, 0};
  items_.push_back(go->GetHandle());
  const int count = static_cast<int>(items_.size());
  // Whole degrees per segment: the fraction is dropped (seven segments take 51 degrees each).
  itemDegree_ = count > 0 ? static_cast<float>(360 / count) : 0;  // NOLINT(bugprone-integer-division)
  // Every segment is turned again, because one more item narrows them all. With 8 segments of 45
  // degrees, segment 2 sits at 112.5.
  for (int i = 0; i < count; ++i)
    if (auto* item = items_[static_cast<size_t>(i)].Get())
      item->Transform().rotation = itemDegree_ * static_cast<float>(i) + itemDegree_ / 2;
}

void SpinWheelComponent::Spine(int selectedIndex) {
  if (IsWheelSpinning()) return;
  if (items_.size() < 3) {
    engine::Log::Warning("Minimum Items Count Is 3.");
    return;
  }
  if (spinRounds < 3) {
    engine::Log::Warning("Minimum Spin Count Is 3.");
    return;
  }
  if (spinSpeed <= 0 || minSpinSpeed <= 0) {
    engine::Log::Warning("Negative speed or 0 value will not work.");
    return;
  }
  rotationSpin = 0;
  mSpinCount = 0;
  isStoping = false;
  isSpinningFianl = false;
  isSpinning = true;
  if (auto* w = wheel.Get()) w->Transform().rotation = 0;
  if (auto* h = handle.Get()) h->Transform().rotation = 0;
  // The negative of the segment's own angle, so the two cancel under the pointer: segment 2 of 8
  // gives -112.5.
  finalRotation = -(itemDegree_ / 2) - itemDegree_ * static_cast<float>(selectedIndex);
  mFinalSpinSpeed = spinSpeed;
  StartRoutine(SpinFrames());
}

void SpinWheelComponent::StopSpine() {
  // Advance reads this flag only in ManualStop mode; an AutoStop wheel keeps to its count of
  // turns.
  if (IsWheelSpinning() && !isStoping) isStoping = true;
}

engine::Routine SpinWheelComponent::SpinFrames() {
  while (IsWheelSpinning()) {
    co_await engine::NextFrame();
    Advance(static_cast<float>(engine::Time::deltaTime()));
  }
}

void SpinWheelComponent::Advance(float dt) {
  if (isSpinning) {
    rotationSpin -= spinSpeed * dt;
    if (mode == SpinMode::AutoStop) {
      // A loop, because one long frame may cover several turns. With 7 rounds the phase ends after
      // the fifth.
      while (rotationSpin <= -kFullTurn && isSpinning) {
        rotationSpin += kFullTurn;
        ++mSpinCount;
        if (mSpinCount >= spinRounds - 2) {
          isSpinning = false;
          isSpinningFianl = true;
          rotationSpin = 0;
        }
      }
    } else if (isStoping) {
      isSpinning = false;
      isSpinningFianl = true;
      rotationSpin = 0;
      // Enters the slowing phase with the same count as AutoStop, leaving exactly two turns plus
      // the target angle.
      mSpinCount = spinRounds - 2;
    }
  } else if (isSpinningFianl) {
    const float total = 2 * kFullTurn - finalRotation;
    // Starts at 0 and grows to total. With 7 rounds and a target of -112.5, count 6 and angle -90
    // give 450 of 832.5, so speeds of 400 and 40 blend to about 205.
    const float travelled = static_cast<float>(mSpinCount - spinRounds) * kFullTurn + 2 * kFullTurn - rotationSpin;
    const float left = std::clamp(1 - travelled / total, 0.0f, 1.0f);
    mFinalSpinSpeed = minSpinSpeed + (spinSpeed - minSpinSpeed) * left;
    rotationSpin -= mFinalSpinSpeed * dt;
    // Wrapping ends with the last round, so the angle can then run on to finalRotation.
    while (mSpinCount < spinRounds && rotationSpin <= -kFullTurn) {
      rotationSpin += kFullTurn;
      ++mSpinCount;
    }
    if (mSpinCount >= spinRounds && rotationSpin <= finalRotation) {
      // Lowered before the event, so handlers find IsWheelSpinning() false and the wheel already
      // drawn at rest.
      isSpinningFianl = false;
      Apply();
      completed.Invoke();
      return;
    }
  }
  Apply();
}

float SpinWheelComponent::HandleAngleFor(float wheelAngle) const {
  if (itemDegree_ <= 0) return 0;
  float a = -std::fmod(wheelAngle, -itemDegree_);
  // Past the middle of a segment the pointer stays at 0. With 45-degree segments it is at 20 after
  // 5 degrees, peaks at 45 after 11.25 and is back at 22.5.
  a = std::min(a, itemDegree_ / 2);
  const float q = itemDegree_ / 4;
  const float sign = reverseHandleRotation ? -1.0f : 1.0f;
  if (a <= q) return sign * kHandleSwing * a / q;
  return sign * (kHandleSwing - kHandleSwing * (a - q) / q);
}

void SpinWheelComponent::Apply() {
  if (auto* w = wheel.Get()) w->Transform().rotation = reverseWheelRotation ? -rotationSpin : rotationSpin;
  // The pointer uses the unreversed angle, as HandleAngleFor expects values of 0 or below.
  if (auto* h = handle.Get()) h->Transform().rotation = HandleAngleFor(rotationSpin);
}

}  // namespace Mox
