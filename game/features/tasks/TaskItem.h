// One line of the daily tasks: the title ("play {0} games"), a progress bar of levels started
// today against the task's conditions, the reward of its pool, a claim button and a claimed
// mark. A line is unfinished, claimable or claimed; a finished task whose pool has no reward
// left shows no reward and can't be claimed. A claim is stored and credited at once (the coin
// and cash flights only show it). Template parts: "Bg", "LblTitle" (a LanguageComponent whose
// text is a format of the conditions), "PnlProgress", "PnlProgress/Progress" (filled
// horizontally), "PnlProgress/LblProgress", "RewardIcon", "LblReward", "BtnReceive", "Finsh",
// "Reddot". Depends on TaskCtrl, FeatureRewards, LanguageComponent, MoxUnitFormat, the SDK
// facade (audit mode) and the engine's UI.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/common/config/TaskConfig.h"

#include <functional>

namespace engine {
class Image;
class Label;
}  // namespace engine
namespace Mox {
class ButtonAnimated;
class LanguageComponent;
}  // namespace Mox

class TaskItem : public engine::Component {
 public:
  static constexpr const char* kTaskAtlas = "Atlas/TaskUI#";
  static constexpr const char* kCommonAtlas = "Atlas/CommonUI#";
  static constexpr int kFlyCount = 12;
  static constexpr int kFlyRange = 130;

  // ---- setup --------------------------------------------------------------------------------
  // Stores the task, looks up its reward and shows its state; `onMoved` runs when a claim
  // moves the line to the bottom of the list.
  void InitTask(const TaskConfig::TaskItemStruct& data, std::function<void()> onMoved = nullptr);
  void RefreshTask();
  // Bound to the claim button.
  void OnClickReceive();

  // ---- state (read by the view and tests) ---------------------------------------------------
  const TaskConfig::TaskItemStruct& data() const { return data_; }
  const TaskConfig::TaskRewardStruct* config() const { return config_; }
  bool isFinsh = false;     // enough levels started today
  bool canReceive = false;  // finished, has a reward, not claimed
  bool isClaimed = false;   // claimed today
  engine::Image* bg() const { return bg_.Get(); }
  engine::Image* progress() const { return progress_.Get(); }
  engine::Label* lblProgress() const { return lblProgress_.Get(); }
  engine::Label* lblReward() const { return lblReward_.Get(); }
  engine::Image* rewardIcon() const { return rewardIcon_.Get(); }
  Mox::ButtonAnimated* btnReceive() const { return btnReceive_.Get(); }
  engine::SceneObject* finsh() const { return finsh_.Get(); }
  engine::SceneObject* reddot() const { return reddot_.Get(); }

 protected:
  void Awake() override;

 private:
  void FindParts();

  engine::Handle<engine::Image> bg_;
  engine::Handle<engine::Image> progress_;
  engine::Handle<engine::Label> lblProgress_;
  engine::Handle<engine::Image> rewardIcon_;
  engine::Handle<engine::Label> lblReward_;
  engine::Handle<Mox::LanguageComponent> lblTitle_;
  engine::Handle<engine::SceneObject> finsh_;
  engine::Handle<engine::SceneObject> reddot_;
  engine::Handle<Mox::ButtonAnimated> btnReceive_;
  TaskConfig::TaskItemStruct data_{};
  const TaskConfig::TaskRewardStruct* config_ = nullptr;
  std::function<void()> onMoved_;
  bool partsFound_ = false;
};
