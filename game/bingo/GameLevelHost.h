// GameLevelHost: the running game's side of a bingo level. It opens views through the view
// manager, relays the SDK views' open and close, plays the reward flights and bursts through
// FlyItem, pays cell rewards into the player's balances (scratch cards into the scratch-card
// model) and answers the audit switch. The
// launch installs it in LevelCtrl as soon as the controllers exist. Also registers the level's
// view components for templates.
// Depends on LevelCtrl, UIManager, FlyItem, the currency widgets, UserCtrl and the SDK facade.
#pragma once

#include "game/bingo/LevelHost.h"
#include "sdk/infra/SDKSignal.h"

class GameLevelHost : public LevelHost {
 public:
  // The program's one host.
  static GameLevelHost& Instance();
  // Makes it the registered LevelCtrl's host; false (logged) when there is no LevelCtrl yet.
  static bool Install();

  // ---- LevelHost ----------------------------------------------------------------------------
  void ShowView(std::string_view name) override;
  bool IsPause() const override;
  void ConnectSdkViews(std::function<void()> onOpen, std::function<void()> onClose) override;
  void DisconnectSdkViews() override;
  void PlayBoom(ObjectRef root, ObjectRef cell, engine::Vec3 scale, std::function<void()> onDone) override;
  void PlayStar(ObjectRef root, ObjectRef cell, engine::Vec3 scale) override;
  void FlyReward(CellRewardType type, ObjectRef start, ObjectRef scratchTarget, int count, float range,
                 std::function<void()> onArrive) override;
  void AddCoins(int amount) override;
  void AddCash(engine::Money amount) override;
  void AddScratchCards(int amount) override;
  void RecordBingoTimes(int times) override;
  bool IsAuditMode() const override;

  // Scratch cards won in levels in this run (the scratch-card model holds them).
  int scratchCards() const { return scratchCards_; }

 private:
  Mox::SDK::SDKConnection sdkOpen_;
  Mox::SDK::SDKConnection sdkClose_;
  int scratchCards_ = 0;
};

// Registers LevelView, CardPanel, Cell, Ball, ExitLevelView, SettleView and BigWinView for
// templates. Safe to call more than once.
void RegisterLevelViewComponents();
