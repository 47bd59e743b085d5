// A later run of the program on the same installation, inside a test: a fresh game (its own
// services, as a new process would start with) that borrows the tables and texts of the game
// before it, since a new run reads the same files. The models, views and timers start afresh
// and read the store. Make it before the run's application, so that it goes after it.
#pragma once

#include "engine/core/Services.h"
#include "game/GameServices.h"
#include "game/common/config/ConfigManager.h"
#include "scratch/MoxScratchCardConfig.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/core/SDKModules.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/slot/MoxSlotConfig.h"

#include <memory>

namespace testsupport {

class NextRun {
 public:
  NextRun() : before_(engine::Services::Current()), game_(std::make_unique<engine::Services>()) {
    DeclareGameServices(*game_);
    Borrow<ConfigManager>();
    Borrow<Mox::SDK::MoxWithdrawConfig>();
    Borrow<Mox::SDK::WithdrawConfig>();
    Borrow<Mox::SDK::MoxSlotConfig>();
    Borrow<Mox::SDK::MoxScratchCardConfig>();
    Borrow<Mox::SDK::LanguagesTool>();
    Borrow<Mox::SDK::SDKModules>();
  }
  NextRun(const NextRun&) = delete;
  NextRun& operator=(const NextRun&) = delete;

 private:
  template <class T>
  void Borrow() {
    if (T* kept = before_.Find<T>()) game_->Lend(*kept);
  }

  engine::Services& before_;
  std::unique_ptr<engine::Services> game_;
};

}  // namespace testsupport
