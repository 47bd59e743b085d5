// The reward-flight service: one component on the view-effect layer (the launch adds it).
// It flies a burst of currency icons from a point on screen to a currency widget and calls
// back when the last icon has arrived (the moment the caller pays the reward), flies one
// reward icon onto a card cell, and plays the one-shot bursts of the bingo cards. Effects are
// object templates loaded by asset path; each destroys itself when it has played.
//
// A burst's callback runs exactly once: when its last icon lands, also when the target widget
// went away meanwhile (then without the pulse and the sound), and also when icons are
// destroyed from outside before landing (their view or layer closed). So a reward paid from the
// callback is never lost and never paid twice.
//
//   FlyItem::Instance()->FlyCurrency(CurrencyType::Cash, from, CurrencyCash::GetTarget(),
//                                    [amount] { UserCtrl::Get()->model().SetCash(...); }, 8, 130);
//
// Depends on the view manager (effect layer), the sound facade, the engine's templates,
// tweens, animator and routines, and the cosmetic random stream.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Services.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/common/BingoTypes.h"
#include "game/economy/EconomyTypes.h"

#include <functional>
#include <string>

class FlyItem : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // ---- timings of a currency burst (seconds) ------------------------------------------------
  static constexpr float kScatterSeconds = 0.2f;    // to a random point around the start
  static constexpr float kDropBaseSeconds = 0.15f;  // icon i drops 55 units in 0.15 + 0.05 i
  static constexpr float kDropStepSeconds = 0.05f;
  static constexpr float kDropDistance = 55;
  static constexpr float kHomeSeconds = 0.35f;       // to the target, linear
  static constexpr float kPulseHalfSeconds = 0.05f;  // target grows to 1.2 and back
  static constexpr float kCellRewardSeconds = 0.5f;
  static constexpr float kRandomEffectSeconds = 1.0f;

  // The one service of the running UI, or none.
  static FlyItem* Instance() { return engine::Announced<FlyItem>(); }

  // ---- flights ------------------------------------------------------------------------------
  // `count` icons of the currency scatter around `start`, drop a little one after another and
  // fly to `end`; `callback` runs once all have arrived (BurstSeconds(count) after the call).
  void FlyCurrency(CurrencyType type, engine::SceneObject* start, engine::SceneObject* end, Callback callback,
                   int count, int randomRange);
  // One reward icon from `start` to `end` inside `parent`; `callback` runs when it lands (not
  // when its parent closed before).
  void FlyCellReward(RandomRewardType type, engine::SceneObject* parent, engine::SceneObject* start,
                     engine::SceneObject* end, Callback callback);

  // ---- bursts (each at end's position inside parent, with the given local scale) -----------
  // The reward cell burst (animator state "boom"); `callback` runs when it has played.
  void PlayBoom(engine::SceneObject* parent, engine::SceneObject* end, engine::Vec3 scale, Callback callback);
  // The marked cell burst (animator state "star").
  void PlayStar(engine::SceneObject* parent, engine::SceneObject* end, engine::Vec3 scale, Callback callback);
  // The reward drop burst (1 s).
  void PlayRandomEffect(engine::SceneObject* parent, engine::SceneObject* end, engine::Vec3 scale, Callback callback);

  // ---- positions ----------------------------------------------------------------------------
  // target's position in root's local space (z = 0); (0, 0, 0) when either is missing or the
  // conversion fails.
  static engine::Vec3 GetPosition(const engine::SceneObject* root, const engine::SceneObject* target);
  // start moved by a and b drawn uniformly in [-range, +range] (cosmetic stream).
  static engine::Vec3 RandomRange(engine::Vec3 start, int range);
  // Seconds from the call to the callback of a burst of `count` icons.
  static float BurstSeconds(int count) {
    return count <= 0 ? 0.f : kScatterSeconds + kDropBaseSeconds + kHomeSeconds + kDropStepSeconds * float(count - 1);
  }

  // ---- tables -------------------------------------------------------------------------------
  static const char* CurrencyTemplate(CurrencyType type);
  static const char* CurrencySound(CurrencyType type);
  static const char* CellRewardTemplate(RandomRewardType type);
  static constexpr const char* kBoomTemplate = "Stencils/Common/boom";
  static constexpr const char* kStarTemplate = "Stencils/Common/startEffect";
  static constexpr const char* kRandomTemplate = "Stencils/Common/random";
  static constexpr const char* kBoomState = "boom";
  static constexpr const char* kStarState = "star";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Burst;
  // The view manager's effect layer, else this component's own object.
  engine::SceneObject* EffectLayer() const;
  // Instantiates an effect template under parent at end's position with the scale.
  engine::SceneObject* PlaceEffect(const char* path, engine::SceneObject* parent, engine::SceneObject* end,
                                   engine::Vec3 scale);
  void PlayAnimatedEffect(const char* path, const char* state, engine::SceneObject* parent, engine::SceneObject* end,
                          engine::Vec3 scale, Callback callback);
  static engine::Routine WaitForState(engine::Handle<engine::SceneObject> effect, std::string state, Callback callback);
  static engine::Routine WaitThenEnd(engine::Handle<engine::SceneObject> effect, double seconds, Callback callback);
};
