// ShopView: the ticket shop. One offer per row of "Config/ShopConfig", built from the offer
// template when the view is first shown; after each coin or cash purchase every offer's button
// is refreshed. Offer objects are named "Offer<Key>". Template properties: "preItem" (the offer template), "content"
// (the offers' parent), "columns", "cellSize" (the grid the offers are laid out on). Depends on BaseUI, ShopItem,
// ConfigManager and the engine's templates.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"

#include <string>
#include <vector>

class ShopItem;

class ShopView : public Mox::BaseUI {
 public:
  // Refreshes every offer's button.
  void RefreshState();
  void OnClickClose();

  const std::vector<engine::Handle<ShopItem>>& items() const { return items_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;
  // Builds the offers (every part of the view is awake by now).
  void OnStart() override;

 private:
  std::string preItem_ = "UI/Shop/ShopItem";
  std::string contentPath_ = "Panel/Content";
  int columns_ = 2;
  engine::Vec2 cellSize_{300, 330};
  std::vector<engine::Handle<ShopItem>> items_;
};
