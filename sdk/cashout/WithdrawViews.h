// The cash-out views' shared plumbing: registering their components under their class names
// for the SDK view templates, the model's hooks that open the two tips views, and the small
// helpers the views use to find their parts and bind their buttons. Depends on the engine's
// child lookup, labels and buttons, SDKUIManager and MoxWithdrawModel.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/templates/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "sdk/infra/LanguagesTool.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK {

// Registers MoxWithdrawView, MoxCashItem, TogglePay, MoxInformationView, MoxConditionTipsView,
// MoxPeopleTipsView and MoxAccelerateRankings, and installs the model's hooks that open the
// condition tips and the people tips. Safe to call more than once.
void RegisterWithdrawViews();

namespace withdraw_ui {

// The button at `path` under the view calls `handler` through a handle (a click after the
// view has gone does nothing); false (logged) when the child or its button is missing.
template <class V>
bool BindClick(V* view, std::string_view path, void (V::*handler)()) {
  auto* button = engine::RequireComponent<engine::Button>(view, path);
  if (!button) return false;
  engine::Handle<V> self = view->template GetHandleAs<V>();
  button->onClick.AddListener([self, handler] {
    if (V* v = self.Get()) (v->*handler)();
  });
  return true;
}

// A handle to the component T at `path` (empty, logged, when missing).
template <class T, class Owner>
engine::Handle<T> Part(Owner* owner, std::string_view path) {
  T* c = engine::RequireComponent<T>(owner, path);
  return c ? c->template GetHandleAs<T>() : engine::Handle<T>();
}

// A handle to the child object at `path` (empty, logged, when missing).
template <class Owner>
engine::Handle<engine::SceneObject> Child(Owner* owner, std::string_view path) {
  engine::SceneObject* o = engine::RequireChild(owner, path);
  return o ? o->GetHandle() : engine::Handle<engine::SceneObject>();
}

void SetText(const engine::Handle<engine::Label>& label, std::string text);
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active);
// Shows an SDK text by id on the label, formatted with `args`; it follows language changes
// when the label carries an SDKLanguageComponent.
void SetLocalized(const engine::Handle<engine::Label>& label, const std::string& textId,
                  std::vector<FormatValue> args = {});

}  // namespace withdraw_ui

}  // namespace Mox::SDK
