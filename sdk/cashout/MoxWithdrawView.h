// The cash-out screen (SDK view Withdraw): the balance, the two payment-channel buttons and
// one card per configured gear. While it exists, Instance() points at it (cleared when it is
// destroyed); the tips views and the account form refresh cards through it. When it is first
// shown it builds the cards, fixes the channel buttons from the stored account, styles the
// cards and lets the model handle a completed condition. Depends on MoxWithdrawModel,
// MoxCashItem, TogglePay, the engine's templates and MoxUserModel.
#pragma once

#include "engine/core/Money.h"
#include "engine/core/Signal.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "sdk/cashout/TogglePay.h"
#include "sdk/core/SDKEnums.h"
#include "sdk/infra/MoxSignal.h"
#include "sdk/infra/SDKUIView.h"

#include <map>
#include <string>

namespace Mox::SDK {

class MoxCashItem;

class MoxWithdrawView : public SDKUIView {
 public:
  // The open withdraw view, or none.
  static MoxWithdrawView* Instance();

  // ---- cards ----------------------------------------------------------------------------------
  void RefreshCard(int id);
  void RefreshGears();
  // Re-reads the stored payment channel: both buttons usable until an account is stored,
  // then both fixed on its channel.
  void RefreshPayButton();
  void RefreshStyle();
  void OnClickChangeToggle(int mode);
  void OnClickClose() { Close(); }

  WithdrawMode curenteMode = WithdrawMode::ModeOne;
  MoxCashItem* GetItem(int id) const;
  const std::map<int, engine::Handle<MoxCashItem>>& items() const { return items_; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnClickLeft() { OnClickChangeToggle(1); }
  void OnClickRight() { OnClickChangeToggle(2); }
  void RefreshBalance();

  std::string preItem_;
  float itemSpacing_ = 160;
  engine::Handle<engine::SceneObject> container_;
  engine::Handle<TogglePay> payLeft_;
  engine::Handle<TogglePay> payRight_;
  engine::Handle<engine::Button> btnLeft_;
  engine::Handle<engine::Button> btnRight_;
  engine::Handle<engine::Label> lblBalance_;
  std::map<int, engine::Handle<MoxCashItem>> items_;
  engine::ScopedConnections connections_;
  MoxSignal<engine::Money>::Connection cashChange_;
};

}  // namespace Mox::SDK
