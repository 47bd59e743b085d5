// CardTurnOverComponent: the two half turns of a card flip.
#include "framework/widgets/CardTurnOverComponent.h"

#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mox {

namespace {
// Draws a card's turn by scaling each face's width by the cosine of its angle. InitCard shows one
// face flat and hides the other at 90 degrees; StartBack and StartFront raise active_ and run Flip
// with the faces in opposite order. Flip writes mCardState only near its end, so a disable in
// mid-flip restores the old face through InitCard.
constexpr float kEdgeOn = 90.0f;
}

float CardTurnOverComponent::FaceAngle(const engine::SceneObject* face) {
  if (!face) return 0;
  // The clamp keeps acos in its domain, since a scale above 1 would give NaN. The sign is lost:
  // 0.5 and -0.5 both read as 60 degrees.
  const float c = std::clamp(std::abs(face->Transform().scale.x), 0.0f, 1.0f);
  return std::acos(c) * 180.0f / std::numbers::pi_v<float>;
}

void CardTurnOverComponent::SetFaceAngle(engine::SceneObject* face, float degrees) {
  if (!face) return;
  const float c = std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
  // In float the cosine of 90 degrees is tiny but not zero; snapping it gives an edge-on face no
  // width at all.
  face->Transform().scale.x = std::abs(c) < 1e-6f ? 0.0f : c;
}

void CardTurnOverComponent::ReadProperties(engine::PropertyReader& props) {
  props.Read("front", frontPath_);
  props.Read("back", backPath_);
  props.Read("time", mTime);
  int s = static_cast<int>(mCardState);
  if (props.ReadEnum("state", s, {"Front", "Back"})) mCardState = static_cast<CardState>(s);
}

void CardTurnOverComponent::Awake() {
  if (!frontPath_.empty())
    if (auto* o = engine::RequireChild(this, frontPath_)) mFront = o->GetHandle();
  if (!backPath_.empty())
    if (auto* o = engine::RequireChild(this, backPath_)) mBack = o->GetHandle();
}

void CardTurnOverComponent::Start() { InitCard(); }

void CardTurnOverComponent::OnDisable() {
  // The flip's routine stops with the object: rest on the face it was leaving so the card
  // can flip again when it comes back.
  if (active_) {
    active_ = false;
    InitCard();
  }
}

void CardTurnOverComponent::InitCard() {
  const bool back = mCardState == CardState::Back;
  SetFaceAngle(mFront.Get(), back ? kEdgeOn : 0);
  SetFaceAngle(mBack.Get(), back ? 0 : kEdgeOn);
  if (auto* f = mFront.Get()) f->SetActive(!back);
  if (auto* b = mBack.Get()) b->SetActive(back);
}

void CardTurnOverComponent::StartBack(std::function<void()> callback) {
  if (active_) return;
  active_ = true;
  StartRoutine(Flip(mFront, mBack, CardState::Back, std::move(callback)));
}

void CardTurnOverComponent::StartFront(std::function<void()> callback) {
  if (active_) return;
  active_ = true;
  StartRoutine(Flip(mBack, mFront, CardState::Front, std::move(callback)));
}

engine::Routine CardTurnOverComponent::Flip(engine::Handle<engine::SceneObject> from,
                                            engine::Handle<engine::SceneObject> to, CardState target,
                                            std::function<void()> callback) {
  // First half: the showing face turns edge-on.
  for (double t = 0; t < mTime;) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
    // min stops an overshooting last frame at 90. With mTime 0.3 and t 0.15 the angle is 45
    // degrees, a scale of about 0.71.
    SetFaceAngle(from.Get(), mTime > 0 ? static_cast<float>(std::min(1.0, t / mTime)) * kEdgeOn : kEdgeOn);
  }
  // With mTime at 0 the loop is skipped, and this alone sets the end angle.
  SetFaceAngle(from.Get(), kEdgeOn);
  if (auto* f = from.Get()) f->SetActive(false);
  if (auto* o = to.Get()) o->SetActive(true);
  SetFaceAngle(to.Get(), kEdgeOn);
  // Second half: the other face turns flat.
  for (double t = 0; t < mTime;) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
    SetFaceAngle(to.Get(), mTime > 0 ? static_cast<float>(1.0 - std::min(1.0, t / mTime)) * kEdgeOn : 0);
  }
  SetFaceAngle(to.Get(), 0);
  // Flag and state are settled before the callback so that it can start the next flip, which a set
  // active_ would refuse.
  active_ = false;
  mCardState = target;
  if (callback) callback();
}

}  // namespace Mox
