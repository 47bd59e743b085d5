// CardTurnOverComponent: a two-faced card that flips about its vertical axis. A flip turns the
// showing face edge-on (90°) over `mTime`, swaps the faces, then turns the other face flat
// (0°) over `mTime`; requests during a flip are ignored. The turn about the vertical axis is
// drawn as the face's horizontal scale, cos(angle). Template type name
// "CardTurnOverComponent"; properties "front", "back" (paths), "state" ("Front"/"Back"),
// "time". Depends on the engine's scene and routines.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <string>

namespace Mox {

enum class CardState : int { Front = 0, Back = 1 };

class CardTurnOverComponent : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> mFront;
  engine::Handle<engine::SceneObject> mBack;
  float mTime = 0.3f;  // seconds per half turn

  // ---- state --------------------------------------------------------------------------------
  CardState state() const { return mCardState; }
  void setState(CardState s) { mCardState = s; }
  // A flip is running.
  bool isActive() const { return active_; }
  // The face's turn about the vertical axis, degrees (0 flat, 90 edge-on).
  static float FaceAngle(const engine::SceneObject* face);

  // ---- flips --------------------------------------------------------------------------------
  // Puts both faces at rest for the current state (no animation).
  void InitCard();
  // Turns to the back face, then calls `callback`; ignored (callback dropped) while flipping.
  void StartBack(std::function<void()> callback);
  // Turns to the front face, then calls `callback`; ignored while flipping.
  void StartFront(std::function<void()> callback);

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine Flip(engine::Handle<engine::SceneObject> from, engine::Handle<engine::SceneObject> to,
                       CardState target, std::function<void()> callback);
  static void SetFaceAngle(engine::SceneObject* face, float degrees);

  CardState mCardState = CardState::Front;
  bool active_ = false;
  std::string frontPath_, backPath_;
};

}  // namespace Mox
