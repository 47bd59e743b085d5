// The shared life of the currency widgets (CurrencyCash, CurrencyCoin, CurrencyTicket): each
// class keeps a list `pools()` (one per game) of its enabled widgets in the order they were enabled, so
// that the most recently enabled (visible) one is the landing point of reward flights. When
// first started a widget listens to its change events and draws its label; every change event
// redraws it from the user model (the payload is not used); it stops listening when destroyed.
// A tap on its button (the "button" child path, else a Button on its own object) runs
// OnClick(). CurrencyIconWidget adds the flight target and count label of cash and coins.
// Depends on the event bus, the user controller and the engine's UI.
#pragma once

#include "engine/core/Services.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Label.h"
#include "sdk/infra/MoxSignal.h"

#include <algorithm>
#include <string>
#include <vector>

class UserModel;

namespace engine {
class Button;
class Label;
}  // namespace engine

// The part that does not depend on the widget's class.
class CurrencyWidgetBase : public engine::Component {
 public:
  void ReadProperties(engine::PropertyReader& props) override;

  // Redraws the label(s) from the user model now.
  virtual void Refresh() = 0;

 protected:
  // Subscribes to the events that change what the widget shows, and what a tap does.
  virtual void ListenToChanges(engine::ScopedConnections& into) = 0;
  virtual void OnClick() = 0;
  // Runs before the widget subscribes and draws itself (hide parts, swap sprites).
  virtual void OnWidgetStart() {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The user model, or none (logged once per widget) before the controllers exist.
  UserModel* Model();
  // A label at a child path read from the properties; none (logged) when it is missing.
  engine::Label* FindLabel(const std::string& path, const char* what);
  engine::Handle<engine::Button> button_;

 private:
  std::string buttonPath_;
  engine::ScopedConnections changes_;
  Mox::SDK::MoxSignal<>::Connection sdkLanguage_;  // amounts follow the SDK's language
  engine::Connection click_;
  bool warnedNoModel_ = false;
};

// The class-wide list of enabled widgets.
template <class Self>
class CurrencyWidget : public CurrencyWidgetBase {
 public:
  // The current game's enabled widgets of this class, in order of enabling (the last is the
  // flight target).
  struct Pools {
    std::vector<Self*> list;
  };
  static std::vector<Self*>& pools() { return engine::Current<Pools>().list; }

 protected:
  void OnEnable() override {
    Self* self = static_cast<Self*>(this);
    if (std::find(pools().begin(), pools().end(), self) == pools().end()) pools().push_back(self);
  }
  void OnDisable() override {
    Pools* kept = engine::FindCurrent<Pools>();
    if (!kept) return;
    auto it = std::find(kept->list.begin(), kept->list.end(), static_cast<Self*>(this));
    if (it != kept->list.end()) kept->list.erase(it);
  }
};

// A widget with a flight target and one count label (cash, coins). Template properties:
// "icon" (child path of the flight target; none: the widget's own object) and "lblCount"
// (child path of the label).
template <class Self>
class CurrencyIconWidget : public CurrencyWidget<Self> {
 public:
  // The icon of the most recently enabled widget of this class, or none when none is shown.
  static engine::SceneObject* GetTarget() {
    const std::vector<Self*>& shown = CurrencyWidget<Self>::pools();
    return shown.empty() ? nullptr : shown.back()->icon();
  }
  engine::SceneObject* icon() const { return icon_.Get(); }
  engine::Label* lblCount() const { return lblCount_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override {
    CurrencyWidgetBase::ReadProperties(props);
    props.Read("icon", iconPath_);
    props.Read("lblCount", countPath_);
  }

 protected:
  void Awake() override {
    CurrencyWidgetBase::Awake();
    if (engine::SceneObject* o = iconPath_.empty() ? this->Owner() : engine::RequireChild(this, iconPath_))
      icon_ = o->GetHandle();
    if (engine::Label* l = this->FindLabel(countPath_, "lblCount"))
      lblCount_ = l->template GetHandleAs<engine::Label>();
  }

  engine::Handle<engine::SceneObject> icon_;
  engine::Handle<engine::Label> lblCount_;

 private:
  std::string iconPath_, countPath_;
};
