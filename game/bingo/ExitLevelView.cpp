// ExitLevelView: continue or leave the level.
#include "game/bingo/ExitLevelView.h"

#include "engine/templates/ChildLookup.h"
#include "engine/ui/Button.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/LevelCtrl.h"
#include "game/economy/AdCtrl.h"

// Wires the dialog's two buttons to their handlers. Both callbacks hold a handle to the view
// instead of a raw pointer, so a click delivered after the view is destroyed finds null and does
// nothing.
void ExitLevelView::OnAwake() {
  engine::Handle<ExitLevelView> self = GetHandleAs<ExitLevelView>();
  if (auto* b = engine::RequireComponent<engine::Button>(this, "Panel/BtnContinue"))
    Listen(b->onClick, [self] {
      if (auto* v = self.Get()) v->OnClickContinue();
    });
  if (auto* b = engine::RequireComponent<engine::Button>(this, "Panel/BtnExit"))
    Listen(b->onClick, [self] {
      if (auto* v = self.Get()) v->OnClickExit();
    });
}

void ExitLevelView::OnClickContinue() { CloseView(); }

void ExitLevelView::OnClickExit() {
  // A missing controller skips only its own step; LevelView and this dialog are closed either way.
  if (auto* level = Mox::Ctrls::Get<LevelCtrl>()) level->ExitLevel();
  if (AdCtrl* ad = AdCtrl::Get()) ad->ShowInterstitial(AdCtrl::kSceneExitLevel);
  Mox::UIManager::Instance().Close("LevelView");
  CloseView();
}
