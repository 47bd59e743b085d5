// Binding a view's tappable controls to its handlers: the control at a child path (a
// ButtonAnimated, or else a plain engine button) calls a member of the view through a handle,
// and the subscription is the view's own (it ends with the view), so a click that lands after
// the view has gone does nothing. Depends on the animated button
// and the engine's button and child lookup.
//
//   Mox::BindClick(this, "Play/BtnPlay", &MainView::OnClickPlayaGame);
#pragma once

#include "engine/templates/ChildLookup.h"
#include "engine/ui/Button.h"
#include "framework/widgets/ButtonAnimated.h"

#include <string_view>
#include <typeinfo>

namespace Mox {

// Binds the control at `path` under `view` to `handler`; false (logged by the lookup) when
// the child is missing or carries no button.
template <class V>
bool BindClick(V* view, std::string_view path, void (V::*handler)()) {
  engine::SceneObject* child = engine::RequireChild(view, path);
  if (!child) return false;
  engine::Handle<V> self = view->template GetHandleAs<V>();
  auto call = [self, handler] {
    if (V* v = self.Get()) (v->*handler)();
  };
  if (auto* animated = child->GetComponent<ButtonAnimated>()) {
    view->Listen(animated->onClick, call);
    return true;
  }
  if (auto* button = child->GetComponent<engine::Button>()) {
    view->Listen(button->onClick, call);
    return true;
  }
  engine::ReportMissingComponent(view->Owner(), path, typeid(ButtonAnimated));
  return false;
}

}  // namespace Mox
