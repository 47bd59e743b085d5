// The animation components' frame advance, safe against components joining, leaving or
// dying during it.
#include "engine/anim/AnimationSystem.h"

#include "engine/app/Application.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <limits>

namespace engine {

// Keeps a list of animated components and advances the live ones in the Animate stage. Each entry
// pairs a handle to the owner with a raw pointer that may be used only while the handle resolves.
// During a walk nothing is erased: entries are nulled and holes_ is set, and Compact erases them
// once walking_ is back to 0, which keeps the indexes valid.
AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;

AnimationSystem* AnimationSystem::Current() {
  Application* app = Application::Current();
  return app ? &app->Service<AnimationSystem>() : nullptr;
}

AnimationSystem* AnimationSystem::Find() {
  Application* app = Application::Current();
  return app ? app->FindService<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Component& owner, Animated& animated) {
  for (const Entry& e : entries_)
    if (e.animated == &animated) return;
  entries_.push_back({owner.GetHandle(), &animated});
}

void AnimationSystem::Remove(const Animated& animated) {
  for (Entry& e : entries_) {
    if (e.animated == &animated) {
      e.animated = nullptr;
      holes_ = true;
    }
  }
  Compact();
}

int AnimationSystem::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.animated && e.owner; }));
}

void AnimationSystem::Compact() {
  // walking_ is a count, so with nested walks only the outermost one lets the erase happen.
  if (walking_ > 0 || !holes_) return;
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.animated || !e.owner; }),
      entries_.end());
  holes_ = false;
}

void AnimationSystem::RunStage(FrameStage stage) {
  if (stage != FrameStage::Animate) return;
  ++walking_;
  const size_t n = entries_.size();  // components that join during the walk start next frame
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.animated) continue;
    // The owner died without Remove being called, so the pointer must not be followed.
    if (!e.owner) {
      e.animated = nullptr;
      holes_ = true;
      continue;
    }
    // Copied out because AdvanceAnimation may lead to Add, which can reallocate entries_ and leave
    // e dangling; e isn't used after the call.
    Animated* animated = e.animated;
    animated->AdvanceAnimation();
  }
  --walking_;
  Compact();
}

std::optional<double> AnimationSystem::NextDue() const {
  std::optional<double> best;
  for (const Entry& e : entries_) {
    if (!e.animated || !e.owner) continue;
    // Keeps the smallest wait: 0.5 and 0.2 give 0.2, and components with nothing due are passed
    // over.
    if (const auto d = e.animated->NextAnimationDue(); d && (!best || *d < *best)) best = d;
  }
  return best;
}

}  // namespace engine
