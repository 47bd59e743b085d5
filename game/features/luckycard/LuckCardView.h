// LuckCardView: the lucky cards, the online box's reward. A gift box opens, up to four cards
// carrying the rewards OnlineBoxModel chose fly out of it face up, turn face down (one more
// lucky-card game counted), are shuffled, and the player turns one over, paid with a rewarded
// video unless a free turn is offered, to win what it shows; then the others are revealed.
// With fewer rewards than cards only as many cards are dealt; with none the view offers
// nothing and can only be closed. One tap asks for one video and a card is won once: further
// taps while the video is on its way, or after the win, are ignored. A closed view without a
// win asks for an interstitial. Template type name "LuckCardView"; property "isFree".
// Depends on BaseUI, CardItem, OnlineBoxCtrl, UserCtrl, AdCtrl, FlyItem and the currency
// widgets, SoundManager, MoxSDKHelper, NativePlatform, the SDK's completion seam, and the
// engine's armature, tweens and routines.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "framework/ui/BaseUI.h"
#include "game/common/config/OnlineBoxConfig.h"
#include "sdk/core/RewardVideoAsk.h"

#include <functional>
#include <vector>

namespace engine {
class Armature;
}
class CardItem;
class OnlineBoxCtrl;

class LuckCardView : public Mox::BaseUI {
 public:
  static constexpr const char* kPage = "翻牌界面";
  static constexpr const char* kVideoScene = "翻卡视图";
  static constexpr const char* kCloseInterstitial = "翻盘界面_关闭";
  static constexpr const char* kNothingLeftText = "11200";  // the hint when no card is dealt
  static constexpr int kFlyBoxTask = 3;                     // the cash-out task kind of a won lucky card
  static constexpr float kWonScale = 1.08f;                 // the won card once it faces up
  static constexpr float kOtherScale = 0.92f;               // the cards revealed after the win

  // ---- template -----------------------------------------------------------------------------
  std::vector<engine::Handle<CardItem>> items;
  engine::Handle<engine::Armature> box;
  engine::Handle<engine::SceneObject> btnClose;
  engine::Handle<engine::SceneObject> center;
  engine::Handle<engine::SceneObject> startPos;
  engine::Handle<engine::SceneObject> title;
  engine::Handle<engine::SceneObject> lgiht;
  bool isFree = false;

  // ---- state --------------------------------------------------------------------------------
  OnlineBoxCtrl* ctrl = nullptr;
  std::function<void()> closeCallback;
  std::vector<engine::Vec2> points;
  engine::Connection boxAnimationDelegate;  // the box's "complete" listener, while the box opens
  bool isReceive = false;

  // ---- operations ---------------------------------------------------------------------------
  // The opener's close callback (the online box's next countdown).
  void SetParams(std::function<void()> callback) { closeCallback = std::move(callback); }
  void OnClickClose();
  // The cards' tap handler.
  void OnCardOpen(CardItem* card, const OnlineRewardStruct& data);
  void ReceiveReward(CardItem* card, const OnlineRewardStruct& data);

  // ---- read by tests and automation ---------------------------------------------------------
  // Cards dealt in this opening.
  int dealt() const { return dealt_; }
  bool shuffled() const { return shuffled_; }
  // A video asked for by a tap has not answered yet: further taps ask nothing.
  bool videoPending() const { return videoAsk_.Waiting(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnClose() override;

 private:
  void OnBoxComplete();
  // The opener's callback, once per opening.
  void RunCloseCallback();
  engine::Routine FlyCard(engine::Handle<CardItem> item, int index, double delay);
  void ShowBack();
  void ShuffleCard();
  // Credits the won reward once, at once (the flight from the card comes when it has turned).
  void PayReward();

  int dealt_ = 0;
  int backs_ = 0;
  bool shuffled_ = false;
  Mox::SDK::RewardVideoAsk videoAsk_;
  bool won_ = false;  // a reward is due (isReceive), kept until it is paid
  bool paid_ = false;
  bool closeCalled_ = false;
  OnlineRewardStruct wonData_;
  engine::Handle<CardItem> wonCard_;
};
