// ShopView: builds the offers and refreshes them after purchases.
#include "game/features/shop/ShopView.h"

#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/ViewBinding.h"
#include "game/features/shop/ShopItem.h"

#include <fmt/format.h>

// Fills the shop from the offer table and keeps its buttons current. The template properties give
// the grid settings with which OnStart creates, places and initialises one item per table entry.
// Each item receives a callback into RefreshState, so a single purchase re-evaluates affordability
// across the whole shop.
void ShopView::ReadProperties(engine::PropertyReader& props) {
  props.Read("preItem", preItem_);
  props.Read("content", contentPath_);
  props.Read("columns", columns_);
  props.Read("cellSize", cellSize_);
  // columns_ is a divisor in OnStart, so zero must not get through.
  if (columns_ < 1) columns_ = 1;
}

void ShopView::OnAwake() { BindClick(this, "Panel/BtnClose", &ShopView::OnClickClose); }

void ShopView::OnStart() {
  engine::SceneObject* content = engine::RequireChild(this, contentPath_);
  if (!content) return;
  if (!ConfigManager::Instance().IsInitialized()) {
    engine::Log::Error("ShopView: the game tables are not loaded; the shop is empty");
    return;
  }
  const auto& offers = ConfigManager::Instance().shop().configs;
  // Rounds up so that a part-filled last row counts: 5 offers in 2 columns give (5 + 2 - 1) / 2 =
  // 3 rows.
  const int rows = (static_cast<int>(offers.size()) + columns_ - 1) / columns_;
  engine::Handle<ShopView> self = GetHandleAs<ShopView>();
  for (size_t i = 0; i < offers.size(); ++i) {
    engine::SceneObject* go = engine::Templates::Instantiate(preItem_, content);
    ShopItem* item = go ? go->GetComponent<ShopItem>() : nullptr;
    if (!item) {
      engine::Log::Errorf("ShopView: the offer template '{}' gives no ShopItem", preItem_);
      if (go) go->Destroy();
      // Every offer uses the same template, so the build stops here instead of logging the same
      // error for each one.
      return;
    }
    go->SetName(fmt::format("Offer{}", offers[i].Key));  // a stable path for taps and scripts
    const int col = static_cast<int>(i) % columns_;
    const int row = static_cast<int>(i) / columns_;
    // Centres the grid on the parent's anchor. With 2 columns and 3 rows of 300 by 330 cells, x is
    // -150 or 150 and y runs 330, 0, -330 from the first row to the last.
    go->Transform().anchoredPosition = {
        (static_cast<float>(col) - (static_cast<float>(columns_) - 1) / 2) * cellSize_.x,
        ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(row)) * cellSize_.y};
    item->InitItem(offers[i], [self] {
      if (ShopView* v = self.Get()) v->RefreshState();
    });
    items_.push_back(item->GetHandleAs<ShopItem>());
  }
}

void ShopView::RefreshState() {
  for (auto& h : items_)
    if (ShopItem* item = h.Get()) item->RefreshButton();
}

void ShopView::OnClickClose() { CloseView(); }
