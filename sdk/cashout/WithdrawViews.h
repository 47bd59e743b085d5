// The cash-out views' shared plumbing: registering their components under their class names
// for the SDK view templates, the model's hooks that open the two tips views, and the small
// helpers the views use to find their parts and bind their buttons. Depends on the engine's
// child lookup, labels and buttons, SDKUIManager and MoxWithdrawModel.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/templates/ChildLookup.h"
#include "engine/ui/ButtonBinding.h"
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

// The views' short names for the engine's lookups and button binding: BindClick (the button
// at a path calls a member through a handle), Part (a handle to the component at a path) and
// Child (a handle to the object at a path), each logging what is missing.
template <class V>
bool BindClick(V* view, std::string_view path, void (V::*handler)()) {
  return engine::BindButtonClick(view, path, handler);
}
template <class T, class Owner>
engine::Handle<T> Part(Owner* owner, std::string_view path) {
  return engine::RequirePart<T>(owner, path);
}
template <class Owner>
engine::Handle<engine::SceneObject> Child(Owner* owner, std::string_view path) {
  return engine::RequireChildHandle(owner, path);
}

void SetText(const engine::Handle<engine::Label>& label, std::string text);
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active);
// Shows an SDK text by id on the label, formatted with `args`; it follows language changes
// when the label carries an SDKLanguageComponent.
void SetLocalized(const engine::Handle<engine::Label>& label, const std::string& textId,
                  std::vector<FormatValue> args = {});

}  // namespace withdraw_ui

}  // namespace Mox::SDK
