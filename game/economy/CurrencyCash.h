// The cash widget: shows the SDK cash balance (as diamonds in audit mode), is the landing point
// of cash flights, and opens the cash-out screen on tap (the shop in audit mode).
// Template properties: "icon" (child path of the flight target), "lblCount" (child path of the
// label), optional "button" (child path of the button), optional "auditIcon" (sprite shown on
// the icon's image in audit mode). Depends on CurrencyWidget, the SDK facade and formats, and
// the view manager.
#pragma once

#include "game/economy/CurrencyWidget.h"

#include <string>
#include <vector>

class CurrencyCash : public CurrencyIconWidget<CurrencyCash> {
 public:
  // Audit mode: the shop; otherwise the SDK's cash-out screen.
  void OnClickCurrency();
  void Refresh() override;

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void ListenToChanges(engine::ScopedConnections& into) override;
  void OnClick() override { OnClickCurrency(); }
  void OnWidgetStart() override;

 private:
  std::string auditIcon_;
};
