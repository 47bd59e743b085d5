// GameLevelHost: views, flights and balances of a running level; the level views' registration.
#include "game/bingo/GameLevelHost.h"

#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/BigWinView.h"
#include "game/bingo/CalledBoard.h"
#include "game/bingo/CardPanel.h"
#include "game/bingo/ExitLevelView.h"
#include "game/bingo/LevelCtrl.h"
#include "game/bingo/LevelView.h"
#include "game/bingo/SettleView.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/CurrencyCoin.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "game/features/tasks/TaskCtrl.h"
#include "scratch/MoxScratchCardModel.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/SDKUIManager.h"

#include <climits>

#include <algorithm>

// Carries out what a running level asks of the rest of the game: showing views, flying rewards,
// changing balances and reading SDK state. Install hands the single instance to LevelCtrl, which
// reaches it through the LevelHost interface. Flights and balances are separate calls: FlyReward
// changes no balance, and the Add methods start no animation, so the caller pairs them. The
// instance itself keeps only the two SDK connections and a tally of won scratch cards.
GameLevelHost& GameLevelHost::Instance() {
  static GameLevelHost host;
  return host;
}

// Needs LevelCtrl to be registered first. Without it nothing has been hooked up on return, so a
// later call can still succeed.
bool GameLevelHost::Install() {
  LevelCtrl* level = Mox::Ctrls::Get<LevelCtrl>();
  if (!level) {
    engine::Log::Error("GameLevelHost: no level controller to serve");
    return false;
  }
  // The host is a function-local static, so this pointer stays valid while the game runs.
  level->SetHost(&Instance());
  // Views that open by themselves wait while a view of the SDK is up.
  Mox::UIManager::Instance().SetOthersShowing([] { return Mox::SDK::SDKUIManager::Instance().HasShow(); });
  Mox::UIManager::Instance().SetOthersBack([] { return Mox::SDK::SDKUIManager::Instance().OnBackKey(); });
  return true;
}

// ---- views ----------------------------------------------------------------------------------
void GameLevelHost::ShowView(std::string_view name) {
  // The level view answers the player's Play; the turntable and the settlement open by
  // themselves while the player may be tapping cells, so they wait their turn.
  if (name == "LevelView")
    Mox::UIManager::Instance().Show(name);
  else
    Mox::UIManager::Instance().ShowByItself(name);
}

bool GameLevelHost::IsPause() const { return Mox::UIManager::Instance().IsPause(); }

// The connections are kept as members because they stand for the subscription; a second call
// replaces the earlier pair.
void GameLevelHost::ConnectSdkViews(std::function<void()> onOpen, std::function<void()> onClose) {
  auto& sdk = Mox::SDK::SDKUIManager::Instance();
  sdkOpen_ = sdk.AddOpenCallback(std::move(onOpen));
  sdkClose_ = sdk.AddCloseCallback(std::move(onClose));
}

void GameLevelHost::DisconnectSdkViews() {
  sdkOpen_ = {};
  sdkClose_ = {};
}

// ---- flights --------------------------------------------------------------------------------
void GameLevelHost::PlayBoom(ObjectRef root, ObjectRef cell, engine::Vec3 scale, std::function<void()> onDone) {
  // Without a FlyItem, onDone runs at once, inside this call, so a caller waiting for the burst
  // still moves on.
  if (FlyItem* fly = FlyItem::Instance())
    fly->PlayBoom(root.Get(), cell.Get(), scale, std::move(onDone));
  else if (onDone)
    onDone();
}

void GameLevelHost::PlayStar(ObjectRef root, ObjectRef cell, engine::Vec3 scale) {
  if (FlyItem* fly = FlyItem::Instance()) fly->PlayStar(root.Get(), cell.Get(), scale, nullptr);
}

// Picks the currency and landing point for a cell reward. Coins and cash land on their own
// widgets; scratchTarget is used for scratch cards alone.
void GameLevelHost::FlyReward(CellRewardType type, ObjectRef start, ObjectRef scratchTarget, int count, float range,
                              std::function<void()> onArrive) {
  CurrencyType currency = CurrencyType::Coin;
  engine::SceneObject* target = nullptr;
  switch (type) {
    case CellRewardType::Coin:
      currency = CurrencyType::Coin;
      target = CurrencyCoin::GetTarget();
      break;
    case CellRewardType::Cash:
      currency = CurrencyType::Cash;
      target = CurrencyCash::GetTarget();
      break;
    case CellRewardType::ScratchCard:
      currency = CurrencyType::ScratchCard;
      target = scratchTarget.Get();
      break;
    case CellRewardType::None:
      // Nothing to fly, yet the arrival is still reported, so the caller needs no special case for
      // an empty cell.
      if (onArrive) onArrive();
      return;
  }
  FlyItem* fly = FlyItem::Instance();
  // With no FlyItem or a start object already gone, the reward counts as arrived immediately.
  // Callers must therefore accept onArrive running before FlyReward returns.
  if (!fly || !start.Get()) {
    if (onArrive) onArrive();
    return;
  }
  // The cast drops the fraction of range: 1.9 becomes 1.
  fly->FlyCurrency(currency, start.Get(), target, std::move(onArrive), count, static_cast<int>(range));
}

// ---- balances -------------------------------------------------------------------------------
void GameLevelHost::AddCoins(int amount) {
  if (UserCtrl* user = UserCtrl::Get()) {
    // Adding in long long avoids int overflow, and the clamp then limits the result: 2,147,483,000
    // coins plus 1,000 gives 2,147,484,000, stored as INT_MAX, 2,147,483,647.
    const long long total = static_cast<long long>(user->model().coin()) + amount;
    user->model().SetCoin(static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX)));
  }
}

void GameLevelHost::AddCash(engine::Money amount) {
  if (UserCtrl* user = UserCtrl::Get()) user->model().SetCash(user->model().cash() + amount);
}

void GameLevelHost::AddScratchCards(int amount) {
  // The tally grows before the model is checked, so it counts every card won in this run, whether
  // or not the model could take it.
  scratchCards_ += amount;
  Mox::SDK::MoxScratchCardModel& cards = Mox::SDK::MoxScratchCardModel::Instance();
  if (!cards.IsInitialized()) {
    engine::Log::Errorf("GameLevelHost: {} scratch card(s) won before the scratch cards were set up; not kept", amount);
    return;
  }
  cards.SetCardAmount(cards.cardAmount() + amount);
  engine::Log::Infof("GameLevelHost: {} scratch card(s) won; {} held", amount, cards.cardAmount());
}

void GameLevelHost::RecordBingoTimes(int times) {
  if (TaskCtrl* tasks = TaskCtrl::Get()) tasks->RecordBingoTimes(times);
}

bool GameLevelHost::IsAuditMode() const { return Mox::SDK::MoxSDKHelper::Instance().isAuditMode(); }

// ---- registration ---------------------------------------------------------------------------
void RegisterLevelViewComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // LevelView is registered first and stands for the whole set: once it is present, all the
  // registrations below are skipped.
  if (registry.Has("LevelView")) return;
  registry.Register<LevelView>("LevelView");
  registry.Register<CardPanel>("CardPanel");
  registry.Register<Cell>("Cell");
  registry.Register<Ball>("Ball");
  registry.Register<CalledBoard>("CalledBoard");
  registry.Register<ExitLevelView>("ExitLevelView");
  registry.Register<SettleView>("SettleView");
  registry.Register<BigWinView>("BigWinView");
}
