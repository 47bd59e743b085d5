// ShopItem: one offer of the ticket shop. It shows the tickets sold and the price (a coin or
// cash price with its icon, or the video caption), greys itself out when the player can't pay,
// and buys: the price is taken at once and the tickets fly to the ticket widget, counted when
// they land; a video offer pays once the rewarded video has been watched.
// Depends on ShopConfig, UserCtrl, FlyItem, the ticket widget, LanguageManager, MoxSDKHelper
// and the engine's image and label.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/common/config/ShopConfig.h"
#include "sdk/core/RewardVideoAsk.h"

#include <functional>

namespace engine {
class Image;
class Label;
class Outline;
}  // namespace engine
namespace Mox {
class ButtonAnimated;
}

class ShopItem : public engine::Component {
 public:
  static constexpr const char* kVideoTextId = "10013";
  static constexpr const char* kVideoScene = "商店";
  static constexpr const char* kAffordableOutline = "#1E75C0";
  static constexpr const char* kUnaffordableOutline = "#5C5C5C";
  static constexpr int kFlyCount = 8;
  static constexpr int kFlyRange = 130;

  // ---- setup --------------------------------------------------------------------------------
  // Shows `data`; `callback` runs after each coin or cash purchase.
  void InitItem(const ShopConfig::ShopItemStruct& data, std::function<void()> callback);
  void RefreshItem();
  // Whether the player can pay, shown on the button, the price outline and the grey overlay.
  void RefreshButton();
  // Bound to the buy button.
  void OnClickBuy();

  // ---- state (read by tests) ----------------------------------------------------------------
  bool IsAffordable() const;
  const ShopConfig::ShopItemStruct& data() const { return data_; }
  ShopConfig::CostType type() const { return type_; }
  engine::Label* lblCost() const { return lblCost_.Get(); }
  engine::Label* lblAmount() const { return lblAmount_.Get(); }
  Mox::ButtonAnimated* btnBuy() const { return btnBuy_.Get(); }
  engine::SceneObject* gray() const { return gray_.Get(); }
  engine::SceneObject* video() const { return video_.Get(); }
  engine::Image* currency() const { return currency_.Get(); }

 protected:
  void Awake() override;

 private:
  // Finds the offer's parts once (InitItem may come before the offer is awake).
  void FindParts();
  // The tickets fly from this offer to the ticket widget and are counted when they land.
  void FlyTickets();

  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Image> currency_;
  engine::Handle<engine::Label> lblCost_;
  engine::Handle<engine::Label> lblAmount_;
  engine::Handle<Mox::ButtonAnimated> btnBuy_;
  engine::Handle<engine::SceneObject> gray_;
  engine::Handle<engine::SceneObject> video_;
  ShopConfig::ShopItemStruct data_{};
  ShopConfig::CostType type_ = ShopConfig::CostType::Coin;
  std::function<void()> callback_;
  Mox::SDK::RewardVideoAsk videoAsk_;  // a video offer asks for one video at a time
  bool partsFound_ = false;
};
