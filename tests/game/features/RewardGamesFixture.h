// The reward games' test world: the side features' world with the online box controller made
// among the others (the launch's order), the cash-out completion seam recording what is
// counted, and helpers that play the lucky cards up to the turn.
#pragma once

#include "engine/anim/Armature.h"
#include "framework/widgets/CardTurnOverComponent.h"
#include "game/features/luckycard/LuckCardItem.h"
#include "game/features/luckycard/LuckCardView.h"
#include "game/features/onlinebox/OnlineBoxCtrl.h"
#include "sdk/core/SDKModules.h"
#include "tests/game/features/FeatureFixture.h"

#include <functional>
#include <vector>

namespace rewardtest {

class RewardGamesTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    savedCompletion_ = Mox::SDK::SDKModules::Get().completionConditions;
    Mox::SDK::SDKModules::Get().completionConditions = [this](int type) { completions.push_back(type); };
    bridge->remote[AdCtrl::kShieldTimeKey] = 0;  // interstitials may show from the start
  }
  void TearDown() override {
    Mox::SDK::SDKModules::Get().completionConditions = savedCompletion_;
    FeatureTest::TearDown();
  }

  // The controllers as the launch makes them, then the screen. `beforeInit` runs once the
  // controllers are registered and before their OnInit (a stored record, a clock).
  void StartRewardGames() {
    Mox::Ctrls::Register<AdCtrl>();
    Mox::Ctrls::Register<LevelCtrl>();
    Mox::Ctrls::Register<OnlineBoxCtrl>();
    Mox::Ctrls::Register<UserCtrl>();
    Mox::Ctrls::InitCtrl();
    ASSERT_NE(OnlineBoxCtrl::Get(), nullptr);
    Mox::Ctrls::Get<LevelCtrl>()->SetHost(&host);
    StartUi();
  }
  OnlineBoxModel& box() { return OnlineBoxCtrl::Get()->model(); }
  int Completions(int type) const { return static_cast<int>(std::count(completions.begin(), completions.end(), type)); }

  // ---- the lucky cards ------------------------------------------------------------------------
  LuckCardView* OpenCards() { return Open<LuckCardView>("LuckCardView"); }
  // Runs until the cards are shuffled and take taps (at most 10 s).
  void RunToShuffled(LuckCardView* view) {
    for (int i = 0; i < 300 && !view->shuffled(); ++i) Step(1.0 / 30);
    ASSERT_TRUE(view->shuffled());
  }
  std::vector<CardItem*> Dealt(LuckCardView* view) {
    std::vector<CardItem*> out;
    for (int i = 0; i < view->dealt(); ++i) out.push_back(view->items[static_cast<size_t>(i)].Get());
    return out;
  }
  static bool FaceUp(CardItem* card) { return card->card.Get()->state() == Mox::CardState::Front; }

  std::vector<int> completions;

 private:
  std::function<void(int)> savedCompletion_;
};

}  // namespace rewardtest
