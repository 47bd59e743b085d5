// One payment-channel button of the withdraw view: the channel's icon and name from the
// current language's payment settings, and its look when chosen (full icon, white outlined
// name) or not (faded icon, grey name). A toggle of channel None does nothing. Depends on
// WithdrawConfig, LanguagesTool and the engine's image, label, outline and toggle.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "sdk/core/SDKEnums.h"

namespace Mox::SDK {

class TogglePay : public engine::Component {
 public:
  WithdrawMode mode = WithdrawMode::None;

  // Sets the icon and name of the channel for the current language.
  void RefreshStyle();
  void SetSelect(bool isSelect);
  bool IsSelected() const { return selected_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Label> title_;
  engine::Handle<engine::Toggle> toggle_;
  bool selected_ = false;
};

}  // namespace Mox::SDK
