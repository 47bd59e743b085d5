// What a running bingo level needs from the parts of the game around it: the view manager
// (open a view by name, whether an open view pauses the level), the SDK's view notifications,
// the reward flights and the balances they pay into, the task progress and the audit switch.
// The game installs its implementation when it wires its controllers; the economy simulator
// installs its own. Depends on engine handles and the bingo enumerations only.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Money.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/common/BingoTypes.h"

#include <functional>
#include <string_view>

class LevelHost {
 public:
  using ObjectRef = engine::Handle<engine::SceneObject>;

  virtual ~LevelHost() = default;

  // ---- views ------------------------------------------------------------------------------
  // Opens a view by its name ("LevelView", "TurntableView", "SettleView").
  virtual void ShowView(std::string_view name) = 0;
  // True while some open view is configured to pause the level.
  virtual bool IsPause() const = 0;
  // The SDK's view open and close notifications; the level pauses while an SDK view is up.
  virtual void ConnectSdkViews(std::function<void()> onOpen, std::function<void()> onClose) = 0;
  virtual void DisconnectSdkViews() = 0;

  // ---- reward flights ---------------------------------------------------------------------
  // The burst on a marked cell that carries a reward, under `root` at `scale`; `onDone` runs
  // when it has played.
  virtual void PlayBoom(ObjectRef root, ObjectRef cell, engine::Vec3 scale, std::function<void()> onDone) = 0;
  // The star burst on a marked cell without reward.
  virtual void PlayStar(ObjectRef root, ObjectRef cell, engine::Vec3 scale) = 0;
  // Flies `count` icons of a cell reward from `start` to its counter (`scratchTarget` for
  // scratch cards, the currency widget otherwise); `onArrive` pays when they have arrived.
  virtual void FlyReward(CellRewardType type, ObjectRef start, ObjectRef scratchTarget, int count, float range,
                         std::function<void()> onArrive) = 0;

  // ---- balances and progress --------------------------------------------------------------
  virtual void AddCoins(int amount) = 0;
  virtual void AddCash(engine::Money amount) = 0;
  virtual void AddScratchCards(int amount) = 0;
  // One step of the daily bingo task.
  virtual void RecordBingoTimes(int times) = 0;
  // Audit mode hides cash-only elements; no scratch card drops then.
  virtual bool IsAuditMode() const = 0;
};
