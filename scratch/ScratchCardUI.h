// The scratch-card view's logic: which panel shows (the card, the video unlock, the play
// panel when no card is held, the day's lock), dressing a card for its prize (theme, headline
// prize, three winning cells with the prize icons of its level, filler icons on the rest),
// and what follows a finished card: the prize paid at once, the winning cells lit, the
// celebration, the prize pop-up and the flight to the counter, the counters counting up, and
// the finished card swept off the screen to reveal the next one.
// Parts are found by child path on the view's root when it awakes. Depends on
// MoxScratchCardModel, ScratchCardManager, ScratchCardHost, MoxSDKHelper (videos),
// MoxUserModel (balances), MoxUnitFormat, SDKAudioManager, the engine UI, tweens, routines
// and templates.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Money.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "scratch/ScratchCardTypes.h"
#include "sdk/core/RewardVideoAsk.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Armature;
class ParticleEmitter;
}  // namespace engine

namespace Mox::SDK {

class ScratchCardManager;

// One card theme: its background and its filler icons.
struct BgIconsClass {
  std::string Bg;
  std::vector<std::string> BgIcon;
};

class ScratchCardUI : public engine::Component {
 public:
  static constexpr int kCells = 9;
  static constexpr const char* kVideoScene = "SDK-刮刮卡";

  // Which panel is up.
  enum class Panel { None, Game, Video, PlayGame, Lock };

  // ---- authored -------------------------------------------------------------------------------
  std::vector<BgIconsClass> BgIcons;
  std::string BigUSDSprite, SmallUSDSprite, BigGoldSprite, SmallGoldSprite;
  std::string USDIconSprite, GoldIconSprite;
  std::string preFireworks = "MoxSDK/Views/ScratchFirework";

  // ---- operations -------------------------------------------------------------------------------
  void Init();
  void CheckStartGame();
  // Bound to the video-unlock button.
  void OnUnlock();
  // Shows the balances: coins as a whole number and cash with its decimals, never below 0.
  void SetMoney(double gold, engine::Money usd);
  // The surface's completion listener.
  void OnCompleteCallback(float progress);

  // ---- state (read by tests and automation) ------------------------------------------------------
  Panel CurrentPanel() const;
  const std::optional<PlayerRewardModel>& rewardModel() const { return rewardModel_; }
  int curCount() const { return curCount_; }
  bool needFirework() const { return needFirework_; }
  // The winning cells of the card on display (1-based cell numbers) and the sprite of a cell.
  const std::vector<int>& WinningCells() const { return winning_; }
  std::string CellSprite(int cell) const;
  const std::string& CurrentBg() const;
  // Fireworks started for the last finished card, and the sound played for it.
  int FireworksStarted() const { return fireworks_; }
  const std::string& LastSound() const { return lastSound_; }
  // True from a finished card until the next card can be scratched.
  bool Busy() const { return busy_; }
  // An unlock video has been asked for and has not answered yet: further taps ask nothing.
  bool VideoRequested() const { return videoAsk_.Waiting(); }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void SetBackground();
  void Dress(const PlayerRewardModel& m);
  std::string PrizeIcon(const PlayerRewardModel& m, int k) const;
  void Sound(const char* name);
  void PlayFirework(float delay);
  void ShowGold(engine::Label* label, double value);
  void ShowCash(engine::Label* label, engine::Money value);
  engine::Routine Celebrate();
  engine::Routine Payment();
  engine::Routine ChangeCard();
  engine::Routine Firework(float delay);
  void MakeGhost(engine::SceneObject* cut);

  ScratchCardManager* Manager() const;

  // Parts.
  engine::Handle<engine::SceneObject> gameNode_, videoNode_, playGameNode_, pnlLock_;
  engine::Handle<engine::Image> imgBg_, tipIconImage_, rewardIconImage_, rewardImage_, rewardBlackImage_;
  engine::Handle<engine::Label> rewardValueText_, rewardText_, rewardGoldText_, rewardUSDText_;
  std::vector<engine::Handle<engine::SceneObject>> itemBgNodes_;
  std::vector<engine::Handle<engine::Image>> itemImages_;
  engine::Handle<engine::SceneObject> settlementGoldNode_, settlementRewardNode_, rewardParent_, cutScreen_;
  engine::Handle<engine::Armature> goldArmature_, usdArmature_;
  engine::Handle<engine::ParticleEmitter> greenPs_, yellowPs_;
  engine::Handle<engine::SceneObject> cardNode_;

  std::optional<PlayerRewardModel> rewardModel_;
  std::vector<int> winning_;
  int curCount_ = 0;
  double gold_ = 0;       // coin prize counted up on the counters after the pop-up
  engine::Money usd_;     // cash prize counted up likewise
  double shownGold_ = 0;  // what the counters show
  engine::Money shownUsd_;
  bool needFirework_ = false;
  bool goldCelebration_ = false, usdCelebration_ = false;
  int fireworks_ = 0;
  std::string lastSound_;
  bool busy_ = false;
  RewardVideoAsk videoAsk_;
  bool inited_ = false;
  engine::ScopedConnections connections_;
};

}  // namespace Mox::SDK
