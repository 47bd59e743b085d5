// The tween factories: each binds a getter and setter to its target, files the tween under
// the target and links it to the target's life.
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/PropertyTween.h"

namespace engine {

namespace {

// A property tween on a scene object's transform; the accessors only run while it lives.
template <class T, class Get, class Set>
Tween TransformTween(SceneObject* object, T to, float duration, Get get, Set set) {
  // The empty handle returned here still accepts chained settings; each of them does nothing.
  if (!object) {
    Log::Error("Tween: no target object; the tween does not start");
    return {};
  }
  auto* m = TweenManager::Current();
  if (!m) return {};
  // The accessors capture the raw object pointer and fetch the transform anew on each call, so
  // they hold no reference into it between frames. They depend on the link made below to stop the
  // tween before the object is gone.
  auto core =
      m->Make<PropertyTween<T>>([object, get] { return get(object->Transform()); },
                                [object, set](const T& v) { set(object->Transform(), v); }, to, FloatSeconds(duration));
  core->SetTargetId(TweenTargetId(object));
  core->LinkTo(object);
  // Marks the tween as motion, which is what makes it subject to the reduced-motion switch; colour
  // and value tweens skip this call and play in full.
  core->MarkMotion();
  return Tween(core);
}

std::shared_ptr<PropertyTween<Color>> ColorCore(ColorTarget* target, Color to, float duration,
                                                PropertyTween<Color>::Getter get, PropertyTween<Color>::Setter set) {
  // With no current manager the result is null, which Fade and ToColor turn into an empty handle.
  auto* m = TweenManager::Current();
  if (!m) return nullptr;
  auto core = m->Make<PropertyTween<Color>>(std::move(get), std::move(set), to, FloatSeconds(duration));
  core->SetTargetId(TweenTargetId(target));
  // A ColorTarget need not be a component, so the cast may give null. The tween then has no link,
  // and the target must outlive it unless the caller adds one with SetLink.
  if (auto* component = dynamic_cast<Component*>(target)) core->LinkTo(component);
  return core;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------------------------
Tween Tween::Move(SceneObject* object, Vec2 to, float duration) {
  return TransformTween<Vec2>(
      object, to, duration, [](RectTransform& t) { return t.anchoredPosition; },
      [](RectTransform& t, const Vec2& v) { t.anchoredPosition = v; });
}

Tween Tween::MoveX(SceneObject* object, float x, float duration) {
  // Reads and writes x alone, so a MoveX and a MoveY can run on one object together, each with its
  // own ease. Move writes both axes and would compete with either.
  return TransformTween<float>(
      object, x, duration, [](RectTransform& t) { return t.anchoredPosition.x; },
      [](RectTransform& t, const float& v) { t.anchoredPosition.x = v; });
}

Tween Tween::MoveY(SceneObject* object, float y, float duration) {
  return TransformTween<float>(
      object, y, duration, [](RectTransform& t) { return t.anchoredPosition.y; },
      [](RectTransform& t, const float& v) { t.anchoredPosition.y = v; });
}

Tween Tween::Path(SceneObject* object, std::vector<Vec2> waypoints, float duration, PathType type) {
  if (!object) {
    Log::Error("Tween: no target object; the path tween does not start");
    return {};
  }
  auto* m = TweenManager::Current();
  if (!m) return {};
  // Built here rather than through TransformTween, which only makes PropertyTweens. The target id,
  // link and motion mark must therefore be repeated below, or the path would escape KillTweensOf,
  // the object's lifetime and reduced motion.
  auto core = m->Make<PathTween>([object] { return object->Transform().anchoredPosition; },
                                 [object](const Vec2& v) { object->Transform().anchoredPosition = v; },
                                 std::move(waypoints), FloatSeconds(duration), type);
  core->SetTargetId(TweenTargetId(object));
  core->LinkTo(object);
  core->MarkMotion();
  return Tween(core);
}

Tween Tween::Scale(SceneObject* object, Vec2 to, float duration) {
  return TransformTween<Vec2>(
      object, to, duration, [](RectTransform& t) { return t.scale; },
      [](RectTransform& t, const Vec2& v) { t.scale = v; });
}

// One factor for both axes: 0.5 becomes {0.5, 0.5}, and the Vec2 overload does the rest.
Tween Tween::Scale(SceneObject* object, float to, float duration) { return Scale(object, Vec2{to, to}, duration); }

Tween Tween::Rotate(SceneObject* object, float degrees, float duration) {
  // The angle is blended as a plain number with no wrap to the shorter way round: from 350 to 10
  // it turns back through 180, covering 340 degrees rather than 20.
  return TransformTween<float>(
      object, degrees, duration, [](RectTransform& t) { return t.rotation; },
      [](RectTransform& t, const float& v) { t.rotation = v; });
}

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------
Tween Tween::Fade(ColorTarget* target, float alpha, float duration) {
  if (!target) {
    Log::Error("Tween: no colour target; the fade does not start");
    return {};
  }
  // Only alpha moves: the colour's other channels are read fresh at every step.
  auto core = ColorCore(
      target, Color{0, 0, 0, alpha}, duration, [target] { return target->GetColor(); },
      [target](const Color& c) {
        // The tween blends whole colours, but its end has zeros for red, green and blue, so those
        // channels of c are meaningless. Fading opaque white to alpha 0, c is {0.5, 0.5, 0.5, 0.5}
        // at half progress, and only the last 0.5 is used. Another tween may change the other
        // channels meanwhile.
        Color now = target->GetColor();
        now.a = c.a;
        target->SetColor(now);
      });
  return core ? Tween(core) : Tween();
}

Tween Tween::ToColor(ColorTarget* target, Color to, float duration) {
  if (!target) {
    Log::Error("Tween: no colour target; the colour tween does not start");
    return {};
  }
  // Writes all four channels, so the alpha of `to` counts too. If a Fade runs on the same target,
  // whichever of them writes later in a frame decides the alpha.
  auto core = ColorCore(
      target, to, duration, [target] { return target->GetColor(); }, [target](const Color& c) { target->SetColor(c); });
  return core ? Tween(core) : Tween();
}

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------
Tween Tween::Fill(Component* owner, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration) {
  // All three are checked up front because the tween is linked to the owner and the setter wrapper
  // below calls set without testing it.
  if (!owner || !get || !set) {
    Log::Error("Tween: a fill tween needs its component, a getter and a setter");
    return {};
  }
  auto* m = TweenManager::Current();
  if (!m) return {};
  auto core = m->Make<PropertyTween<float>>(
      std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, FloatSeconds(duration));
  // Filed under and linked to the component itself, so KillTweensOf takes the component here, not
  // its scene object.
  core->SetTargetId(TweenTargetId(owner));
  core->LinkTo(owner);
  return Tween(core);
}

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  if (!get || !set) {
    Log::Error("Tween: a value tween needs a getter and a setter");
    return {};
  }
  auto* m = TweenManager::Current();
  if (!m) return {};
  // No target id and no link are set: KillTweensOf cannot find this tween until SetTarget names
  // one, and whatever the two functions capture must stay alive while it runs, or be tied to it
  // with SetLink.
  return Tween(m->Make<PropertyTween<float>>(
      std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, FloatSeconds(duration)));
}

Tween Tween::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
  if (!get || !set) {
    Log::Error("Tween: a value tween needs a getter and a setter");
    return {};
  }
  auto* m = TweenManager::Current();
  if (!m) return {};
  // Same terms as the float overload: unfiled and unlinked until the caller says otherwise.
  return Tween(m->Make<PropertyTween<Vec2>>(
      std::move(get), [set = std::move(set)](const Vec2& v) { set(v); }, to, FloatSeconds(duration)));
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  auto* m = TweenManager::Current();
  if (!m) return {};
  auto core = m->Make<PropertyTween<float>>(
      nullptr,
      [onValue = std::move(onValue)](const float& v) {
        // An empty onValue is allowed; the tween still runs its time and fires its other
        // callbacks.
        if (onValue) onValue(v);
      },
      to, FloatSeconds(duration));
  // Needed because there is no getter: without a fixed start, Startup would fall back to the end
  // value, and a run from 0 to 10 would report 10 throughout.
  core->SetStartValue(from);
  return Tween(core);
}

Tween Tween::DelayedCall(float seconds, std::function<void()> callback) {
  auto* m = TweenManager::Current();
  if (!m) return {};
  auto core = m->Make<TimerTween>(FloatSeconds(seconds));
  core->SetEase(Ease::Linear);
  // The callback occupies the tween's own completion slot. Calling OnComplete on the returned
  // handle replaces it, a plain Kill drops it, and Kill(true) fires it early.
  core->onComplete = std::move(callback);
  return Tween(core);
}

// ---------------------------------------------------------------------------------------------
// By id
// ---------------------------------------------------------------------------------------------
int Tween::KillById(std::string_view id, bool complete) {
  auto* m = TweenManager::Current();
  // Without a manager there is nothing to kill, so the count is 0.
  return m ? m->KillId(id, complete) : 0;
}

int Tween::KillAll(bool complete) {
  auto* m = TweenManager::Current();
  return m ? m->KillAll(complete) : 0;
}

}  // namespace engine
