// The simulated player's tickets and the shop.
#include "sim/SimTickets.h"

void SimTickets::Run(double seconds) {
  if (interval_ <= 0 || seconds <= 0) return;
  while (seconds > 0) {
    // No countdown runs at or above the cap; one that began below it runs to its end.
    if (elapsed_ <= 0 && count_ >= cap_) return;
    const double left = interval_ - elapsed_;
    if (seconds < left) {
      elapsed_ += seconds;
      return;
    }
    seconds -= left;
    elapsed_ = 0;
    ++count_;
    ++recovered_;
  }
}

ShopPurchase ChooseShopOffer(const std::vector<ShopConfig::ShopItemStruct>& offers, double coins, engine::Money cash,
                             bool watchesVideo, bool buys) {
  using Type = ShopConfig::CostType;
  if (watchesVideo)
    for (const auto& offer : offers)
      if (offer.Type() == Type::Video && offer.Amount > 0) return {&offer, true};
  if (!buys) return {};
  for (Type type : {Type::Coin, Type::Cash})
    for (const auto& offer : offers)
      if (offer.Type() == type && offer.Amount > 0 &&
          (type == Type::Coin ? coins >= offer.Cost : cash >= engine::Money::Whole(offer.Cost)))
        return {&offer, false};
  return {};
}
