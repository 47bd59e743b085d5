// The coin widget: shows the coin balance, is the landing point of coin flights and opens the
// shop on tap. Template properties: "icon" (child path of the flight target), "lblCount" (child
// path of the label), optional "button". Depends on CurrencyWidget, the SDK formats and the
// view manager.
#pragma once

#include "game/economy/CurrencyWidget.h"

#include <vector>
#include <string>

namespace engine {
class SceneObject;
}

class CurrencyCoin : public CurrencyWidget<CurrencyCoin> {
 public:
  // The icon of the most recently enabled coin widget, or none.
  static engine::SceneObject* GetTarget();

  // Opens the shop.
  void OnClickCurrency();
  void Refresh() override;

  engine::SceneObject* icon() const { return icon_.Get(); }
  engine::Label* lblCount() const { return lblCount_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  std::vector<const char*> ChangeEvents() const override;
  void OnClick() override { OnClickCurrency(); }
  void Awake() override;

 private:
  std::string iconPath_, countPath_;
  engine::Handle<engine::SceneObject> icon_;
  engine::Handle<engine::Label> lblCount_;
};
