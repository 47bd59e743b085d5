// The account form (SDK view Information), asked for once before the first gear is started:
// the holder's name, an e-mail address and the payment account of the chosen channel. The
// claim button works once all three are filled; claiming stores them through the model
// (which cleans and checks them and fixes the channel), closes the form and runs the
// caller's callback. A rejected entry keeps the form open with a hint. The typed texts are
// never logged. Depends on MoxWithdrawModel, LanguagesTool and the engine's text inputs.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/SDKUIView.h"

#include <functional>

namespace Mox::SDK {

class MoxInformationView : public SDKUIView {
 public:
  void SetParam(WithdrawMode mode, std::function<void()> callback);
  void OnClickClaim();
  void OnClickClose() { Close(); }
  // Enables the claim button exactly when the three texts are filled.
  void RefreshClaim();

  WithdrawMode mode = WithdrawMode::ModeOne;
  std::function<void()> callback;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::TextInput> editorName_, editorEmail_, editorAccount_;
  engine::Handle<engine::Button> btnClaim_;
  engine::Handle<engine::Image> btnClaimImage_;
  engine::Handle<engine::Label> titleAccount_, accountPlaceholder_;
  engine::Handle<engine::SceneObject> lblInvalid_;
  bool claimed_ = false;
};

}  // namespace Mox::SDK
