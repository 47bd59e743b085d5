// The SDKModules entry points of the SDK models, language and withdraw table.
#include "sdk/core/SDKModelsSetup.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/cashout/WithdrawViews.h"
#include "sdk/core/MoxEntrance.h"
#include "sdk/core/MoxMonitorModel.h"
#include "sdk/core/MoxRateUsModel.h"
#include "sdk/core/MoxRateUsView.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/UserInfo.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/PoolManager.h"
#include "sdk/infra/SDKAudioManager.h"
#include "sdk/infra/SDKLanguageComponent.h"
#include "sdk/infra/VerifyHidden.h"
#include "sdk/infra/VerifyIocn.h"
#include "sdk/slot/MoxSlotSetup.h"

namespace Mox::SDK {

void SDKModelsSetup::Install() {
  SDKModules& m = SDKModules::Get();
  m.languageInit = [] { LanguagesTool::Instance().Initialize(); };
  m.withdrawConfigInit = [] { MoxWithdrawConfig::Instance().Initialize(); };
  m.formatUserInfo = [](const std::string& text) { return UserInfo::FormatData(text).has_value(); };
  m.formatRemoteConfig = [](const std::string& text) { return RemoteConfig::FormatData(text).has_value(); };
  m.currentUserInfo = []() -> std::optional<nlohmann::ordered_json> {
    if (!UserInfo::Data()) return std::nullopt;
    return UserInfo::Data()->ToJson();
  };
  m.earnedSwitch = []() -> std::optional<int> {
    if (!RemoteConfig::Data()) return std::nullopt;
    return RemoteConfig::Data()->GetEarnedSwitch(0);
  };
  m.userModelInit = [] { MoxUserModel::Instance().Initialize(); };
  m.rateUsModelInit = [] { MoxRateUsModel::Instance().Initialize(); };
  m.canEvaluation = [] { return MoxRateUsModel::Instance().canEvaluation(); };
  m.monitorStart = [] { MoxMonitorModel::Start(); };
  MoxSlotSetup::Install();

  // Cash-out: the record at login, its reset check before the view opens, and the
  // completions the rest of the game reports (ignored until the record is loaded).
  m.withdrawModelInit = [] { MoxWithdrawModel::Instance().Initialize(); };
  m.withdrawCheckReset = [] {
    MoxWithdrawModel& model = MoxWithdrawModel::Instance();
    if (model.IsInitialized()) model.CheckReset();
  };
  m.completionConditions = [](int taskType) {
    MoxWithdrawModel& model = MoxWithdrawModel::Instance();
    if (taskType < 0 || taskType > static_cast<int>(WithdrawTaskType::GameTask)) {
      engine::Log::Errorf("<color=#FF0000>[SDK]--未知的提现任务类型: {}</color>", taskType);
      return;
    }
    if (model.IsInitialized()) model.CompletionConditions(static_cast<WithdrawTaskType>(taskType));
  };
  RegisterWithdrawViews();

  // Components the SDK root and the SDK view templates make by name.
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<SDKAudioManager>("SDKAudioManager");
  registry.Register<PoolManager>("PoolManager");
  registry.Register<SDKLanguageComponent>("SDKLanguageComponent");
  registry.Register<VerifyHidden>("VerifyHidden");
  registry.Register<VerifyIocn>("VerifyIocn");
  registry.Register<MoxEntrance>("MoxEntrance");
  registry.Register<MoxRateUsView>("MoxRateUsView");
  engine::RegisterAnimationComponents();  // the rate-us stars are armatures
}

}  // namespace Mox::SDK
