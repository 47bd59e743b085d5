// The game's declared order of services.
#include "game/GameServices.h"

#include "engine/core/Services.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/preload/PreloadManager.h"
#include "framework/ui/UIManager.h"
#include "game/bingo/GameLevelHost.h"
#include "game/common/config/ConfigManager.h"
#include "game/features/scratchcard/GameScratchCardHost.h"
#include "scratch/MoxScratchCardConfig.h"
#include "scratch/MoxScratchCardModel.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/core/MoxRateUsModel.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/NativePlatform.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/SDKTimerManager.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/slot/MoxSlotConfig.h"
#include "sdk/slot/MoxSlotModel.h"

void DeclareGameServices(engine::Services& services) {
  using namespace Mox::SDK;
  // The SDK: its entry points and the device, its timers, texts and tables, its views, then
  // the models that use them all.
  services.Declare<SDKModules>();
  services.Declare<NativePlatform>();
  services.Declare<SDKTimerManager>();
  services.Declare<LanguagesTool>();
  services.Declare<WithdrawConfig>();
  services.Declare<MoxWithdrawConfig>();
  services.Declare<MoxSlotConfig>();
  services.Declare<MoxScratchCardConfig>();
  services.Declare<SDKUIManager>();
  services.Declare<MoxUserModel>();
  services.Declare<MoxRateUsModel>();
  services.Declare<MoxWithdrawModel>();
  services.Declare<MoxSlotModel>();
  services.Declare<MoxScratchCardModel>();
  services.Declare<MoxSDKHelper>();
  // The game's tables, the framework's managers, and the hosts the level and the scratch
  // cards call.
  services.Declare<ConfigManager>();
  services.Declare<Mox::LanguageManager>();
  services.Declare<Mox::SoundManager>();
  services.Declare<Mox::UIManager>();
  services.Declare<Mox::PreloadManager>();
  services.Declare<GameLevelHost>();
  services.Declare<GameScratchCardHost>();
}
