// One day card of the sign-in calendar. It shows its day's rewards and its state: a future
// day, today (claimable with one tap), a missed day (made up by watching a rewarded video) or
// claimed. A claim is stored and credited at once (the reward flights only show it); a day is
// paid at most once, whatever the taps. Template properties: "spNormal", "spFinsh",
// "spReceive" (backgrounds of a future, claimed, today-or-missed card), "preItem" (the reward
// line template), "isBigItem", "lineSpacing" (distance between two reward lines),
// "twoLineScale" (the lines' scale on a two-reward card). Template parts: "Light", "Bg",
// "LblDay", "Contaniner", "PnlFinsh", "BtnSignin" (its caption "BtnSignin/LblGet"),
// "PnlRetroactive", "Reddot". Depends on SigninCtrl, SigninRewardItem, FeatureRewards,
// LanguageManager, SoundManager, MoxSDKHelper and the engine's UI.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/common/config/SigninConfig.h"
#include "game/economy/EconomyTypes.h"
#include "sdk/core/RewardVideoAsk.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Label;
}  // namespace engine
namespace Mox {
class ButtonAnimated;
}
class SigninCtrl;
class SigninRewardItem;

// The card backgrounds.
struct SigninItemInfo {
  std::string spNormal = "Atlas/SigninUI#signin_normal";    // a future day
  std::string spFinsh = "Atlas/SigninUI#signin_finish";     // claimed
  std::string spReceive = "Atlas/SigninUI#signin_receive";  // claimable or missed
};

class SigninItem : public engine::Component {
 public:
  static constexpr const char* kDayTextId = "10015";
  static constexpr const char* kSound = "Audio/Sound/add";
  static constexpr const char* kVideoScene = "签到-补签";
  static constexpr int kFlyCount = 12;
  static constexpr int kFlyRange = 130;

  enum class State { Future, Today, Missed, Claimed };

  // ---- setup --------------------------------------------------------------------------------
  // Stores the day, builds its reward lines and shows its state.
  void InitData(const SigninConfig::SigninItemStruct& data);
  void InitItem();
  void RefreshItem();

  // ---- buttons ------------------------------------------------------------------------------
  // Claims today's card.
  void OnClickSigin();
  // Makes up a missed day through a rewarded video; claims it when the video pays.
  void OnClickRetroactive();
  // Stores the claim and credits the rewards, then shows their flights.
  void ReceiveReward();

  // ---- state (read by tests) ----------------------------------------------------------------
  State state() const;
  const SigninConfig::SigninItemStruct& data() const { return data_; }
  const std::vector<engine::Handle<SigninRewardItem>>& rewards() const { return rewards_; }
  engine::Image* bg() const { return bg_.Get(); }
  engine::Label* lblDay() const { return lblDay_.Get(); }
  Mox::ButtonAnimated* btnSignin() const { return btnSignin_.Get(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;

 private:
  void FindParts();
  void AddLine(RewardType type, int count, bool showLight);

  SigninItemInfo itemInfo;
  std::string preItem = "UI/Signin/SigninRewardItem";
  bool isBigItem = false;
  float lineSpacing = 70;
  float twoLineScale = 1;

  engine::Handle<engine::Image> bg_;
  engine::Handle<engine::Label> lblDay_;
  engine::Handle<engine::SceneObject> contaniner_;
  engine::Handle<engine::SceneObject> pnlFinsh_;
  engine::Handle<engine::SceneObject> pnlRetroactive_;
  engine::Handle<engine::SceneObject> light_;
  engine::Handle<engine::SceneObject> reddot_;
  engine::Handle<Mox::ButtonAnimated> btnSignin_;
  engine::Handle<engine::SceneObject> lblGet_;
  std::vector<engine::Handle<SigninRewardItem>> rewards_;
  SigninConfig::SigninItemStruct data_{};
  Mox::SDK::RewardVideoAsk videoAsk_;  // the make-up's video, one at a time
  bool partsFound_ = false;
};
