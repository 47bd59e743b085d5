// The reduced-motion switch of the tween and animation layer, for players who get unwell from
// things that slide, shake or bounce. With it on, motion takes no time and shows its rest
// pose, while timing stays as it was:
//  - a tween that moves, scales or rotates a scene object (Tween::Move, MoveX, MoveY, Path,
//    Scale, Rotate) made while the switch is on ends at once at its end value (after its delay,
//    which is a wait, not motion), its callbacks fired as usual; one that loops for ever holds
//    its start value and never moves;
//  - an animation clip (Animator, Armature) shows the scale, position and rotation of its rest
//    pose: the end of a clip that plays once, the start of one that loops; alpha, sprite frames,
//    clip events and End events keep their times;
//  - fades, colours, fills, values and delayed calls are not motion and play as before.
// A tween whose motion is what the player acts on (a target to tap while it moves, a pointer to
// stop) says so with KeepMotion() and plays in full. Tweens already running when the switch
// changes finish the way they started. Main thread only, like the rest of the frame loop.
#pragma once

namespace engine {

class Motion {
 public:
  Motion() = delete;

  static void SetReduced(bool reduced);
  static bool Reduced();
};

}  // namespace engine
