// Template registration of the animation components.
#include "engine/anim/AnimationComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine {

// Ties three template names to their component classes in the global registry, testing each name
// first so that a repeated call leaves an existing registration in place.
void RegisterAnimationComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  if (!r.Has("Animator")) r.Register<Animator>("Animator");
  if (!r.Has("Armature")) r.Register<Armature>("Armature");
  if (!r.Has("ParticleEmitter")) r.Register<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
