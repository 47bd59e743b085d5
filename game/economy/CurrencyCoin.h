// The coin widget: shows the coin balance, is the landing point of coin flights and opens the
// shop on tap. Template properties: "icon" (child path of the flight target), "lblCount" (child
// path of the label), optional "button". Depends on CurrencyWidget, the SDK formats and the
// view manager.
#pragma once

#include "game/economy/CurrencyWidget.h"

#include <vector>

class CurrencyCoin : public CurrencyIconWidget<CurrencyCoin> {
 public:
  // Opens the shop.
  void OnClickCurrency();
  void Refresh() override;

 protected:
  void ListenToChanges(engine::ScopedConnections& into) override;
  void OnClick() override { OnClickCurrency(); }
};
