// The scratch-card view's set-up component: it gives the surface its brush and mode, wires
// the surface's progress to the view's UI (ScratchCardUI), starts each game when the view is
// first shown, and offers the UI the reward flights (eight icons fanned out in a ring, then
// flown to the coin or cash counter through ScratchCardHost) and the "Scratchers" analytics.
// Sits on the view's root with ScratchCardUI; the surface is the object at `cardPath`.
// Depends on ScratchCard, EraseProgress, ScratchCardUI, ScratchCardHost, NativePlatform, the
// engine templates and tweens.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Money.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "scratch/EraseProgress.h"
#include "scratch/ScratchCard.h"

#include <string>

namespace Mox::SDK {

class ScratchCardUI;

class ScratchCardManager : public engine::Component {
 public:
  static constexpr float kEffectRadius = 360;
  static constexpr int kEffectCount = 8;

  // ---- authored -------------------------------------------------------------------------------
  engine::Vec2 EraseTextureScale{2, 2};
  ScratchCard::ScratchMode Mode = ScratchCard::ScratchMode::Erase;
  std::string cardPath = "Game/Card/Cover";
  std::string effectParentPath = "Effects";
  std::string goldEndPath = "Top/Gold/Icon";
  std::string usdEndPath = "Top/USD/Icon";
  std::string goldEffect = "Stencils/Common/coin";
  std::string usdEffect = "Stencils/Common/cash";

  // The manager of the last scratch-card view made.
  static ScratchCardManager* instance();

  // ---- the game ---------------------------------------------------------------------------------
  // The view was shown: the one-time set-up, then the UI's start check.
  void StartGame();
  void ResetScratchCard();
  // A fresh cover and progress, scratching not allowed until StartScratch.
  void Reset();
  void StartScratch();
  void SetMoney(double gold, engine::Money usd);
  ScratchCard* Card() const { return card_.Get(); }
  EraseProgress* Progress() const { return progress_.Get(); }
  bool IsInit() const { return isInit_; }

  // ---- effects and analytics ---------------------------------------------------------------------
  void PlaysGoldEffect(engine::Vec2 startPos);
  void PlaysUsdEffect(engine::Vec2 startPos);
  // Eight copies of the effect template fan out from startPos to a ring of `radius` and fly on.
  void PlaysEffect(engine::Vec2 startPos, engine::SceneObject* endPos, const std::string& effect, float radius);
  void trackScratchCardNum() { ScratchCardEvent(1, 0, 0); }
  void trackScratchCardVideoApply() { ScratchCardEvent(0, 1, 0); }
  void trackScratchCardVideoSucc() { ScratchCardEvent(0, 0, 1); }
  static void ScratchCardEvent(int Scratchers_nmuber, int Scratchers_vedio_Apply, int Scratchers_vedio_success);

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<ScratchCard> card_;
  engine::Handle<EraseProgress> progress_;
  engine::Handle<ScratchCardUI> mainUI_;
  bool isInit_ = false;
};

}  // namespace Mox::SDK
