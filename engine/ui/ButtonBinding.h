// Binding a view's button to one of its members: the engine button at a child path calls the
// member through a handle, and the subscription is the view's own (it ends with the view), so
// a click that lands after the view has gone does nothing. The
// framework's BindClick (framework/widgets/ButtonBinding.h) also takes its animated buttons.
// Depends on the child lookup and the engine button.
//
//   engine::BindButtonClick(this, "Panel/BtnClose", &MyView::OnClickClose);
#pragma once

#include "engine/templates/ChildLookup.h"
#include "engine/ui/Button.h"

#include <string_view>

namespace engine {

// Binds the Button at `path` under `view` to `handler`; false (logged by the lookup) when the
// child or its button is missing.
template <class V>
bool BindButtonClick(V* view, std::string_view path, void (V::*handler)()) {
  auto* button = RequireComponent<Button>(view, path);
  if (!button) return false;
  Handle<V> self = view->template GetHandleAs<V>();
  view->Listen(button->onClick, [self, handler] {
    if (V* v = self.Get()) (v->*handler)();
  });
  return true;
}

}  // namespace engine
