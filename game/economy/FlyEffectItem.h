// One icon that homes in on a target with a staggered start (the scratch cards' reward
// effect): after i x 0.05 s it closes in on the target over `totalTime` seconds, each fixed
// step covering its share of the remaining distance, so it lands exactly when the time is up;
// then the SDK sound "BingoStar" plays, the target pulses and the icon destroys itself.
// Depends on the SDK audio player and the engine's scene, routines and tweens.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class FlyEffectItem : public engine::Component {
 public:
  static constexpr float kStaggerSeconds = 0.05f;

  // Starts the flight to endPos1 (ep and the two-step path fields are kept, not used).
  void Init(engine::Vec3 ep, engine::SceneObject* endPos1, float totalTime, int i);

  // ---- state --------------------------------------------------------------------------------
  engine::Handle<engine::SceneObject> etf;  // the target
  float secTime = 0;     // flight time
  float dTime = 0;       // time flown
  bool isEnd = true;     // not moving
  bool isScale = false;  // this icon's target pulse runs
  float gravity = -50;   // kept for the two-step path, does not influence the motion
  engine::Vec3 ep;       // first point of the two-step path (not used)

 protected:
  // The flight advances by whole fixed steps, so it takes `totalTime` whatever the frame rate.
  void FixedUpdate() override;

 private:
  static engine::Routine Release(engine::Handle<FlyEffectItem> self, double delay);
  void Land();
};
