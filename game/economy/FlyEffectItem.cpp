// The homing icon: staggered start, the closing-in step, the landing.
#include "game/economy/FlyEffectItem.h"

#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/economy/UiSpace.h"
#include "sdk/infra/SDKAudioManager.h"

// Moves one reward icon to a target object in a set time, then plays a sound, makes the target
// pulse and destroys the icon. Init leaves isEnd set, which holds FixedUpdate still until the
// Release coroutine clears it after i stagger steps, so the flight clock starts only at release.
void FlyEffectItem::Init(engine::Vec3 ep_, engine::SceneObject* endPos1, float totalTime, int i) {
  ep = ep_;
  etf = endPos1 ? endPos1->GetHandle() : engine::Handle<engine::SceneObject>{};
  secTime = totalTime;
  dTime = 0;
  isEnd = true;
  StartRoutine(Release(GetHandleAs<FlyEffectItem>(), static_cast<double>(i) * kStaggerSeconds));
}

engine::Routine FlyEffectItem::Release(engine::Handle<FlyEffectItem> self, double delay) {
  co_await engine::WaitSeconds(delay);
  if (FlyEffectItem* item = self.Get()) item->isEnd = false;
}

void FlyEffectItem::FixedUpdate() {
  if (isEnd) return;
  const auto step = static_cast<float>(engine::Time::fixedDeltaTime());
  dTime += step;
  // Snapping the last 0.0001 s to the end keeps the divisor below from getting close to zero.
  if (dTime > secTime - 0.0001f) dTime = secTime;
  if (dTime < secTime) {
    engine::SceneObject* target = etf.Get();
    if (!target) return;  // the target went away: the icon waits out its time
    const engine::Vec2 own = UiSpace::LocalPosition(*Owner());
    const engine::Vec2 goal = UiSpace::LocalPosition(*target);
    const float left = secTime - dTime;
    // Covers step/left of the remaining distance, measured afresh so a moving target is followed:
    // with step 0.02 and left 0.1 the icon goes a fifth of the way, with left 0.02 all of it.
    const engine::Vec2 moved{own.x + step * (goal.x - own.x) / left, own.y + step * (goal.y - own.y) / left};
    UiSpace::SetLocalPosition(*Owner(), moved);
    return;
  }
  Land();
}

void FlyEffectItem::Land() {
  isEnd = true;
  if (auto* audio = Mox::SDK::SDKAudioManager::Instance()) audio->SoundPlay(Mox::SDK::SoundName::BingoStar);
  engine::SceneObject* target = etf.Get();
  // A lost target only skips the pulse; the icon is still removed.
  if (target && !target->IsDestroying() && !isScale) {
    isScale = true;
    engine::Sequence::Create()
        .Append(engine::Tween::Scale(target, engine::Vec2{1.2f, 1.2f}, 0.05f))
        .Append(engine::Tween::Scale(target, engine::Vec2{1, 1}, 0.05f))
        .SetLink(target);
  }
  Owner()->Destroy();
}
