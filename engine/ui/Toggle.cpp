// Toggles and toggle groups.
#include "engine/ui/Toggle.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Toggle
// ---------------------------------------------------------------------------------------------
void Toggle::Start() {
  Selectable::Start();
  // A group set from code before Start takes precedence over the template path.
  if (!groupPath_.empty() && !group_) {
    SceneObject* o = FindRelative(Owner(), groupPath_);
    ToggleGroup* g = o ? o->GetComponent<ToggleGroup>() : nullptr;
    if (!g)
      Log::Warningf("{}: toggle group '{}' not found", Owner()->Path(), groupPath_);
    else
      SetGroup(g);
  }
  if (!checkmarkPath_.empty() && !checkmark_) {
    SceneObject* o = FindRelative(Owner(), checkmarkPath_);
    Graphic* g = o ? o->GetComponent<Graphic>() : nullptr;
    if (!g)
      Log::Warningf("{}: checkmark graphic '{}' not found", Owner()->Path(), checkmarkPath_);
    else
      checkmark_ = g->GetHandleAs<Graphic>();
  }
  // ReadProperties sets isOn_ without touching the checkmark, so the starting state is first shown
  // here.
  RefreshCheckmark();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaves the old group first, so a toggle is not listed in two groups at once.
  if (ToggleGroup* old = group_.Get()) old->Remove(this);
  group_ = group ? group->GetHandleAs<ToggleGroup>() : Handle<ToggleGroup>{};
  if (group) {
    group->Add(this);
    // A toggle that joins while on wins over the members already there. If two toggles of a group
    // are both on in the template, the one that starts later stays on and the other is turned off,
    // with an event.
    if (isOn_) group->TurnedOn(this, true);
  }
}

void Toggle::SetCheckmark(Graphic* graphic) {
  checkmark_ = graphic ? graphic->GetHandleAs<Graphic>() : Handle<Graphic>{};
  RefreshCheckmark();
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.Get();
  // A group that allows none on keeps its last toggle on.
  if (!on && g && !g->allowSwitchOff && g->ActiveToggles().size() == 1) return;
  // The state changes before the group is told, and this toggle's own event comes last: listeners
  // of the others hear false before listeners of this one hear true.
  isOn_ = on;
  RefreshCheckmark();
  if (on && g) g->TurnedOn(this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::RefreshCheckmark() {
  // Hides the checkmark through the alpha of its tint; the graphic stays enabled and its other
  // tint channels are kept.
  if (Graphic* c = checkmark_.Get()) c->tint.a = isOn_ ? 1.f : 0.f;
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::ReadProperties(PropertyReader& props) {
  Selectable::ReadProperties(props);
  // Written directly, not through Set: no event is raised, and the group, known only by its path
  // so far, is dealt with in Start.
  props.Read("isOn", isOn_);
  props.Read("group", groupPath_);
  props.Read("graphic", checkmarkPath_);
}

// ---------------------------------------------------------------------------------------------
// ToggleGroup
// ---------------------------------------------------------------------------------------------
void ToggleGroup::Add(Toggle* t) {
  // Joining twice has no effect, so a toggle is listed, and counted by ActiveToggles, once.
  for (auto& h : toggles_)
    if (h.Get() == t) return;
  toggles_.push_back(t->GetHandleAs<Toggle>());
}

void ToggleGroup::Remove(Toggle* t) {
  // Also clears out handles whose toggle no longer exists.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [&](auto& h) { return !h || h.Get() == t; }),
                 toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
  // Works on a copy because a listener may add or remove members, which would invalidate iteration
  // over toggles_.
  auto members = toggles_;
  for (auto& h : members) {
    Toggle* t = h.Get();
    if (!t || t == on || !t->isOn_) continue;
    t->isOn_ = false;
    t->RefreshCheckmark();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Goes by isOn_ alone, so a disabled toggle that is on still counts, also for the check in
// Toggle::Set that keeps the last one on.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (Toggle* t = h.Get(); t && t->isOn_) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  for (auto& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.Get(); t && t->isOn_) {
      // Bypasses Toggle::Set and its rule about the last toggle, so the group ends with none on
      // even when allowSwitchOff is false.
      t->isOn_ = false;
      t->RefreshCheckmark();
      t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::ReadProperties(PropertyReader& props) { props.Read("allowSwitchOff", allowSwitchOff); }

}  // namespace engine
