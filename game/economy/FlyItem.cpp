// The reward-flight service: currency bursts, cell reward icons and the card bursts.
#include "game/economy/FlyItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/templates/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/SoundManager.h"
#include "framework/ui/UIManager.h"
#include "game/economy/UiSpace.h"

#include <memory>
#include <utility>

// What one currency burst shares between its icons: how many there are and have arrived,
// whether the target's pulse runs, and the callback that pays, called once.
struct FlyItem::Burst {
  // Set to the full count before the first icon is made, so an icon that fails early cannot
  // complete the burst while others are still to come.
  int total = 0;
  int arrived = 0;
  // True while the target's pulse plays; icons that land meanwhile do not start a second one.
  bool pulsing = false;
  bool called = false;
  // A handle, because the target's view may close while icons are in the air.
  engine::Handle<engine::SceneObject> end;
  std::string sound;
  Callback callback;

  // One icon has landed or is gone; the last one calls back.
  void Arrive() {
    ++arrived;
    Finish();
  }
  void Finish() {
    // With 8 icons, arrivals 1 to 7 return here and the eighth goes on; after that the flag stops
    // further calls.
    if (called || arrived < total) return;
    called = true;
    // The flag is set and the callback moved out before it runs, so code that comes back here from
    // inside the callback finds nothing left to pay.
    Callback cb = std::move(callback);
    callback = nullptr;
    if (cb) cb();
  }
};

namespace {

engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

// Calls a callback that stands for a reward when its effect cannot be shown.
void CallNow(const FlyItem::Callback& callback) {
  if (callback) callback();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------------------------
void FlyItem::Awake() {
  // This check has to come before the announcement, since Instance() returns whichever service is
  // announced.
  if (FlyItem* first = Instance(); first && first != this)
    engine::Log::Warning("FlyItem: a second reward-flight service; the newest one serves");
  engine::Announce(this);
}

void FlyItem::OnDestroy() { engine::Withdraw(this); }

engine::SceneObject* FlyItem::EffectLayer() const {
  if (Mox::UIManager::HasInstance())
    if (engine::Canvas* layer = Mox::UIManager::Instance().GetLayer(Mox::LayerType::ViewEffect)) return layer->Owner();
  return Owner();
}

// ---------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------
const char* FlyItem::CurrencyTemplate(CurrencyType type) {
  switch (type) {
    case CurrencyType::Cash:
      return "Stencils/Common/cash";
    case CurrencyType::Coin:
      return "Stencils/Common/coin";
    case CurrencyType::Ticket:
      return "Stencils/Common/ticket";
    case CurrencyType::ScratchCard:
      return "Stencils/Common/card";
  }
  return "";
}

const char* FlyItem::CurrencySound(CurrencyType type) {
  switch (type) {
    case CurrencyType::Cash:
      return "Audio/Sound/urgeWord";
    case CurrencyType::Coin:
    case CurrencyType::Ticket:
      return "Audio/Sound/get_coin";
    case CurrencyType::ScratchCard:
      return "Audio/Sound/jump_2";
  }
  return "";
}

const char* FlyItem::CellRewardTemplate(RandomRewardType type) {
  switch (type) {
    case RandomRewardType::Cash:
      return "Stencils/Common/cash";
    case RandomRewardType::Coin:
      return "Stencils/Common/coin";
    case RandomRewardType::Star:
      return "Stencils/Common/star";
    case RandomRewardType::ScratchCard:
      return "Stencils/Common/card";
  }
  return "";
}

// ---------------------------------------------------------------------------------------------
// Positions
// ---------------------------------------------------------------------------------------------
engine::Vec3 FlyItem::GetPosition(const engine::SceneObject* root, const engine::SceneObject* target) {
  // A missing target yields the root's origin, so a flight with no end still runs, towards the
  // middle of that space, and still calls back.
  if (!root || !target) return {};
  engine::Vec2 local;
  // Going through world space lets start and end sit under different parents and still be compared
  // in one space, that of root.
  if (!UiSpace::SceneToLocal(*root, UiSpace::WorldPivot(*target), local)) return {};
  return {local.x, local.y, 0};
}

engine::Vec3 FlyItem::RandomRange(engine::Vec3 start, int range) {
  const auto r = static_cast<float>(range);
  engine::Random& rng = engine::Random::Cosmetic();
  // Two separate draws make the scatter area a square, not a circle. With start (100, 50) and
  // range 130, x falls between -30 and 230 and y between -80 and 180.
  const float a = rng.Range(-r, r);
  const float b = rng.Range(-r, r);
  return {start.x + a, start.y + b, start.z};
}

// ---------------------------------------------------------------------------------------------
// Currency burst
// ---------------------------------------------------------------------------------------------
void FlyItem::FlyCurrency(CurrencyType type, engine::SceneObject* start, engine::SceneObject* end, Callback callback,
                          int count, int randomRange) {
  // Prepares one shared Burst, then gives each icon its own sequence. The sequences do not know of
  // each other; they meet in the Burst, which counts them and pays after the last.
  engine::SceneObject* layer = EffectLayer();
  const char* path = CurrencyTemplate(type);
  // Loaded once here; the loop then instantiates the same template for each icon.
  auto tmpl = *path ? engine::Templates::Load(path) : std::nullopt;
  if (!layer || !tmpl || count <= 0) {
    // Nothing to show, but the reward it carries is still paid.
    engine::Log::Warningf("FlyItem: currency flight {} with {} icons not shown; paid at once", ToInt(type), count);
    CallNow(callback);
    return;
  }
  // Both points are in the layer's space, because the icons become its children. They are measured
  // once, so icons do not follow a target that moves during the flight.
  const engine::Vec3 startPos = GetPosition(layer, start);
  const engine::Vec3 endPos = GetPosition(layer, end);

  // The icons' handlers share ownership, so the burst outlives this call and goes away with the
  // last of them.
  auto burst = std::make_shared<Burst>();
  burst->total = count;
  burst->end = end ? end->GetHandle() : engine::Handle<engine::SceneObject>{};
  burst->sound = CurrencySound(type);
  burst->callback = std::move(callback);

  for (int i = 0; i < count; ++i) {
    engine::SceneObject* icon = engine::Templates::Instantiate(*tmpl, layer);
    if (!icon) {
      // A failed icon counts as arrived, otherwise the total would not be reached. With 2 of 8
      // failing, the 6 landings complete the burst.
      burst->Arrive();  // logged by the template loader; the others still fly
      continue;
    }
    icon->Transform().scale = {1, 1};
    UiSpace::SetLocalPosition(*icon, Flat(startPos));
    // The start is set as a local position, but the tweens move the anchored one, so both targets
    // are converted for this icon.
    const engine::Vec2 scatter = UiSpace::AnchoredFor(*icon, Flat(RandomRange(startPos, randomRange)));
    const engine::Vec2 home = UiSpace::AnchoredFor(*icon, Flat(endPos));
    const engine::Handle<engine::SceneObject> iconRef = icon->GetHandle();

    // Icon i flies for 0.2 + (0.15 + 0.05 i) + 0.35 seconds: 0.70 for icon 0 and 1.05 for icon 7.
    // The growing drop time is what makes them land one after another, and BurstSeconds repeats
    // this sum, so change the two together. The drop is relative to the scatter point: from y 20
    // it ends at -35.
    engine::Sequence::Create()
        .Append(engine::Tween::Move(icon, scatter, kScatterSeconds).SetEase(engine::Ease::OutCirc))
        .Append(
            engine::Tween::MoveY(icon, -kDropDistance, kDropBaseSeconds + kDropStepSeconds * float(i)).SetRelative())
        .Append(engine::Tween::Move(icon, home, kHomeSeconds).SetEase(engine::Ease::Linear))
        .AppendCallback([burst, iconRef] {
          engine::SceneObject* target = burst->end.Get();
          // A target already marked for destruction can still be resolved, so it is tested
          // separately. The pulse lasts 0.1 s and icons land about 0.05 s apart, so a landing
          // often finds one running and skips it, with its sound.
          if (target && !target->IsDestroying() && !burst->pulsing) {
            burst->pulsing = true;
            // Copied, because the pulse may outlast the burst: the last icon can be gone before
            // the sound is due.
            const std::string sound = burst->sound;
            // Weak, so that a running pulse does not keep the burst alive.
            std::weak_ptr<Burst> weak = burst;
            engine::Sequence::Create()
                .Append(engine::Tween::Scale(target, engine::Vec2{1.2f, 1.2f}, kPulseHalfSeconds))
                .Append(engine::Tween::Scale(target, engine::Vec2{1, 1}, kPulseHalfSeconds))
                .AppendCallback([sound] { Mox::SoundManager::Instance().PlaySound(sound); })
                .SetLink(target)
                .OnKill([weak] {
                  // Done on kill and not at the end of the sequence, so the flag also clears when
                  // the pulse is cut short. If the burst is gone, there is nothing to clear.
                  if (auto b = weak.lock()) b->pulsing = false;
                });
          }
          // Landing just removes the icon. The arrival is counted in the kill handler below, so
          // counting here as well would pay too early.
          if (engine::SceneObject* self = iconRef.Get()) self->Destroy();
        })
        .SetLink(icon)
        // Fires once per icon whether it landed or was destroyed on the way.
        .OnKill([burst] { burst->Arrive(); });
  }
  burst->Finish();  // every icon failed to appear
}

// ---------------------------------------------------------------------------------------------
// Cell reward
// ---------------------------------------------------------------------------------------------
void FlyItem::FlyCellReward(RandomRewardType type, engine::SceneObject* parent, engine::SceneObject* start,
                            engine::SceneObject* end, Callback callback) {
  const char* path = CellRewardTemplate(type);
  // A null parent skips the instantiation and ends in the same branch as a template that fails.
  engine::SceneObject* icon = parent && *path ? engine::Templates::Instantiate(path, parent) : nullptr;
  if (!icon) {
    engine::Log::Warningf("FlyItem: cell reward {} not shown", ToInt(type));
    CallNow(callback);
    return;
  }
  icon->Transform().scale = {1, 1};
  // Start and end are both measured in the parent's space, since the icon is its child.
  UiSpace::SetLocalPosition(*icon, Flat(GetPosition(parent, start)));
  const engine::Vec2 target = UiSpace::AnchoredFor(*icon, Flat(GetPosition(parent, end)));
  const engine::Handle<engine::SceneObject> iconRef = icon->GetHandle();
  // The callback hangs on completion here, not on the kill as in FlyCurrency, so a move that is
  // cut short does not call back.
  engine::Tween::Move(icon, target, kCellRewardSeconds).OnComplete([iconRef, callback = std::move(callback)] {
    if (engine::SceneObject* self = iconRef.Get()) self->Destroy();
    CallNow(callback);
  });
}

// ---------------------------------------------------------------------------------------------
// Bursts
// ---------------------------------------------------------------------------------------------
engine::SceneObject* FlyItem::PlaceEffect(const char* path, engine::SceneObject* parent, engine::SceneObject* end,
                                          engine::Vec3 scale) {
  // Returning null tells the callers to run their callback at once, so a missing parent does not
  // stall them.
  if (!parent) {
    engine::Log::Warningf("FlyItem: effect '{}' has no parent", path);
    return nullptr;
  }
  engine::SceneObject* effect = engine::Templates::Instantiate(path, parent);
  if (!effect) return nullptr;
  // The effect is placed once and does not follow the end object afterwards.
  UiSpace::SetLocalPosition(*effect, Flat(GetPosition(parent, end)));
  effect->Transform().scale = {scale.x, scale.y};
  return effect;
}

void FlyItem::PlayBoom(engine::SceneObject* parent, engine::SceneObject* end, engine::Vec3 scale, Callback callback) {
  // Boom and star differ in template and animator state alone; the shared method does the rest.
  PlayAnimatedEffect(kBoomTemplate, kBoomState, parent, end, scale, std::move(callback));
}

void FlyItem::PlayStar(engine::SceneObject* parent, engine::SceneObject* end, engine::Vec3 scale, Callback callback) {
  PlayAnimatedEffect(kStarTemplate, kStarState, parent, end, scale, std::move(callback));
}

void FlyItem::PlayAnimatedEffect(const char* path, const char* state, engine::SceneObject* parent,
                                 engine::SceneObject* end, engine::Vec3 scale, Callback callback) {
  engine::SceneObject* effect = PlaceEffect(path, parent, end, scale);
  if (!effect) {
    CallNow(callback);
    return;
  }
  // An effect without an animator is still shown; WaitForState then decides how soon it ends.
  if (auto* animator = effect->GetComponentInChildren<engine::Animator>(true)) animator->Play(state);
  // The routine gets a handle, not a pointer, because the effect may be destroyed while it waits.
  StartRoutine(WaitForState(effect->GetHandle(), state, std::move(callback)));
}

void FlyItem::PlayRandomEffect(engine::SceneObject* parent, engine::SceneObject* end, engine::Vec3 scale,
                               Callback callback) {
  engine::SceneObject* effect = PlaceEffect(kRandomTemplate, parent, end, scale);
  if (!effect) {
    CallNow(callback);
    return;
  }
  // This burst is timed by a constant, so no animator state is consulted.
  StartRoutine(WaitThenEnd(effect->GetHandle(), kRandomEffectSeconds, std::move(callback)));
}

// The routines run on this service, so they finish (and call back) even when the effect's
// parent closes under them.
engine::Routine FlyItem::WaitForState(engine::Handle<engine::SceneObject> effect, std::string state,
                                      Callback callback) {
  // Looks the animator up afresh on each call, as the effect may vanish between two waits.
  // Capturing by reference is sound here because the parameter lives in the coroutine's own frame.
  auto stateOf = [&effect]() -> engine::Animator::StateInfo {
    engine::SceneObject* e = effect.Get();
    auto* animator = e ? e->GetComponentInChildren<engine::Animator>(true) : nullptr;
    return animator ? animator->GetCurrentStateInfo() : engine::Animator::StateInfo{};
  };
  // Play was requested just before this routine started, so the animator may not report the new
  // state until it has updated.
  co_await engine::EndOfFrame();
  engine::Animator::StateInfo info = stateOf();
  // One more frame is granted if the state has not begun. There is no further retry: after that,
  // the length of whatever state is current is used.
  if (effect && !info.IsName(state)) {
    co_await engine::NextFrame();
    info = stateOf();
  }
  // The state's length sets how long the effect stays. Without a positive length the wait is
  // skipped, so the callback is not held up.
  if (info.length > 0) co_await engine::WaitSeconds(info.length);
  // The effect may already have gone with its parent; the callback below runs either way.
  if (engine::SceneObject* e = effect.Get()) e->Destroy();
  CallNow(callback);
}

// The parameters are taken by value because the routine goes on after its caller has returned,
// when references to the caller's arguments would dangle.
engine::Routine FlyItem::WaitThenEnd(engine::Handle<engine::SceneObject> effect, double seconds, Callback callback) {
  co_await engine::WaitSeconds(seconds);
  if (engine::SceneObject* e = effect.Get()) e->Destroy();
  CallNow(callback);
}
