// Registers the animation components under their class names for object templates:
// "Animator", "Armature", "ParticleEmitter". Safe to call more than once.
#pragma once

namespace engine {

void RegisterAnimationComponents();

}  // namespace engine
