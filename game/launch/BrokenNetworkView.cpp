// BrokenNetworkView: the close button quits.
#include "game/launch/BrokenNetworkView.h"

#include "engine/templates/ChildLookup.h"
#include "framework/widgets/ButtonAnimated.h"
#include "sdk/core/platform/NativePlatform.h"

// Binds the close button to the quit request; if the button is missing, nothing is bound, and the
// click holds a handle so that it does nothing once the view is gone.
void BrokenNetworkView::OnAwake() {
  auto* close = engine::RequireComponent<Mox::ButtonAnimated>(this, "Panel/BtnClose");
  if (!close) return;
  engine::Handle<BrokenNetworkView> self = GetHandleAs<BrokenNetworkView>();
  Listen(close->onClick, [self] {
    if (auto* v = self.Get()) v->OnClickClose();
  });
}

void BrokenNetworkView::OnClickClose() { Mox::SDK::NativePlatform::Instance().QuitApp(); }
