// SigninView: fills the day cards from the table.
#include "game/features/signin/SigninView.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/ViewBinding.h"
#include "game/features/signin/SigninItem.h"

// Pairs the container's children with the sign-in table by position when the view starts, and
// closes the view on a click.
void SigninView::OnAwake() { BindClick(this, "Panel/BtnClose", &SigninView::OnClickClose); }

void SigninView::OnStart() {
  engine::SceneObject* container = engine::RequireChild(this, "Panel/Container");
  if (!container) return;
  if (!ConfigManager::Instance().IsInitialized()) {
    engine::Log::Error("SigninView: the game tables are not loaded; the calendar is empty");
    return;
  }
  const auto& days = ConfigManager::Instance().signin().configs;
  // Card i shows days[i], so child order must match table order, and a child without a SigninItem
  // still uses up its index. With 7 cards and 5 days, cards 5 and 6 are hidden but stay in items_.
  for (int i = 0; i < container->ChildCount(); ++i) {
    engine::SceneObject* child = container->Child(i);
    SigninItem* item = child ? child->GetComponent<SigninItem>() : nullptr;
    if (!item) continue;
    items_.push_back(item->GetHandleAs<SigninItem>());
    if (i < static_cast<int>(days.size()))
      item->InitData(days[i]);
    else
      child->SetActive(false);
  }
}

void SigninView::OnClickClose() { CloseView(); }
