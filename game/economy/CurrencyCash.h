// The cash widget: shows the SDK cash balance (as diamonds in audit mode), is the landing point
// of cash flights, and opens the cash-out screen on tap (the shop in audit mode).
// Template properties: "icon" (child path of the flight target), "lblCount" (child path of the
// label), optional "button" (child path of the button), optional "auditIcon" (sprite shown on
// the icon's image in audit mode). Depends on CurrencyWidget, the SDK facade and formats, and
// the view manager.
#pragma once

#include "game/economy/CurrencyWidget.h"

#include <vector>
#include <string>

namespace engine {
class SceneObject;
}

class CurrencyCash : public CurrencyWidget<CurrencyCash> {
 public:
  // The icon of the most recently enabled cash widget, or none when no cash widget is shown.
  static engine::SceneObject* GetTarget();

  // Audit mode: the shop; otherwise the SDK's cash-out screen.
  void OnClickCurrency();
  void Refresh() override;

  engine::SceneObject* icon() const { return icon_.Get(); }
  engine::Label* lblCount() const { return lblCount_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  std::vector<const char*> ChangeEvents() const override;
  void OnClick() override { OnClickCurrency(); }
  void OnWidgetStart() override;
  void Awake() override;

 private:
  std::string iconPath_, countPath_, auditIcon_;
  engine::Handle<engine::SceneObject> icon_;
  engine::Handle<engine::Label> lblCount_;
};
