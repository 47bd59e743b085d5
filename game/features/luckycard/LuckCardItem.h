// CardItem: one lucky card. Its front shows the reward it carries (icon and amount), its back
// a video marker when turning it costs a video; the card turns with the framework's flip
// widget and reports a tap while it accepts one. Template type name "CardItem" on the card
// (beside its CardTurnOverComponent and button); properties "icon", "lblReward", "video"
// (child paths). Depends on the flip widget, the engine's image and label, the SDK's audit
// switch and amount formats, and the online box's reward rows.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/common/config/OnlineBoxConfig.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Label;
}  // namespace engine
namespace Mox {
class CardTurnOverComponent;
}

class CardItem : public engine::Component {
 public:
  using ClickCallback = std::function<void(CardItem* card, const OnlineRewardStruct& data)>;
  static constexpr const char* kAtlas = "Atlas/CommonUI";

  // The amount as the card shows it: coins "1,000", tickets "+5", cash in the audit-aware
  // cash format.
  static std::string RewardText(const OnlineRewardStruct& data);

  // ---- template -----------------------------------------------------------------------------
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Label> lblReward;
  engine::Handle<engine::SceneObject> video;
  engine::Handle<Mox::CardTurnOverComponent> card;

  // ---- state --------------------------------------------------------------------------------
  OnlineRewardStruct data;
  ClickCallback clickCallback;
  bool canClick = false;
  bool isOpen = false;

  // ---- operations ---------------------------------------------------------------------------
  // Stores the reward and the tap handler and draws the front.
  void InitData(const OnlineRewardStruct& reward, ClickCallback callback);
  void InitCard();
  // Turn face up / face down, then call back; a flip asked for during a flip is ignored.
  void ToFront(std::function<void()> callback);
  void ToBack(std::function<void()> callback);
  void ShowVieo(bool show);
  // The card's tap: the click callback while the card accepts taps.
  void OnClickOpen();

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;

 private:
  // Finds the faces' parts and the button, once.
  void BindParts();

  bool bound_ = false;
  std::string iconPath_ = "Front/Icon";
  std::string lblRewardPath_ = "Front/LblReward";
  std::string videoPath_ = "Back/Video";
};
